#pragma once

#include <string>

/**
 * Narrow text is UTF-8; wide text holds one code point per wchar_t.
 * Both return whole strings of any length and never fail.
 */

/** Decodes UTF-8; every malformed or cut-off sequence becomes U+FFFD. */
std::wstring toWString(const std::string& text);
/**
 * Encodes to UTF-8. A surrogate pair held as two characters becomes one
 * four-byte sequence; a lone surrogate or a value above U+10FFFF becomes
 * U+FFFD. U+0000 is kept as a zero byte.
 */
std::string toString(const std::wstring& text);
