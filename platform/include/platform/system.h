#pragma once

#include <string>

namespace Platform {

/** Full path of the running program (UTF-8), empty when it cannot be read. */
std::string executablePath();

/**
 * The user's application-data folder ($XDG_DATA_HOME, else ~/.local/share),
 * without a trailing slash; created owner-only when missing. Empty when no
 * home folder is known.
 */
std::string userDataFolder();

/**
 * While one lives, the C heap takes its large blocks straight from the system,
 * so that each goes back the moment it is freed instead of staying resident
 * in the heap: for loads, which read, decode and drop big buffers and make
 * long-lived ones (a texture's pixels) once. Nests; main thread only. Frames
 * outside a load keep the heap's settings for the GL driver.
 */
class MappedLoadBlocks {
public:
    MappedLoadBlocks();
    ~MappedLoadBlocks();
    MappedLoadBlocks(const MappedLoadBlocks&) = delete;
    MappedLoadBlocks& operator=(const MappedLoadBlocks&) = delete;
};

/** Gives the free pages of the C heap back to the system; for the end of a load or an unload. */
void returnFreedMemory();

} // namespace Platform
