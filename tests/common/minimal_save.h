#pragma once
// The smallest mid-mission save that restores: the start of the mission's
// first wave with no towers, no supplies running, an empty statistic and no
// hero slots.
#include <cstdint>
#include <cstring>
#include <string>

namespace testing_io {

inline std::string minimalSave(std::int32_t worldNumber, std::int32_t mission)
{
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const float untouched = 1.0f;
    std::uint32_t untouchedBits = 0;
    std::memcpy(&untouchedBits, &untouched, sizeof untouchedBits);
    put(static_cast<std::uint32_t>(worldNumber));
    put(static_cast<std::uint32_t>(mission));
    put(0);  // play state
    put(0);  // wave
    put(0);  // repair countdown
    put(untouchedBits);  // the base's damage level
    put(0);  // standing towers
    put(0);  // destroyed towers
    for (int i = 0; i < 8; ++i)
        put(0);  // supply timers, then the statistic
    put(0);  // hero slots
    return bytes;
}

} // namespace testing_io
