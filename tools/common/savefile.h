#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace toolcommon {

/**
 * Writes the bytes to a temporary file beside the target and renames it over
 * the target, so a failed or interrupted write never leaves half a file.
 * On failure returns false with a message in error and removes the temporary.
 */
bool saveFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

} // namespace toolcommon
