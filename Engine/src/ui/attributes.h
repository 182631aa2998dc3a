#pragma once

#include <cstdint>
#include <string>

#include "color.h"
#include "vector2.h"

namespace Engine {

class iXML;

// Readers of one attribute of a description node. An absent attribute reads as
// empty text; empty or malformed text leaves the value as it was and answers false.
// Numbers are read in the classic "C" form, up to the first character that cannot
// continue them.

/** Integer text, non-zero is true. */
bool readAttributeBool(const iXML& node, const wchar_t* name, bool& value);
bool readAttributeInt(const iXML& node, const wchar_t* name, int32_t& value);
/** Decimal, or hexadecimal after "0x". */
bool readAttributeUInt(const iXML& node, const wchar_t* name, uint32_t& value);
bool readAttributeFloat(const iXML& node, const wchar_t* name, float& value);
/** Two numbers separated by one character; each number that reads is kept. */
bool readAttributeVector2(const iXML& node, const wchar_t* name, cVector2& value);
/** Numbers separated by one character each, into count floats; each number that reads is kept. */
bool readAttributeFloats(const iXML& node, const wchar_t* name, float* values, size_t count);
/** Hexadecimal RRGGBB (alpha kept) or AARRGGBB. */
bool readAttributeColor(const iXML& node, const wchar_t* name, cColor& value);
/** The text as UTF-8; empty when absent. */
std::string attributeText(const iXML& node, const wchar_t* name);

} // namespace Engine
