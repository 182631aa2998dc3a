#pragma once

#include <cstddef>
#include <string>

namespace Engine::utf {

constexpr char32_t kReplacement = 0xFFFD;

inline bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
inline bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
inline char32_t joinSurrogates(char32_t high, char32_t low)
{
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

/** Appends one code point; a surrogate or a value above U+10FFFF becomes U+FFFD. */
void appendUtf8(std::string& out, char32_t cp);

/**
 * Reads the code point at text[i], joining a surrogate pair held as two
 * characters, and advances i past it. Lone surrogates come back unchanged.
 */
char32_t nextCodePoint(const wchar_t* text, size_t count, size_t& i);

} // namespace Engine::utf
