#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "color.h"
#include "vector2.h"

namespace Engine {

class iXML;

/** Attributes by name (one value per name), ordered by name. */
using XmlAttributes = std::map<std::wstring, std::wstring>;
using XmlNodeList = std::vector<iXML*>;

/** One child of a node: its element name (kept by the document) and the node. */
struct XmlChildEntry {
    const std::string* name;
    iXML* node;
};

/**
 * The children of a node under their element names: ordered by name, equal
 * names keep insertion order. Entries read like map entries (first: the
 * name, second: the node); they stay valid until the node's children change.
 */
class XmlChildren {
public:
    /** An entry seen as a (name, node) pair. */
    struct Entry {
        const std::string& first;
        iXML* second;
        const Entry* operator->() const { return this; }
    };

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Entry;

        const_iterator() = default;
        explicit const_iterator(const XmlChildEntry* entry) : m_entry(entry) {}
        Entry operator*() const { return Entry{*m_entry->name, m_entry->node}; }
        Entry operator->() const { return **this; }
        const_iterator& operator++()
        {
            ++m_entry;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_entry;
            return before;
        }
        bool operator==(const const_iterator& other) const = default;

    private:
        const XmlChildEntry* m_entry = nullptr;
    };

    XmlChildren(const XmlChildEntry* entries, size_t count) : m_entries(entries), m_count(count) {}
    const_iterator begin() const { return const_iterator(m_entries); }
    const_iterator end() const { return const_iterator(m_entries + m_count); }
    size_t size() const { return m_count; }

private:
    const XmlChildEntry* m_entries;
    size_t m_count;
};

/**
 * One XML element: attributes, child elements and the character data found
 * directly inside it. A document is the root element itself. Getters of a
 * missing child return false and leave their out argument untouched.
 */
class iXML {
public:
    /** True: the caller may delete the node (a document's count never falls). */
    virtual bool release() = 0;
    virtual ~iXML() = default;

    /** Appends every child of that name whose attributes hold every pair of the filter. */
    virtual void getChildrenWhere(const std::string& name, const XmlAttributes& filter, XmlNodeList& out) const = 0;
    /** Appends all children of that name in order; returns their number. */
    virtual size_t getChildren(const std::string& name, XmlNodeList& out) const = 0;
    /** First child of that name. */
    virtual bool getChild(const std::string& name, iXML*& out) const = 0;
    /** The child at that index in child order (by name, then insertion); name may be null. */
    virtual bool getChildAt(size_t index, iXML*& out, std::string* name = nullptr) const = 0;

    /** Typed values of the first child of that name (its text converted). */
    virtual bool getBool(const std::string& name, bool& out) const = 0;
    virtual bool getColor(const std::string& name, Engine::cColor& out) const = 0;
    virtual bool getVector2(const std::string& name, cVector2& out) const = 0;
    virtual bool getLongLong(const std::string& name, int64_t& out) const = 0;
    virtual bool getDouble(const std::string& name, double& out) const = 0;
    virtual bool getFloat(const std::string& name, float& out) const = 0;
    virtual bool getULong(const std::string& name, uint32_t& out) const = 0;
    virtual bool getLong(const std::string& name, int32_t& out) const = 0;
    virtual bool getInt(const std::string& name, int& out) const = 0;
    virtual bool getWString(const std::string& name, std::wstring& out) const = 0;
    virtual bool getString(const std::string& name, std::string& out) const = 0;

    /** Appends this node's children of that name, then each child's findAll in child order. */
    virtual size_t findAll(const std::string& name, XmlNodeList& out) const = 0;
    /** First entry of the children; walk getNamedCount() entries from it. */
    virtual void getNamedBegin(XmlChildren::const_iterator& out) const = 0;

    /** The node's text converted; an empty or unreadable text gives 0, false, (0, 0) or transparent black. */
    virtual std::string valueString() const = 0;
    virtual const std::wstring& valueWString() const = 0;
    virtual float valueFloat() const = 0;
    virtual double valueDouble() const = 0;
    virtual int valueInt() const = 0;
    virtual unsigned valueUInt() const = 0;
    virtual int32_t valueLong() const = 0;
    /** Hexadecimal after a "0x" prefix, decimal otherwise. */
    virtual uint32_t valueULong() const = 0;
    virtual int64_t valueLongLong() const = 0;
    /** A float, one separator and a second float. */
    virtual cVector2 valueVector2() const = 0;
    /** Hexadecimal packed ARGB. */
    virtual Engine::cColor valueColor() const = 0;
    /** Integer text, non-zero is true. */
    virtual bool valueBool() const = 0;

    /** The attribute at that index in attribute order, or null. */
    virtual const XmlAttributes::value_type* getAttributeAt(size_t index) const = 0;
    /** The attribute's value, or a shared empty string when it is missing. */
    virtual const std::wstring& getAttribute(const wchar_t* name) const = 0;
    virtual const std::wstring& getAttribute(const std::wstring& name) const = 0;
    virtual void getAttributesBegin(XmlAttributes::const_iterator& out) const = 0;
    /** Number of children. */
    virtual size_t getNamedCount() const = 0;
    /** Number of children of that name. */
    virtual size_t countNamed(const std::string& name) const = 0;
    virtual const XmlAttributes& getAttributes() const = 0;
    virtual size_t getAttributeCount() const = 0;
    /** Number of children (same as getNamedCount). */
    virtual size_t getChildCount() const = 0;
    /** Diagnostic lines about this node to the trace. */
    virtual void dump() const {}
};

/** The value conversions of iXML on any text. */
std::string xmlValueString(std::wstring_view text);
float xmlValueFloat(std::wstring_view text);
double xmlValueDouble(std::wstring_view text);
int xmlValueInt(std::wstring_view text);
unsigned xmlValueUInt(std::wstring_view text);
int32_t xmlValueLong(std::wstring_view text);
uint32_t xmlValueULong(std::wstring_view text);
int64_t xmlValueLongLong(std::wstring_view text);
cVector2 xmlValueVector2(std::wstring_view text);
Engine::cColor xmlValueColor(std::wstring_view text);
bool xmlValueBool(std::wstring_view text);

/** The node's first child of that name; null without a node or such a child. */
inline iXML* xmlChild(const iXML* node, const std::string& name)
{
    iXML* child = nullptr;
    if (node == nullptr || !node->getChild(name, child))
        return nullptr;
    return child;
}

} // namespace Engine
