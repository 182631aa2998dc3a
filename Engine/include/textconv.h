#pragma once

#include <string>

/**
 * Narrow text is UTF-8; wide text holds one code point per wchar_t.
 * toWString decodes UTF-8 (a malformed byte becomes U+FFFD);
 * toString encodes back to UTF-8. Neither ever fails.
 */
std::wstring toWString(const std::string& text);
std::string toString(const std::wstring& text);
