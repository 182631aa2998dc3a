#pragma once

#include <string>

namespace Platform {

/**
 * Where a window of this class name on this desktop listens: a socket file's
 * path, or an abstract name (starting with a NUL character).
 */
std::string instanceSocketName(const std::string& className);
/**
 * Starts listening for activation requests under the class name, with the
 * socket the start's check took when it did; -1 when the name is taken. A
 * socket file that nobody listens on any more is replaced.
 */
int openInstanceListener(const std::string& className);
/** Accepts the waiting requests of the same user; returns how many arrived. */
int takeInstanceRequests(int listener);
/** Stops listening, and removes the socket file if there is one. */
void closeInstanceListener(int listener);

} // namespace Platform
