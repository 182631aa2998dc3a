// The typed value stores of the open profile and their text forms.
#include "profile.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "profile/profileio.h"
#include "textconv.h"
#include "textutil.h"
#include "trace.h"
#include "xml.h"

#include "safeguards.h"

namespace Engine {

// One static map per value type, shared by every use of cProfile. The same name can sit in several
// maps at once, one per type.
std::map<std::string, float> cProfile::s_floatValues;
std::map<std::string, double> cProfile::s_doubleValues;
std::map<std::string, int32_t> cProfile::s_intValues;
std::map<std::string, uint32_t> cProfile::s_uintValues;
std::map<std::string, int32_t> cProfile::s_longValues;
std::map<std::string, uint32_t> cProfile::s_ulongValues;
std::map<std::string, int64_t> cProfile::s_longLongValues;
std::map<std::string, cColor> cProfile::s_colorValues;
std::map<std::string, bool> cProfile::s_boolValues;
std::map<std::string, uint16_t> cProfile::s_uint16Values;
std::map<std::string, cVector2> cProfile::s_vector2Values;
std::map<std::string, std::string> cProfile::s_stringValues;
std::map<std::string, std::wstring> cProfile::s_wstringValues;

namespace {

// Each tag goes into the t attribute on write and is compared against it on read. Function-local
// statics are built on first call, so they are ready whatever the order of static initialisation.
const std::string& typeFloat() { static const std::string s = "Float"; return s; }
const std::string& typeDouble() { static const std::string s = "Double"; return s; }
const std::string& typeInt() { static const std::string s = "Int"; return s; }
const std::string& typeUInt() { static const std::string s = "UInt"; return s; }
const std::string& typeLong() { static const std::string s = "Long"; return s; }
const std::string& typeULong() { static const std::string s = "ULong"; return s; }
const std::string& typeLongLong() { static const std::string s = "LongLong"; return s; }
const std::string& typeColor() { static const std::string s = "DXColor"; return s; }
const std::string& typeBool() { static const std::string s = "Bool"; return s; }
const std::string& typeUInt16() { static const std::string s = "UInt16"; return s; }
const std::string& typeVector2() { static const std::string s = "Vector2"; return s; }
const std::string& typeString() { static const std::string s = "String"; return s; }
const std::string& typeWString() { static const std::string s = "WString"; return s; }

// 32 characters cover any integer type used here; int64_t needs at most 20, sign included.
template <class T>
std::string decimal(T value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// One line per value; names and texts are escaped here and nowhere else.
void writeLine(std::ostream& out, const std::string& name, const std::string& value, const std::string& type)
{
    // Only the name is escaped here. Callers must pass value already in XML form: the numeric
    // formats need no escaping, and the two string stores escape in their lambdas. The type is one
    // of the fixed tags.
    out << "<p n=\"" << xmlEscape(name) << "\" v=\"" << value << "\" t=\"" << type << "\" />\n";
}

// Lines come out in the map's order, so sorted by name within each type.
template <class Map, class Format>
void writeStore(std::ostream& out, const Map& store, const std::string& type, Format format)
{
    for (const auto& [name, value] : store)
        writeLine(out, name, format(value), type);
}

// Writes both components separated by one space, e.g. (1.5, -2) gives "1.5 -2".
std::string formatVector2(const cVector2& v)
{
    return formatProfileFloat(v.x) + " " + formatProfileFloat(v.y);
}

} // namespace

std::string formatProfileFloat(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    std::string text(buffer, result.ptr);
    const size_t e = text.find('e');
    // e + 2 skips the 'e' and its sign; digits counts what follows, and zeros are inserted right
    // after the sign.
    if (e != std::string::npos && e + 2 < text.size()) {
        const size_t digits = text.size() - (e + 2);
        if (digits < 3)
            text.insert(e + 2, 3 - digits, '0');
    }
    return text;
}

// Base 16 through to_chars gives lower-case hexadecimal with no leading zeros, e.g. a packed value
// of 0x00FF0000 becomes "0xff0000".
std::string formatProfileColor(const cColor& color)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, colorToArgb(color), 16);
    return "0x" + std::string(buffer, result.ptr);
}

cColor parseProfileColor(const std::string& text)
{
    cColor color = xmlValueColor(toWString(text));
    // The length counts the whole text, any "0x" included: "ff8000" gets alpha 0, while "0xff8000"
    // keeps whatever alpha xmlValueColor produced.
    if (text.size() <= 6)
        color.a = 0.0f;
    return color;
}

// Each getter searches only its own type's store. A value stored under Long is not found by
// getInt, and the default is returned.
int32_t cProfile::getInt(const std::string& name, int32_t def)
{
    const auto it = s_intValues.find(name);
    return it != s_intValues.end() ? it->second : def;
}

int32_t cProfile::getLong(const std::string& name, int32_t def)
{
    const auto it = s_longValues.find(name);
    return it != s_longValues.end() ? it->second : def;
}

float cProfile::getFloat(const std::string& name, float def)
{
    const auto it = s_floatValues.find(name);
    return it != s_floatValues.end() ? it->second : def;
}

std::string cProfile::getString(const std::string& name, const std::string& def)
{
    const auto it = s_stringValues.find(name);
    return it != s_stringValues.end() ? it->second : def;
}

