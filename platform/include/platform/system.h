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

} // namespace Platform
