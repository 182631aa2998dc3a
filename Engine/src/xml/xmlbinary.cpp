// The compact binary form: '>' then per node the attribute count, each name
// and value as a UTF-16 unit count and units, the child count, each child's
// element name as a byte count and bytes followed by the child, and the text.
// All counts are unsigned 32-bit little-endian.
#include "xmldocument.h"

#include <cstdint>

#include "textutil.h"
#include "xml/xmlinternal.h"
#include "xml/xmlstore.h"

namespace Engine {

namespace {

// UTF-16 exists here only at the file boundary; inside, wide text holds code points.
void appendUtf16(std::string& out, const std::wstring& text)
{
    // Each UTF-16 unit from toUtf16 is written low byte first.
    for (char16_t unit : toUtf16(text)) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
}

void appendU32(std::string& out, uint32_t value)
{
    // Little-endian: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void appendWide(std::string& out, std::wstring_view text)
{
    std::string units;
    appendUtf16(units, std::wstring(text));
    // The count written is in 16-bit units, not bytes or code points.
    appendU32(out, static_cast<uint32_t>(units.size() / 2));
    out += units;
}

void writeNode(std::string& out, const cXML& node)
{
    // getAttributes sorts and removes repeated names, so the names written are unique and in name
    // order.
    const XmlAttributes& attributes = node.getAttributes();
    appendU32(out, static_cast<uint32_t>(attributes.size()));
    for (const auto& attribute : attributes) {
        appendWide(out, attribute.first);
        appendWide(out, attribute.second);
    }
    // This count must equal the number of children written next, or a reader loses its place.
    appendU32(out, static_cast<uint32_t>(node.getNamedCount()));
    for (const auto& child : node.children()) {
        appendU32(out, static_cast<uint32_t>(child.first.size()));
        out += child.first;
        writeNode(out, static_cast<const cXML&>(*child.second));
    }
    // Text goes after the children, in the order readNode expects.
    appendWide(out, node.textView());
}

} // namespace

class cXmlBinaryReader {
public:
    // Everything read is allocated from the document's store, which m_store refers to.
    cXmlBinaryReader(cXML& document, const char* data, size_t length)
        : m_store(*document.m_store), m_pos(reinterpret_cast<const uint8_t*>(data)), m_end(m_pos + length) {}

    bool readNode(cXML& node, size_t depth)
    {
        // The depth bound limits the recursion through readChildren on deeply nested input.
        if (depth > kXmlMaxDepth)
            return fail("elements nested deeper than " + std::to_string(kXmlMaxDepth));
        uint32_t attributes = 0;
        if (!readU32(attributes, "attribute count"))
            return false;
        // Every attribute takes at least 8 bytes: reject counts the data cannot hold.
        if (attributes > left() / 8)
            return fail("attribute count " + std::to_string(attributes) + " runs past the end");
        // An attribute is at least its two 4-byte length fields: with 100 bytes left after the
        // count, at most 12 attributes pass the check above.
        if (attributes != 0) {
            node.m_attributes = m_store.allocateArray<XmlAttributeEntry>(attributes);
            node.m_attributeCapacity = attributes;
        }
        const bool attributesOk = readAttributes(node, attributes);
        // The first of repeated names wins.
        node.m_attributesSorted = false;
        node.sortAttributes();
        if (!attributesOk)
            return false;
        uint32_t children = 0;
        if (!readU32(children, "child count"))
            return false;
        // Every child takes at least 16 bytes: reject counts the data cannot hold.
        if (children > left() / 16)
            return fail("child count " + std::to_string(children) + " runs past the end");
        // At least 16 bytes per child are the name length plus the child's attribute count, child
        // count and text length, each 4 bytes; the reserve adds to any children the node already
        // holds.
        node.reserveChildren(size_t(node.m_childCount) + children);
        // readChildren appends past m_sortedCount; the sort below merges those entries in.
        const bool childrenOk = readChildren(node, children, depth);
        // Children come in file order; what was read stays usable even on failure.
        node.sortChildren();
        if (!childrenOk)
            return false;
        std::wstring_view text;
        if (!readWide(text))
            return false;
        // The view points into store memory that readWide allocated.
        node.setTextView(text);
        return true;
    }