void cProfile::setString(const std::string& name, const char* value)
{
    // A null pointer is stored as an empty string rather than dereferenced.
    s_stringValues[name] = value != nullptr ? value : "";
}

// Needed before reading another profile's values, since readProfileValues only adds to and
// replaces entries.
void cProfile::clearValues()
{
    s_floatValues.clear();
    s_doubleValues.clear();
    s_intValues.clear();
    s_uintValues.clear();
    s_longValues.clear();
    s_ulongValues.clear();
    s_longLongValues.clear();
    s_colorValues.clear();
    s_boolValues.clear();
    s_uint16Values.clear();
    s_vector2Values.clear();
    s_stringValues.clear();
    s_wstringValues.clear();
}

// Stores are written in this fixed order. Float values are widened to double and share the
// six-digit format, so written floats lose precision beyond that.
void cProfile::writeValues(std::ostream& out)
{
    writeStore(out, s_floatValues, typeFloat(), [](float v) { return formatProfileFloat(v); });
    writeStore(out, s_doubleValues, typeDouble(), [](double v) { return formatProfileFloat(v); });
    writeStore(out, s_intValues, typeInt(), [](int32_t v) { return decimal(v); });
    writeStore(out, s_uintValues, typeUInt(), [](uint32_t v) { return decimal(v); });
    writeStore(out, s_longValues, typeLong(), [](int32_t v) { return decimal(v); });
    writeStore(out, s_ulongValues, typeULong(), [](uint32_t v) { return decimal(v); });
    writeStore(out, s_longLongValues, typeLongLong(), [](int64_t v) { return decimal(v); });
    writeStore(out, s_colorValues, typeColor(), [](const cColor& v) { return formatProfileColor(v); });
    // Bools are written as "1" or "0".
    writeStore(out, s_boolValues, typeBool(), [](bool v) { return std::string(v ? "1" : "0"); });
    writeStore(out, s_uint16Values, typeUInt16(), [](uint16_t v) { return decimal(v); });
    writeStore(out, s_vector2Values, typeVector2(), formatVector2);
    // Both string stores escape here because writeLine escapes only the name. Wide strings are
    // narrowed with toString first.
    writeStore(out, s_stringValues, typeString(), [](const std::string& v) { return xmlEscape(v); });
    writeStore(out, s_wstringValues, typeWString(), [](const std::wstring& v) { return xmlEscape(toString(v)); });
}

void cProfile::parseProfileValue(const std::string& type, const std::string& name, const std::string& value)
{
    // The XML reader has resolved the entities already: unescaping again
    // would turn a stored "&lt;" into "<".
    if (type == typeString()) {
        s_stringValues[name] = value;
        return;
    }
    if (type == typeWString()) {
        s_wstringValues[name] = toWString(value);
        return;
    }
    const std::wstring text = toWString(value);
    // Numeric texts are converted from the already widened text. UInt16 values are clamped, so
    // 70000 is stored as 65535. An unknown type matches no branch and the value is dropped
    // silently. A repeated name of the same type keeps the last value read.
    if (type == typeFloat())
        s_floatValues[name] = xmlValueFloat(text);
    else if (type == typeDouble())
        s_doubleValues[name] = xmlValueDouble(text);
    else if (type == typeInt())
        s_intValues[name] = xmlValueInt(text);
    else if (type == typeUInt())
        s_uintValues[name] = xmlValueUInt(text);
    else if (type == typeLong())
        s_longValues[name] = xmlValueLong(text);
    else if (type == typeULong())
        s_ulongValues[name] = xmlValueULong(text);
    else if (type == typeLongLong())
        s_longLongValues[name] = xmlValueLongLong(text);
    else if (type == typeColor())
        s_colorValues[name] = parseProfileColor(value);
    else if (type == typeBool())
        s_boolValues[name] = xmlValueBool(text);
    else if (type == typeUInt16())
        s_uint16Values[name] = static_cast<uint16_t>(std::min<unsigned>(xmlValueUInt(text), 0xFFFFu));
    else if (type == typeVector2())
        s_vector2Values[name] = xmlValueVector2(text);
}

// The owner attribute written here is the one readProfileOwner reads back. With an empty owner the
// attribute is left out entirely.
std::string composeProfileProperties(const std::string& owner)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props";
    // The owner's name lets a lost player list be rebuilt from the files.
    if (!owner.empty())
        out << " name=\"" << xmlEscape(owner) << "\"";
    out << ">\n";
    cProfile::writeValues(out);
    out << "</props>";
    return out.str();
}

// Sends the full property text of the current stores to the trace, between marker lines.
void cProfile::dump()
{
    trace("Profile: ----------");
    trace("%s", composeProfileProperties().c_str());
    trace("----------");
}

// Reads the "name" attribute that composeProfileProperties writes.
std::string readProfileOwner(const iXML& root)
{
    return toString(root.getAttribute(L"name"));
}

// Each child supplies its t, n and v attributes to parseProfileValue. Existing entries of other
// names remain, so clearValues comes first for a fresh load.
void readProfileValues(const iXML& root)
{
    iXML* child = nullptr;
    for (size_t i = 0; root.getChildAt(i, child); ++i) {
        cProfile::parseProfileValue(toString(child->getAttribute(L"t")), toString(child->getAttribute(L"n")),
                                    toString(child->getAttribute(L"v")));
    }
}

} // namespace Engine
