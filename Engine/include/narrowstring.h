#pragma once

#include <string>

/** UTF-8 of a wide text up to its first U+0000. Never fails. */
std::string narrowString(const wchar_t* text);
/** Lower-cases every byte in place (C tolower); returns the same string. */
std::string& stringToLower(std::string& text);