    const std::string& error() const { return m_error; }
    size_t offset(const char* start) const { return static_cast<size_t>(m_pos - reinterpret_cast<const uint8_t*>(start)); }

private:
    bool readAttributes(cXML& node, uint32_t attributes)
    {
        for (uint32_t i = 0; i < attributes; ++i) {
            std::wstring_view name;
            std::wstring_view value;
            if (!readWide(name) || !readWide(value))
                return false;
            // Names are interned; values stay in the arrays readWide allocated.
            name = m_store.internAttributeName(name);
            node.m_attributes[node.m_attributeCount++] =
                XmlAttributeEntry::wide(name, value);
        }
        return true;
    }

    bool readChildren(cXML& node, uint32_t children, size_t depth)
    {
        for (uint32_t i = 0; i < children; ++i) {
            uint32_t nameLength = 0;
            if (!readU32(nameLength, "element name length"))
                return false;
            // The name bytes are checked against the remaining data before they are read.
            if (nameLength > left())
                return fail("element name runs past the end");
            const std::string* name =
                m_store.internName(std::string_view(reinterpret_cast<const char*>(m_pos), nameLength));
            m_pos += nameLength;
            // The child is created by appendChild and filled recursively one level deeper.
            if (!readNode(*node.appendChild(name), depth + 1))
                return false;
        }
        return true;
    }

    size_t left() const { return static_cast<size_t>(m_end - m_pos); }

    bool fail(const std::string& message)
    {
        m_error = message;
        return false;
    }

    bool readU32(uint32_t& value, const char* what)
    {
        // m_pos advances only when all four bytes are present.
        if (left() < 4)
            return fail(std::string(what) + " runs past the end");
        value = static_cast<uint32_t>(m_pos[0]) | (static_cast<uint32_t>(m_pos[1]) << 8) |
                (static_cast<uint32_t>(m_pos[2]) << 16) | (static_cast<uint32_t>(m_pos[3]) << 24);
        m_pos += 4;
        return true;
    }

    // The units as wide text in the store.
    bool readWide(std::wstring_view& out)
    {
        uint32_t units = 0;
        if (!readU32(units, "string length"))
            return false;
        // Comparing against left() / 2 avoids multiplying units, which could overflow.
        if (units > left() / 2)
            return fail("string of " + std::to_string(units) + " units runs past the end");
        // Zero length gives an empty view without allocating.
        if (units == 0) {
            out = {};
            return true;
        }
        // At most units wide characters are needed, since a surrogate pair fills one.
        auto* text = m_store.allocateArray<wchar_t>(units);
        size_t length = 0;
        for (uint32_t i = 0; i < units; ++i) {
            uint32_t unit = m_pos[2 * i] | (static_cast<uint32_t>(m_pos[2 * i + 1]) << 8);
            // A high unit followed by a low one combines: D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600.
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
                const uint32_t low = m_pos[2 * i + 2] | (static_cast<uint32_t>(m_pos[2 * i + 3]) << 8);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
            // A lone surrogate, whether a high unit with no low after it or a stray low unit,
            // becomes U+FFFD.
            if (unit >= 0xD800 && unit <= 0xDFFF)
                unit = 0xFFFD;
            text[length++] = static_cast<wchar_t>(unit);
        }
        out = std::wstring_view(text, length);
        // Advances past every unit read, pairs included.
        m_pos += 2 * static_cast<size_t>(units);
        return true;
    }

    cXmlStore& m_store;
    const uint8_t* m_pos;
    const uint8_t* m_end;
    std::string m_error;
};

bool readXmlBinary(cXML& document, const char* data, size_t length, std::string& error)
{
    // The first byte, the '>' marker, is skipped without being checked; length must be at least 1.
    cXmlBinaryReader reader(document, data + 1, length - 1);
    if (reader.readNode(document, 0))
        return true;
    // The offset is counted from the byte after the marker, so adding 1 gives the position in the
    // whole buffer.
    error = "bad binary XML: " + reader.error() + " at byte " + std::to_string(reader.offset(data + 1) + 1);
    return false;
}

std::string cXML::toBinary() const
{
    // The marker goes first, matching readXmlBinary, which skips one byte.
    std::string out(1, '>');
    writeNode(out, *this);
    return out;
}

} // namespace Engine
