#pragma once
// Splits one fuzz input into the files of a small data set: the parts are
// separated by the line "#--", so that a seed stays a readable text file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzparts {

inline std::vector<std::string> split(const uint8_t* data, size_t size, size_t maxParts)
{
    static const std::string kMark = "\n#--\n";
    const std::string all(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() + 1 < maxParts) {
        const size_t at = all.find(kMark, start);
        if (at == std::string::npos)
            break;
        parts.push_back(all.substr(start, at - start));
        start = at + kMark.size();
    }
    parts.push_back(all.substr(start));
    parts.resize(maxParts);
    return parts;
}

} // namespace fuzzparts
