/*
 * Converts the typed values of settings to text and back, always in the classic "C" locale.
 * Writers go through formatWith or std::to_chars, and readers go through classicStream and
 * readNumber, which assigns only after a successful extraction. readBool, readVector3 and
 * readColor build on those readers with their own rules for range, separators and text length.
 */
#include "config/valuetext.h"

#include <charconv>
#include <locale>
#include <sstream>

#include "safeguards.h"

namespace Engine {

namespace {

// Every reader starts from this stream, so decimal points and digit grouping never follow the
// global locale.
std::wistringstream classicStream(const std::wstring& text)
{
    std::wistringstream stream(text);
    stream.imbue(std::locale::classic());
    return stream;
}

// Reads into a temporary so that a failed read never changes the caller's value.
template <class T>
bool readNumber(std::wistream& stream, T& out)
{
    T value{};
    if (!(stream >> value))
        return false;
    out = value;
    return true;
}

template <class T>
std::wstring formatWith(T value)
{
    std::wostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

} // namespace

std::wstring formatFloat(float value)
{
    char buffer[64];
    // General format with precision 6 follows the rules of "%g"; widening the float to double
    // changes no digits.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::general, 6);
    std::string text(buffer, result.ptr);
    // The stored files carry exponents of at least three digits.
    const size_t e = text.find('e');
    if (e != std::string::npos && e + 1 < text.size()) {
        // digits is the index of the first exponent digit, just after 'e' and its sign. For
        // "1.5e+06", 'e' is at 3 and digits is 5; two digits follow, so one '0' goes in, giving
        // "1.5e+006".
        const size_t digits = e + 2;
        while (text.size() - digits < 3)
            text.insert(digits, 1, '0');
    }
    // The text holds only ASCII, so widening it character by character is enough.
    return std::wstring(text.begin(), text.end());
}

std::wstring formatInt(int32_t value) { return formatWith(value); }

std::wstring formatUInt(uint32_t value) { return formatWith(value); }

std::wstring formatColor(const cColor& value)
{
    std::wostringstream stream;
    stream.imbue(std::locale::classic());
    // std::hex with default flags writes lower-case digits and pads nothing.
    stream << L"0x" << std::hex << colorToArgb(value);
    return stream.str();
}

std::wstring formatVector3(const cVector3& value)
{
    return formatFloat(value.x) + L" " + formatFloat(value.y) + L" " + formatFloat(value.z);
}

bool readInt(const std::wstring& text, int32_t& out)
{
    std::wistringstream stream = classicStream(text);
    return readNumber(stream, out);
}

bool readUInt(const std::wstring& text, uint32_t& out)
{
    std::wistringstream stream = classicStream(text);
    return readNumber(stream, out);
}

bool readFloat(const std::wstring& text, float& out)
{
    std::wistringstream stream = classicStream(text);
    return readNumber(stream, out);
}

bool readBool(const std::wstring& text, bool& out)
{
    std::wistringstream stream = classicStream(text);
    int32_t value = 0;
    // Texts such as "2" or "-1" read as numbers but fail here, and out keeps its value.
    if (!readNumber(stream, value) || (value != 0 && value != 1))
        return false;
    out = value == 1;
    return true;
}

bool readVector3(const std::wstring& text, cVector3& out)
{
    std::wistringstream stream = classicStream(text);
    // Each member is read in place, so when y fails, the x already read is kept.
    float* const parts[] = {&out.x, &out.y, &out.z};
    for (size_t i = 0; i < 3; ++i) {
        // Extraction already skips white space, so this single get matters only for a separator
        // such as a comma.
        if (i > 0)
            stream.get();
        if (!readNumber(stream, *parts[i]))
            return false;
    }
    return true;
}

bool readColor(const std::wstring& text, cColor& out)
{
    if (text.empty())
        return false;
    std::wistringstream stream = classicStream(text);
    unsigned int value = 0;
    // Hexadecimal extraction accepts an optional "0x" prefix.
    if (!(stream >> std::hex >> value))
        return false;
    // The length counted is that of the whole text, prefix included. "FF00FF" has 6 characters and
    // keeps alpha, while "0xFF00FF" has 8 and sets all four channels, alpha becoming 0.
    if (text.size() < 7) {
        colorFromRgb(out, value);
    } else {
        out = colorFromArgb(value);
    }
    return true;
}

} // namespace Engine
