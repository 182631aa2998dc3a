/*
 * Implements the cXML tree node, whose arrays, strings and child nodes are allocated from a
 * cXmlStore; the default constructor creates and owns one. Children are a flat array of
 * interned-name and node entries kept lazily sorted. Appends land past m_sortedCount, and
 * sortChildren merges them in before any by-name lookup binary-searches a name range. Attributes
 * are a name-sorted array whose entries hold UTF-8 bytes, a wide view or a store string; reading a
 * UTF-8 value converts it to wide in place. getAttributes builds a map on first request, and later
 * puts keep it current. Copying builds all new arrays and nodes before the target switches to
 * them.
 */
#include "xmldocument.h"

#include <algorithm>
#include <cstring>

#include "textconv.h"
#include "trace.h"
#include "xml/xmlstore.h"

namespace Engine {

namespace {

// Returned where a lookup finds nothing, so callers get a lasting reference instead of one to a
// temporary.
const std::wstring& emptyWString()
{
    static const std::wstring empty;
    return empty;
}

// Child order: element names by bytes; names are interned, so equal names
// are usually the same pointer.
bool nameLess(const std::string* a, const std::string* b)
{
    // Equal pointers skip the text compare; distinct pointers with equal text still compare equal,
    // so order stays right if interning yields two copies.
    return a != b && *a < *b;
}

bool entryLess(const XmlChildEntry& a, const XmlChildEntry& b)
{
    return nameLess(a.name, b.name);
}

bool attributeLess(const XmlAttributeEntry& a, const XmlAttributeEntry& b)
{
    return a.nameView() < b.nameView();
}

} // namespace

// m_store points at the owned store; every allocation below goes through m_store.
cXML::cXML() : m_ownStore(std::make_unique<cXmlStore>()), m_store(m_ownStore.get()) {}

// Child nodes are never destroyed one by one: the store releases their memory.
cXML::~cXML() = default;

const std::string& cXML::lastError() const
{
    return m_store->error;
}

// --- children ---------------------------------------------------------------

void cXML::reserveChildren(size_t count)
{
    // Capacity doubles from 4: capacity 4 with count 5 gives 8, while count 20 from capacity 4
    // jumps straight to 20.
    if (count <= m_childCapacity)
        return;
    size_t capacity = m_childCapacity == 0 ? 4 : size_t(m_childCapacity) * 2;
    if (capacity < count)
        capacity = count;
    // The old array stays in the store; entries move by raw byte copy.
    auto* grown = m_store->allocateArray<XmlChildEntry>(capacity);
    if (m_childCount != 0)
        std::memcpy(grown, m_children, m_childCount * sizeof(XmlChildEntry));
    m_children = grown;
    m_childCapacity = static_cast<uint32_t>(capacity);
}

void cXML::sortChildren() const
{
    // Entries before m_sortedCount are already sorted; only the tail added since needs placing.
    if (m_sortedCount == m_childCount)
        return;
    XmlChildEntry* first = m_children;
    XmlChildEntry* middle = m_children + m_sortedCount;
    XmlChildEntry* last = m_children + m_childCount;
    if (m_childCount <= 32) {
        // Small lists (nearly all of them): a stable insertion sort, no buffer.
        for (XmlChildEntry* it = middle; it != last; ++it) {
            const XmlChildEntry entry = *it;
            XmlChildEntry* hole = it;
            // Starts at middle because the head is sorted; since entryLess is strict, an entry
            // moves back only past greater names.
            while (hole != first && entryLess(entry, hole[-1])) {
                *hole = hole[-1];
                --hole;
            }
            *hole = entry;
        }
    } else {
        // Sorting the tail and then merging, both stable, keeps equal names in arrival order, with
        // older entries before newer ones.
        std::stable_sort(middle, last, entryLess);
        std::inplace_merge(first, middle, last, entryLess);
    }
    m_sortedCount = m_childCount;
}

std::pair<const XmlChildEntry*, const XmlChildEntry*> cXML::namedRange(std::string_view name) const
{
    sortChildren();
    const XmlChildEntry* first = m_children;
    const XmlChildEntry* last = m_children + m_childCount;
    // Binary search finds the start; the end is found by walking while names match, so cost grows
    // with the number of matches.
    const auto lower = std::lower_bound(first, last, name,
                                        [](const XmlChildEntry& e, std::string_view n) { return *e.name < n; });
    auto upper = lower;
    while (upper != last && *upper->name == name)
        ++upper;
    return {lower, upper};
}

size_t cXML::countNamed(const std::string& name) const
{
    const auto range = namedRange(name);
    return static_cast<size_t>(range.second - range.first);
}

void cXML::getChildrenWhere(const std::string& name, const XmlAttributes& filter, XmlNodeList& out) const
{
    const auto range = namedRange(name);
    // A child matches only if every filter pair names an attribute it has with exactly that value;
    // an empty filter matches every child of the name.
    for (auto it = range.first; it != range.second; ++it) {
        const auto* child = static_cast<const cXML*>(it->node);
        bool match = true;
        for (const auto& pair : filter) {
            XmlAttributeEntry* found = child->findAttribute(pair.first);
            // valueOf may rewrite a UTF-8 attribute as wide in place even though this method is
            // const.
            if (found == nullptr || child->valueOf(*found) != pair.second) {
                match = false;
                break;
            }
        }
        if (match)
            out.push_back(it->node);
    }
}

size_t cXML::getChildren(const std::string& name, XmlNodeList& out) const
{
    const auto range = namedRange(name);
    for (auto it = range.first; it != range.second; ++it)
        out.push_back(it->node);
    return static_cast<size_t>(range.second - range.first);
}

bool cXML::getChild(const std::string& name, iXML*& out) const
{
    const auto range = namedRange(name);
    if (range.first == range.second)
        return false;
    // With several children of the name, the first in sorted order is returned, which is the
    // earliest added among them.
    out = range.first->node;
    return true;
}

bool cXML::getChildAt(size_t index, iXML*& out, std::string* name) const
{
    // The index is checked before sorting; it addresses name-sorted order, not insertion order.
    if (index >= m_childCount)
        return false;
    sortChildren();
    out = m_children[index].node;
    if (name != nullptr)
        *name = *m_children[index].name;
    return true;
}

// Each generated getter reads the first child of the name and converts its text; when the child is
// absent it returns false and leaves out untouched.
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
BRAX_XML_GETTER(getString, std::string, valueString)

#undef BRAX_XML_GETTER

bool cXML::getWString(const std::string& name, std::wstring& out) const
{
    iXML* child = nullptr;
    if (!getChild(name, child))
        return false;
    // Reads the text view directly rather than the cached wstring.
    out = static_cast<const cXML*>(child)->textView();
    return true;
}

size_t cXML::findAll(const std::string& name, XmlNodeList& out) const
{
    // Direct matches are added first, then each child is searched recursively in sorted order; the
    // result is out.size(), which includes entries out held before the call.
    getChildren(name, out); // sorts the children
    for (uint32_t i = 0; i < m_childCount; ++i)
        m_children[i].node->findAll(name, out);
    return out.size();
}

// --- text -------------------------------------------------------------------

const std::wstring& cXML::valueWString() const
{
    // The first call makes a store copy of the text; setTextView and widenText keep that copy in
    // step afterward.
    if (m_textCache == nullptr)
        m_textCache = m_store->newString(textView());
    return *m_textCache;
}

void cXML::setTextView(std::wstring_view text)
{
    // Clearing the UTF-8 fields marks the text as wide; only the view is kept, so its storage must
    // outlive the node, which is why setText passes a store copy.
    m_utf8Text = nullptr;
    m_utf8Length = 0;
    m_text = text.data();
    m_textLength = text.size();
    if (m_textCache != nullptr)
        m_textCache->assign(text);
}

void cXML::widenText() const
{
    // After this the node holds a wide copy in the store and no UTF-8 text.
    const std::wstring_view wide = m_store->copyUtf8(m_utf8Text, m_utf8Length);
    m_utf8Text = nullptr;
    m_utf8Length = 0;
    m_text = wide.data();
    m_textLength = wide.size();
    if (m_textCache != nullptr)
        m_textCache->assign(wide);
}

void cXML::setText(const std::wstring& text)
{
    setTextView(m_store->copyWide(text));
}

// --- attributes -------------------------------------------------------------

std::wstring_view cXML::valueOf(XmlAttributeEntry& attribute) const
{
    // A UTF-8 entry is converted once and rewritten as wide, so later reads skip decoding; string
    // entries read the store string; the rest return their wide view.
    switch (attribute.kind()) {
    case XmlAttributeEntry::kUtf8: {
        const std::string_view bytes = attribute.utf8View();
        const std::wstring_view wide = m_store->copyUtf8(bytes.data(), bytes.size());
        attribute = XmlAttributeEntry::wide(attribute.nameView(), wide);
        return wide;
    }
    case XmlAttributeEntry::kString:
        return *attribute.string();
    default:
        return attribute.wideView();
    }
}

XmlAttributeEntry* cXML::findAttribute(std::wstring_view name) const
{
    // Sorts first so the binary search is valid; returns null when the name is absent.
    sortAttributes();
    XmlAttributeEntry* first = m_attributes;
    XmlAttributeEntry* last = m_attributes + m_attributeCount;
    auto it = std::lower_bound(first, last, name,
                               [](const XmlAttributeEntry& e, std::wstring_view n) { return e.nameView() < n; });
    return it != last && it->nameView() == name ? it : nullptr;
}

void cXML::putAttribute(std::wstring_view name, std::wstring_view value, bool replace)
{
    // With replace false an existing value is kept as it is.
    if (XmlAttributeEntry* found = findAttribute(name)) {
        if (!replace)
            return;
        // String entries are changed in place so references already returned by getAttribute see
        // the new value.
        if (found->kind() == XmlAttributeEntry::kString)
            found->string()->assign(value);
        else
            *found = XmlAttributeEntry::wide(name, value);
        // A map already built by getAttributes is kept in step with the array.
        if (m_attributeMap != nullptr)
            (*m_attributeMap)[std::wstring(name)] = value;
        return;
    }
    if (m_attributeCount == m_attributeCapacity) {
        const uint32_t capacity = m_attributeCapacity == 0 ? 4 : m_attributeCapacity * 2;
        auto* grown = m_store->allocateArray<XmlAttributeEntry>(capacity);
        if (m_attributeCount != 0)
            std::memcpy(grown, m_attributes, m_attributeCount * sizeof(XmlAttributeEntry));
        m_attributes = grown;
        m_attributeCapacity = capacity;
    }
    XmlAttributeEntry* last = m_attributes + m_attributeCount;
    const XmlAttributeEntry entry = XmlAttributeEntry::wide(name, value);
    // findAttribute above already sorted the array, so inserting at upper_bound keeps it sorted
    // without a full sort.
    XmlAttributeEntry* at = std::upper_bound(m_attributes, last, entry, attributeLess);
    // Shifts the tail one place right; the capacity check above guarantees room for one more.
    std::memmove(at + 1, at, static_cast<size_t>(last - at) * sizeof(XmlAttributeEntry));
    *at = entry;
    ++m_attributeCount;
    if (m_attributeMap != nullptr)
        (*m_attributeMap)[std::wstring(name)] = value;
}

void cXML::sortAttributes() const
{
    if (m_attributesSorted)
        return;
    // From here on the array is sorted and free of repeated names until entries are added unsorted
    // again.
    m_attributesSorted = true;
    XmlAttributeEntry* first = m_attributes;
    XmlAttributeEntry* last = m_attributes + m_attributeCount;
    // Insertion sort for small arrays; it is stable, so the first of repeated names stays in
    // front.
    if (m_attributeCount <= 16) {
        for (XmlAttributeEntry* it = first; it != last; ++it) {
            const XmlAttributeEntry entry = *it;
            XmlAttributeEntry* hole = it;
            while (hole != first && attributeLess(entry, hole[-1])) {
                *hole = hole[-1];
                --hole;
            }
            *hole = entry;
        }
    } else {
        std::stable_sort(first, last, attributeLess);
    }
    // unique keeps the first of each run of equal names and shrinks the count but not the
    // capacity: a=1, b=2, a=3 sorts to a=1, a=3, b=2 and ends as a=1, b=2 with count 2.
    last = std::unique(first, last, [](const XmlAttributeEntry& a, const XmlAttributeEntry& b) {
        return a.nameView() == b.nameView();
    });
    m_attributeCount = static_cast<uint32_t>(last - first);
}

const XmlAttributes& cXML::getAttributes() const
{
    // Built once; hinting at the end is cheap because the entries arrive sorted and unique, and
    // valueOf converts UTF-8 values along the way.
    if (m_attributeMap == nullptr) {
        sortAttributes();
        m_attributeMap = m_store->newMap();
        for (uint32_t i = 0; i < m_attributeCount; ++i)
            m_attributeMap->emplace_hint(m_attributeMap->end(), m_attributes[i].nameView(), valueOf(m_attributes[i]));
    }
    return *m_attributeMap;
}

const XmlAttributes::value_type* cXML::getAttributeAt(size_t index) const
{
    // The map is built from the same sorted, unique array, so index i is the i-th name in that
    // order.
    if (index >= m_attributeCount)
        return nullptr;
    auto it = getAttributes().begin();
    std::advance(it, static_cast<std::ptrdiff_t>(index));
    return &*it;
}

const std::wstring& cXML::getAttribute(const wchar_t* name) const
{
    // A null name gives the shared empty string.
    if (name == nullptr)
        return emptyWString();
    return getAttribute(std::wstring(name));
}

const std::wstring& cXML::getAttribute(const std::wstring& name) const
{
    XmlAttributeEntry* found = findAttribute(name);
    if (found == nullptr)
        return emptyWString();
    // The entry becomes a store string once, so the returned reference stays valid and follows
    // later puts.
    if (found->kind() != XmlAttributeEntry::kString)
        found->setString(m_store->newString(valueOf(*found)));
    return *found->string();
}

void cXML::setAttribute(const std::wstring& name, const std::wstring& value)
{
    // The name is interned and the value copied into the store before putAttribute, which keeps
    // only views.
    putAttribute(m_store->internAttributeName(name), m_store->copyWide(value), true);
}

void cXML::dump() const
{
    trace("Total tags=%d  attributes=%d", static_cast<int>(m_childCount), static_cast<int>(getAttributeCount()));
    for (uint32_t i = 0; i < m_attributeCount; ++i)
        trace("%s = '%s'", toString(std::wstring(m_attributes[i].nameView())).c_str(),
              toString(std::wstring(valueOf(m_attributes[i]))).c_str());
    trace("- End of xml dump -------------");
}

// --- editing ----------------------------------------------------------------

cXML* cXML::addChild(const std::string& name)
{
    // The first sort merges any pending tail and the second places the one new child, leaving the
    // whole list sorted.
    sortChildren();
    cXML* child = appendChild(m_store->internName(name));
    sortChildren();
    return child;
}

void cXML::clear()
{
    // The nodes stay in the store; only the document's end releases them.
    m_childCount = 0;
    // Attributes and text are left as they are.
    m_sortedCount = 0;
}

void cXML::removeChildren(const std::string& name)
{
    // Example: children a, b, b, c with name b give range [1, 3); c moves to slot 1 and the count
    // drops from 4 to 2.
    sortChildren();
    const auto range = namedRange(name);
    auto* first = const_cast<XmlChildEntry*>(range.first);
    const auto* after = range.second;
    const auto* last = m_children + m_childCount;
    std::memmove(first, after, static_cast<size_t>(last - after) * sizeof(XmlChildEntry));
    m_childCount -= static_cast<uint32_t>(after - first);
    m_sortedCount = m_childCount;
}

// Builds every copy before the target changes; the source's nodes are never
// freed while the document lives, so a source inside the target stays valid.
void cXML::copyInto(const cXML& source)
{
    // With a shared store, interned names and stored values can be reused as they are; otherwise
    // every name and value is copied into this store.
    const bool sameStore = source.m_store == m_store;
    source.sortAttributes();
    source.sortChildren();
    auto* attributes = m_store->allocateArray<XmlAttributeEntry>(source.m_attributeCount);
    for (uint32_t i = 0; i < source.m_attributeCount; ++i) {
        XmlAttributeEntry& from = source.m_attributes[i];
        if (sameStore && from.kind() != XmlAttributeEntry::kString) {
            // The store holds the value either way and never changes it: as read, it stays so.
            attributes[i] = from;
            continue;
        }
        // A string handed out may change later; the copy keeps today's value.
        const std::wstring_view name = sameStore ? from.nameView() : m_store->internAttributeName(from.nameView());
        const std::wstring_view value = m_store->copyWide(source.valueOf(from));
        attributes[i] = XmlAttributeEntry::wide(name, value);
    }
    const uint32_t count = source.m_childCount;
    auto* children = m_store->allocateArray<XmlChildEntry>(count);
    for (uint32_t i = 0; i < count; ++i) {
        const XmlChildEntry& from = source.m_children[i];
        cXML* node = m_store->newNode();
        node->copyInto(*static_cast<const cXML*>(from.node));
        // Each copied child is flagged m_copied, as copyFrom flags the target.
        node->m_copied = true;
        children[i] = XmlChildEntry{sameStore ? from.name : m_store->internName(*from.name), node};
    }
    m_attributes = attributes;
    // Capacity equals count, so the next added attribute or child reallocates.
    m_attributeCount = m_attributeCapacity = source.m_attributeCount;
    m_attributesSorted = true;
    m_children = children;
    m_childCount = m_childCapacity = m_sortedCount = count;
    // A map handed out earlier keeps the old attributes; the next request builds a new one.
    m_attributeMap = nullptr;
}

cXML* cXML::copyFrom(const iXML& source)
{
    // Copying a node into itself changes nothing and returns it.
    if (&source == static_cast<const iXML*>(this))
        return this;
    // Every node of a tree is a cXML; a source still being parsed was sorted by the parser.
    copyInto(static_cast<const cXML&>(source));
    m_copied = true;
    return this;
}

} // namespace Engine
