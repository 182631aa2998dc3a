#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Engine {

class iFile;
class iFileManager;

// Wide text (std::wstring) holds one code point per character. UTF-16 exists
// only where a file format stores it, through the helpers below.

/**
 * Replaces every occurrence of pattern, searching on after each inserted
 * replacement, so inserted text is never searched again. An empty pattern
 * changes nothing.
 */
void replaceAll(std::string& text, const std::string& pattern, const std::string& replacement);
void replaceAll(std::wstring& text, const std::wstring& pattern, const std::wstring& replacement);

/** & ' > < " become &amp; &apos; &gt; &lt; &quot; (in that order). */
std::string xmlEscape(const std::string& text);
std::wstring xmlEscape(const std::wstring& text);
/**
 * xmlEscape for a double-quoted attribute value, then CR, LF and tab as
 * "&#13;", "&#10;" and "&#9;", which a parser's attribute normalisation
 * would otherwise turn into spaces.
 */
std::string xmlEscapeAttribute(const std::string& text);
std::wstring xmlEscapeAttribute(const std::wstring& text);
/** xmlEscape for element text, then CR as "&#13;" (a parser turns CR LF into LF). */
std::string xmlEscapeText(const std::string& text);
std::wstring xmlEscapeText(const std::wstring& text);
/**
 * The five entities become their characters, one entity after the other in
 * the order above; "&amp;" goes first, so "&amp;lt;" ends as "<".
 */
std::string xmlUnescape(const std::string& text);
std::wstring xmlUnescape(const std::wstring& text);

/**
 * UTF-8 to code points. A leading byte-order mark is skipped; a sequence cut
 * off at the end is dropped; continuation bytes are taken as they come
 * (overlong forms accepted). Four-byte sequences give the whole code point,
 * and surrogate pairs written as two three-byte sequences are joined; lone
 * surrogates and the lead bytes F8 to FF give U+FFFD. A length of 0 or less
 * gives an empty text.
 */
std::wstring decodeUtf8(const char* bytes, int32_t length);
/**
 * Code points to UTF-8. U+0000 adds nothing; a surrogate pair held as two
 * characters becomes one four-byte sequence; anything that is not a code
 * point (a lone surrogate, a value above U+10FFFF) becomes U+FFFD.
 */
std::string encodeUtf8(const wchar_t* text, size_t count);
void utf8ToWide(const std::string& text, std::wstring& out);
void wideToUtf8(const std::wstring& text, std::string& out);

/** Code points to UTF-16 units (pairs above U+FFFF; lone surrogates kept as they are). */
std::u16string toUtf16(const std::wstring& text);
/** UTF-16 units to code points (pairs joined; lone surrogates kept as they are). */
std::wstring fromUtf16(const char16_t* units, size_t count);

// Length-prefixed strings: an unsigned 32-bit little-endian count, then the
// characters without terminator (bytes for narrow text, UTF-16LE units for wide).

/**
 * Reads a string at the start of a block of available bytes. Returns the
 * bytes used: 4 for a count of 0 (out left as it was), 4 plus the characters
 * otherwise, and 0 when the block is too short for the count or the
 * characters (out left as it was).
 */
size_t readStringFromMemory(const void* block, size_t available, std::string& out);
size_t readWideStringFromMemory(const void* block, size_t available, std::wstring& out);

/**
 * Reads a string from the stream and returns the bytes read. A count of 0
 * leaves out as it was. The characters are read in pieces, so a count beyond
 * the end of the stream allocates no more than the stream holds: out then
 * gets what was there.
 */
uint32_t readStringFromFile(iFile& file, std::string& out);
/** As readStringFromFile; the text ends at the first U+0000 of the units. */
uint32_t readWideStringFromFile(iFile& file, std::wstring& out);
/** One read of count bytes. */
uint32_t readBytesFromFile(iFile& file, void* buffer, uint32_t count);
/** One read of count UTF-16LE units. */
uint32_t readWideCharsFromFile(iFile& file, char16_t* buffer, uint32_t count);

/** Writes the count and the characters; returns the bytes written. */
uint32_t writeStringToFile(iFile& file, const std::string& text);
/** Writes the count of UTF-16 units and the units; returns the bytes written. */
uint32_t writeWideStringToFile(iFile& file, const std::wstring& text);
uint32_t writeBytesToFile(iFile& file, const void* buffer, uint32_t count);
uint32_t writeWideCharsToFile(iFile& file, const char16_t* buffer, uint32_t count);

/**
 * Writes a whole text file anew through the file manager's writer (per-user
 * folder): a narrow text as its bytes; a wide text as FF FE and its UTF-16LE
 * units. Returns the bytes written: all of them only when the new file
 * replaced the old one; 0 when there is no file manager, the file could not
 * be opened or the new file is not in place (the old one is then kept).
 */
uint32_t writeTextFile(iFileManager& files, const std::string& name, const std::string& text);
uint32_t writeTextFile(iFileManager& files, const std::string& name, const std::wstring& text);
uint32_t writeTextFile(const std::string& name, const std::string& text);
uint32_t writeTextFile(const std::string& name, const std::wstring& text);

/** "MM:SS" with at least two digits each; minutes are not bounded (7500 gives "125:00"). */
std::wstring formatMinutesSeconds(uint32_t seconds);
/** Truncated toward zero first; negative and not-a-number count as 0. */
std::wstring formatMinutesSeconds(float seconds);

} // namespace Engine
