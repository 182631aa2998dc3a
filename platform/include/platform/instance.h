#pragma once

#include <string>

namespace Platform {

/**
 * Single-instance check. A window created with a class name (WindowDesc)
 * listens on a per-user local socket named after it. This connects to that
 * socket and asks the running copy to bring its window back (restored when
 * minimised, raised otherwise). True when a running copy of the same user took
 * the request.
 */
bool activateRunningInstance(const std::string& className);

} // namespace Platform
