#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "resource/resource.h"
#include "xml.h"

namespace Engine {

class iFile;
class cXmlStore;
struct XmlAttributeEntry;

/**
 * An XML element tree read with expat, or from the compact binary form
 * (first byte '>'). The document is the root element; its children are
 * cXML nodes too. A document is also the XML resource kind.
 *
 * While parsing, the attribute "copy" ("file.xml|a/b" or "a/b") fills an
 * element with a deep copy of another element, and "remove" under a copied
 * element drops the copied children of that name. A copy that leads back to
 * a document still being parsed is refused as an error.
 *
 * A document owns one store that holds all its child nodes, their names,
 * attributes and texts; child nodes belong to it and die with it (never
 * delete one). Children removed by editing stay in the store until then.
 */
class cXML final : public iXML, public cResource {
public:
    /** An empty node. */
    cXML();
    /** Loads a file through the file manager; a missing or broken file leaves
        what could be read and reports to the trace and the shared error text. */
    explicit cXML(const std::string& fileName);
    /** Loads from a stream that stays the caller's; throws cString<std::string> on failure. */
    cXML(iFile* file, const std::string& name);
    /** Parses text (or the binary form) held in memory; the name stays empty.
        On failure the tree holds what was read and lastError() says why. */
    cXML(const char* data, size_t length);
    ~cXML() override;

    // iXML and iResource
    bool release() override { return true; }
    int32_t getType() const override { return kResourceXML; }

    void getChildrenWhere(const std::string& name, const XmlAttributes& filter, XmlNodeList& out) const override;
    size_t getChildren(const std::string& name, XmlNodeList& out) const override;
    bool getChild(const std::string& name, iXML*& out) const override;
    bool getChildAt(size_t index, iXML*& out, std::string* name = nullptr) const override;
    bool getBool(const std::string& name, bool& out) const override;
    bool getColor(const std::string& name, Engine::cColor& out) const override;
    bool getVector2(const std::string& name, cVector2& out) const override;
    bool getLongLong(const std::string& name, int64_t& out) const override;
    bool getDouble(const std::string& name, double& out) const override;
    bool getFloat(const std::string& name, float& out) const override;
    bool getULong(const std::string& name, uint32_t& out) const override;
    bool getLong(const std::string& name, int32_t& out) const override;
    bool getInt(const std::string& name, int& out) const override;
    bool getWString(const std::string& name, std::wstring& out) const override;
    bool getString(const std::string& name, std::string& out) const override;
    size_t findAll(const std::string& name, XmlNodeList& out) const override;
    void getNamedBegin(XmlChildren::const_iterator& out) const override { out = children().begin(); }

    std::string valueString() const override { return xmlValueString(textView()); }
    const std::wstring& valueWString() const override;
    float valueFloat() const override { return xmlValueFloat(textView()); }
    double valueDouble() const override { return xmlValueDouble(textView()); }
    int valueInt() const override { return xmlValueInt(textView()); }
    unsigned valueUInt() const override { return xmlValueUInt(textView()); }
    int32_t valueLong() const override { return xmlValueLong(textView()); }
    uint32_t valueULong() const override { return xmlValueULong(textView()); }
    int64_t valueLongLong() const override { return xmlValueLongLong(textView()); }
    cVector2 valueVector2() const override { return xmlValueVector2(textView()); }
    Engine::cColor valueColor() const override { return xmlValueColor(textView()); }
    bool valueBool() const override { return xmlValueBool(textView()); }

    const XmlAttributes::value_type* getAttributeAt(size_t index) const override;
    const std::wstring& getAttribute(const wchar_t* name) const override;
    const std::wstring& getAttribute(const std::wstring& name) const override;
    void getAttributesBegin(XmlAttributes::const_iterator& out) const override { out = getAttributes().begin(); }
    size_t getNamedCount() const override { return m_childCount; }
    size_t countNamed(const std::string& name) const override;
    const XmlAttributes& getAttributes() const override;
    size_t getAttributeCount() const override
    {
        sortAttributes();
        return m_attributeCount;
    }
    size_t getChildCount() const override { return m_childCount; }
    void dump() const override;

