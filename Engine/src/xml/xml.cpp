#include "xmldocument.h"

#include "textconv.h"
#include "trace.h"

namespace Engine {

namespace {

const std::wstring& emptyWString()
{
    static const std::wstring empty;
    return empty;
}

} // namespace

cXML::cXML() = default;

cXML::~cXML()
{
    for (auto& child : m_children)
        delete child.second;
}

void cXML::getChildrenWhere(const std::string& name, const XmlAttributes& filter, XmlNodeList& out) const
{
    auto range = m_children.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) {
        const XmlAttributes& attributes = it->second->getAttributes();
        bool match = true;
        for (const auto& pair : filter) {
            auto found = attributes.find(pair.first);
            if (found == attributes.end() || found->second != pair.second) {
                match = false;
                break;
            }
        }
        if (match)
            out.push_back(it->second);
    }
}

size_t cXML::getChildren(const std::string& name, XmlNodeList& out) const
{
    size_t count = 0;
    auto range = m_children.equal_range(name);
    for (auto it = range.first; it != range.second; ++it, ++count)
        out.push_back(it->second);
    return count;
}

bool cXML::getChild(const std::string& name, iXML*& out) const
{
    auto it = m_children.find(name);
    if (it == m_children.end())
        return false;
    out = it->second;
    return true;
}

bool cXML::getChildAt(size_t index, iXML*& out, std::string* name) const
{
    if (index >= m_children.size())
        return false;
    auto it = m_children.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(index));
    out = it->second;
    if (name != nullptr)
        *name = it->first;
    return true;
}

#define BRAX_XML_GETTER(method, type, conversion)                      \
    bool cXML::method(const std::string& name, type& out) const       \
    {                                                                  \
        iXML* child = nullptr;                                         \
        if (!getChild(name, child))                                    \
            return false;                                              \
        out = child->conversion();                                     \
        return true;                                                   \
    }

BRAX_XML_GETTER(getBool, bool, valueBool)
BRAX_XML_GETTER(getColor, Engine::cColor, valueColor)
BRAX_XML_GETTER(getVector2, cVector2, valueVector2)
BRAX_XML_GETTER(getLongLong, int64_t, valueLongLong)
BRAX_XML_GETTER(getDouble, double, valueDouble)
BRAX_XML_GETTER(getFloat, float, valueFloat)
BRAX_XML_GETTER(getULong, uint32_t, valueULong)
BRAX_XML_GETTER(getLong, int32_t, valueLong)
BRAX_XML_GETTER(getInt, int, valueInt)
BRAX_XML_GETTER(getWString, std::wstring, valueWString)
BRAX_XML_GETTER(getString, std::string, valueString)

#undef BRAX_XML_GETTER

size_t cXML::findAll(const std::string& name, XmlNodeList& out) const
{
    getChildren(name, out);
    for (const auto& child : m_children)
        child.second->findAll(name, out);
    return out.size();
}

const XmlAttributes::value_type* cXML::getAttributeAt(size_t index) const
{
    if (index >= m_attributes.size())
        return nullptr;
    auto it = m_attributes.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(index));
    return &*it;
}

const std::wstring& cXML::getAttribute(const wchar_t* name) const
{
    if (name == nullptr)
        return emptyWString();
    return getAttribute(std::wstring(name));
}

const std::wstring& cXML::getAttribute(const std::wstring& name) const
{
    auto it = m_attributes.find(name);
    return it == m_attributes.end() ? emptyWString() : it->second;
}

void cXML::dump() const
{
    trace("Total tags=%d  attributes=%d", static_cast<int>(m_children.size()),
          static_cast<int>(m_attributes.size()));
    for (const auto& attribute : m_attributes)
        trace("%s = '%s'", toString(attribute.first).c_str(), toString(attribute.second).c_str());
    trace("- End of xml dump -------------");
}

void cXML::setAttribute(const std::wstring& name, const std::wstring& value)
{
    m_attributes[name] = value;
}

cXML* cXML::addChild(const std::string& name)
{
    auto* child = new cXML();
    m_children.emplace(name, child);
    return child;
}

void cXML::clear()
{
    for (auto& child : m_children)
        delete child.second;
    m_children.clear();
}

void cXML::removeChildren(const std::string& name)
{
    auto range = m_children.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
        delete it->second;
    m_children.erase(range.first, range.second);
}

namespace {

// Builds the copies before anything of the target is dropped, so that a
// source lying inside the target stays valid while it is read.
void deepCopyInto(const iXML& source, XmlAttributes& attributes, XmlChildren& children)
{
    attributes = source.getAttributes();
    XmlChildren::const_iterator it;
    source.getNamedBegin(it);
    for (size_t i = 0, n = source.getNamedCount(); i < n; ++i, ++it) {
        auto* node = new cXML();
        node->copyFrom(*it->second);
        children.emplace_hint(children.end(), it->first, node);
    }
}

} // namespace

cXML* cXML::copyFrom(const iXML& source)
{
    if (&source == static_cast<const iXML*>(this))
        return this;
    XmlAttributes attributes;
    XmlChildren children;
    deepCopyInto(source, attributes, children);
    clear();
    m_attributes.swap(attributes);
    m_children.swap(children);
    m_copied = true;
    return this;
}

} // namespace Engine
