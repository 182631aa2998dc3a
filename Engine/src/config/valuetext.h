#pragma once

#include <cstdint>
#include <string>

#include "color.h"
#include "matrix.h"

namespace Engine {

// Text forms of the typed values that constants and settings hold. Numbers are
// written and read in the classic "C" form whatever the user's locale. Every
// reader leaves its output untouched when the text does not start with a value
// of its type; a number ends at the first character that cannot continue it.

/** "%g" with six significant digits and an exponent of at least three digits ("1.23457e+006"). */
std::wstring formatFloat(float value);
std::wstring formatInt(int32_t value);
std::wstring formatUInt(uint32_t value);
/** "0x" and the packed ARGB value in lower-case hexadecimal without leading zeros. */
std::wstring formatColor(const cColor& value);
/** The three numbers in the float form, separated by one space. */
std::wstring formatVector3(const cVector3& value);

bool readInt(const std::wstring& text, int32_t& out);
bool readUInt(const std::wstring& text, uint32_t& out);
bool readFloat(const std::wstring& text, float& out);
/** Only the numbers 0 and 1 are booleans. */
bool readBool(const std::wstring& text, bool& out);
/** A float, one separator character, a float, one separator, a float; each number that reads is kept. */
bool readVector3(const std::wstring& text, cVector3& out);
/**
 * One hexadecimal number (an optional "0x" prefix). A text of 6 characters or
 * fewer sets red, green and blue and keeps alpha; a longer one sets all four.
 * An empty or non-hexadecimal text leaves the colour.
 */
bool readColor(const std::wstring& text, cColor& out);

} // namespace Engine
