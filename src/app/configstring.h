#pragma once

#include <string>

/**
 * A configuration text by key ("RateMeUrl" and the like). This build of the
 * game has no such configuration: every key gives the empty text.
 */
std::string getConfigString(const std::string& key);
