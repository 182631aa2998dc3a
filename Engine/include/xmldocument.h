#pragma once

#include <cstddef>
#include <string>

#include "resource/resource.h"
#include "xml.h"

namespace Engine {

class iFile;

/**
 * An XML element tree read with expat, or from the compact binary form
 * (first byte '>'). The document is the root element; its children are
 * cXML nodes too. A document is also the XML resource kind.
 *
 * While parsing, the attribute "copy" ("file.xml|a/b" or "a/b") fills an
 * element with a deep copy of another element, and "remove" under a copied
 * element drops the copied children of that name. A copy that leads back to
 * a document still being parsed is refused as an error.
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
    void getNamedBegin(XmlChildren::const_iterator& out) const override { out = m_children.begin(); }

    std::string valueString() const override { return xmlValueString(m_text); }
    const std::wstring& valueWString() const override { return m_text; }
    float valueFloat() const override { return xmlValueFloat(m_text); }
    double valueDouble() const override { return xmlValueDouble(m_text); }
    int valueInt() const override { return xmlValueInt(m_text); }
    unsigned valueUInt() const override { return xmlValueUInt(m_text); }
    int32_t valueLong() const override { return xmlValueLong(m_text); }
    uint32_t valueULong() const override { return xmlValueULong(m_text); }
    int64_t valueLongLong() const override { return xmlValueLongLong(m_text); }
    cVector2 valueVector2() const override { return xmlValueVector2(m_text); }
    Engine::cColor valueColor() const override { return xmlValueColor(m_text); }
    bool valueBool() const override { return xmlValueBool(m_text); }

    const XmlAttributes::value_type* getAttributeAt(size_t index) const override;
    const std::wstring& getAttribute(const wchar_t* name) const override;
    const std::wstring& getAttribute(const std::wstring& name) const override;
    void getAttributesBegin(XmlAttributes::const_iterator& out) const override { out = m_attributes.begin(); }
    size_t getNamedCount() const override { return m_children.size(); }
    size_t countNamed(const std::string& name) const override { return m_children.count(name); }
    const XmlAttributes& getAttributes() const override { return m_attributes; }
    size_t getAttributeCount() const override { return m_attributes.size(); }
    size_t getChildCount() const override { return m_children.size(); }
    void dump() const override;

    // Editing
    /** Sets or replaces an attribute. */
    void setAttribute(const std::wstring& name, const std::wstring& value);
    /** A new empty child after the existing children of that name. */
    cXML* addChild(const std::string& name);
    /** Deletes every child; attributes and text stay. */
    void clear();
    /** Replaces the text. */
    void setText(const std::wstring& text) { m_text = text; }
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
    const std::string& lastError() const { return m_error; }

private:
    friend class cXmlParser;
    friend class cXmlBinaryReader;

    bool loadBuffer(const char* data, size_t length);
    void removeChildren(const std::string& name);

    XmlAttributes m_attributes;
    XmlChildren m_children;
    std::wstring m_text;
    bool m_copied = false;
    std::string m_error;
};

} // namespace Engine
