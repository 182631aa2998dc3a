#pragma once

#include <cstdint>
#include <string_view>

namespace test {

/**
 * FNV-1a of a text: the digests of a seeded run print as short lines, so
 * that a change meant to keep the simulation as it is can be checked against
 * an older build line for line.
 */
inline std::uint64_t fingerprint(std::string_view text, std::uint64_t hash = 14695981039346656037ull)
{
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

} // namespace test
