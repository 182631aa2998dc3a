/*
 * Reads typed values from one attribute of a description node and leaves the target unchanged when
 * the text does not parse. Integers, floats and colours go through the shared value-text readers.
 * Hexadecimal unsigned numbers and float lists are parsed here with a stream fixed to the classic
 * locale, so a decimal point reads the same whatever the global locale is.
 */
#include "ui/attributes.h"

#include <locale>
#include <sstream>

#include "config/valuetext.h"
#include "textconv.h"
#include "xml.h"

#include "safeguards.h"

namespace Engine {

namespace {

std::wistringstream classicStream(const std::wstring& text)
{
    std::wistringstream stream(text);
    stream.imbue(std::locale::classic());
    return stream;
}

} // namespace

bool readAttributeBool(const iXML& node, const wchar_t* name, bool& value)
{
    int32_t number = 0;
    if (!readInt(node.getAttribute(name), number))
        return false;
    value = number != 0;
    return true;
}

bool readAttributeInt(const iXML& node, const wchar_t* name, int32_t& value)
{
    return readInt(node.getAttribute(name), value);
}

bool readAttributeUInt(const iXML& node, const wchar_t* name, uint32_t& value)
{
    const std::wstring& text = node.getAttribute(name);
    // Needs at least one digit after the prefix; a bare "0x" falls through to the decimal reader.
    if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) {
        std::wistringstream stream = classicStream(text.substr(2));
        uint32_t number = 0;
        if (!(stream >> std::hex >> number))
            return false;
        value = number;
        return true;
    }
    return readUInt(text, value);
}

bool readAttributeFloat(const iXML& node, const wchar_t* name, float& value)
{
    return readFloat(node.getAttribute(name), value);
}

bool readAttributeFloats(const iXML& node, const wchar_t* name, float* values, size_t count)
{
    const std::wstring& text = node.getAttribute(name);
    if (text.empty())
        return false;
    std::wistringstream stream = classicStream(text);
    for (size_t i = 0; i < count; ++i) {
        // Skips exactly one separator character; "1, 2" still reads 2 because the stream skips the
        // space before the number.
        if (i > 0)
            stream.get();
        float number = 0.0f;
        if (!(stream >> number))
            return i > 0;
        values[i] = number;
    }
    return true;
}

bool readAttributeVector2(const iXML& node, const wchar_t* name, cVector2& value)
{
    // Seeded with the current values, so a list holding one number keeps y.
    float parts[2] = {value.x, value.y};
    const bool read = readAttributeFloats(node, name, parts, 2);
    value = cVector2(parts[0], parts[1]);
    return read;
}

bool readAttributeColor(const iXML& node, const wchar_t* name, cColor& value)
{
    return readColor(node.getAttribute(name), value);
}

std::string attributeText(const iXML& node, const wchar_t* name) { return toString(node.getAttribute(name)); }

} // namespace Engine
