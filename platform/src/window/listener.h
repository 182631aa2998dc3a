#pragma once

#include <string>

namespace Platform {

/** Starts listening for activation requests under the class name; -1 when the name is taken. */
int openInstanceListener(const std::string& className);
/** Accepts the waiting requests of the same user; returns how many arrived. */
int takeInstanceRequests(int listener);
void closeInstanceListener(int listener);

} // namespace Platform
