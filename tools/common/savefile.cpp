/*
 * Writes the bytes to the target's path plus ".tmp" and renames that file over the target only
 * once the write and the close have both succeeded. On any failure the temporary is removed and a
 * message is set.
 */
#include "common/savefile.h"

#include <cstdio>

namespace toolcommon {

bool saveFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error)
{
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) {
        error = "cannot create " + temp;
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the condition, so the file is closed even when the write fell short.
    if (std::fclose(f) != 0 || !written || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace toolcommon