    /** The children in child order. */
    XmlChildren children() const
    {
        sortChildren();
        return XmlChildren(m_children, m_childCount);
    }
    /** The text without making a string of it. */
    std::wstring_view textView() const
    {
        if (m_utf8Text != nullptr)
            widenText();
        return std::wstring_view(m_text, m_textLength);
    }

    // Editing
    /** Sets or replaces an attribute. */
    void setAttribute(const std::wstring& name, const std::wstring& value);
    /** A new empty child after the existing children of that name. */
    cXML* addChild(const std::string& name);
    /** Deletes every child; attributes and text stay. */
    void clear();
    /** Replaces the text. */
    void setText(const std::wstring& text);
    /** Deep copy of the source's attributes and children (not its text); returns this node. */
    cXML* copyFrom(const iXML& source);
    bool isCopied() const { return m_copied; }

    // Writing (through the file manager's openForWrite, so into the per-user folder)
    /** Writes the tree as UTF-8 XML text with the root element "root". Attribute
        values and text are escaped; text that is only white space is left out. */
    bool saveXml(const std::string& fileName) const;
    /** Writes the tree in the binary form. */
    bool saveBinary(const std::string& fileName) const;
    /** The text form as saveXml writes it. */
    std::string toXmlText() const;
    /** The binary form as saveBinary writes it. */
    std::string toBinary() const;

    /** Why the last load of this document failed; empty after a good load. */
    const std::string& lastError() const;

private:
    friend class cXmlParser;
    friend class cXmlBinaryReader;
    friend class cXmlStore;

    /** A child node living in that store. */
    explicit cXML(cXmlStore& store);

    bool loadBuffer(const char* data, size_t length);
    void removeChildren(const std::string& name);

    // Attributes: sorted by name, names unique, once sortAttributes ran;
    // readers append in document order, and the first search sorts.
    XmlAttributeEntry* findAttribute(std::wstring_view name) const;
    /** Sets an attribute whose name and value already live in the store. */
    void putAttribute(std::wstring_view name, std::wstring_view value, bool replace);
    /** Sorts attributes appended in any order; of repeated names the first stays. */
    void sortAttributes() const;
    /** An attribute's value as wide text, made from the text as read on first request. */
    std::wstring_view valueOf(XmlAttributeEntry& attribute) const;

    // Children: sorted by name then insertion once sortChildren ran; readers
    // append in document order, and the first search by name or position sorts.
    cXML* appendChild(const std::string* name);
    void sortChildren() const;
    std::pair<const XmlChildEntry*, const XmlChildEntry*> namedRange(std::string_view name) const;
    void reserveChildren(size_t count);

    /** Replaces the text by one already in the store. */
    void setTextView(std::wstring_view text);
    /** Appends text as read (UTF-8) from the store; it is made wide when asked for. */
    void appendUtf8Text(std::string_view text);
    void widenText() const;
    void copyInto(const cXML& source);

    std::unique_ptr<cXmlStore> m_ownStore; // documents only
    cXmlStore* m_store;
    XmlChildEntry* m_children = nullptr;
    uint32_t m_childCount = 0;
    uint32_t m_childCapacity = 0;
    mutable uint32_t m_sortedCount = 0;
    mutable uint32_t m_attributeCount = 0;
    XmlAttributeEntry* m_attributes = nullptr;
    uint32_t m_attributeCapacity = 0;
    mutable bool m_attributesSorted = true;
    mutable size_t m_textLength = 0;
    mutable const wchar_t* m_text = nullptr;
    /** The text as read, until it is made wide; null then. */
    mutable const char* m_utf8Text = nullptr;
    mutable uint32_t m_utf8Length = 0;
    // Strings handed out by reference, made on first request.
    mutable std::wstring* m_textCache = nullptr;
    mutable XmlAttributes* m_attributeMap = nullptr;
    bool m_copied = false;
};

} // namespace Engine
