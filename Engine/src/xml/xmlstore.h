#pragma once
// The memory of one XML document: every child node, name, attribute and text
// lives in one bump arena, so building a tree costs few allocations and
// destroying it frees a handful of blocks instead of walking the nodes.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "xml.h"
#include "xmldocument.h"

namespace Engine {

class cXML;

/**
 * One attribute of a node; name and value live in the document's store. A
 * value read from XML text stays as read (UTF-8) until someone asks for it:
 * most values of a document are never asked for. A value handed out by
 * reference becomes a string, which later changes of the value update.
 *
 * The two low bits of the value's address say which of the three it is: the
 * store puts every value on a four-byte boundary. Small entries keep a large
 * document's attributes in fewer cache lines.
 */
struct XmlAttributeEntry {
    enum eKind : uintptr_t { kWide = 0, kUtf8 = 1, kString = 2 };

    const wchar_t* name;
    uintptr_t value;
    uint32_t nameLength;
    /** Units of wide text, or bytes as read; unused for a string. */
    uint32_t valueLength;

    static XmlAttributeEntry wide(std::wstring_view name, std::wstring_view value)
    {
        return {name.data(), value.empty() ? 0 : reinterpret_cast<uintptr_t>(value.data()),
                static_cast<uint32_t>(name.size()), static_cast<uint32_t>(value.size())};
    }
    static XmlAttributeEntry utf8(std::wstring_view name, std::string_view value)
    {
        if (value.empty())
            return wide(name, {});
        return {name.data(), reinterpret_cast<uintptr_t>(value.data()) | kUtf8, static_cast<uint32_t>(name.size()),
                static_cast<uint32_t>(value.size())};
    }

    std::wstring_view nameView() const { return {name, nameLength}; }
    eKind kind() const { return static_cast<eKind>(value & 3); }
    std::string_view utf8View() const { return {reinterpret_cast<const char*>(value & ~uintptr_t(3)), valueLength}; }
    std::wstring_view wideView() const { return {reinterpret_cast<const wchar_t*>(value), valueLength}; }
    std::wstring* string() const { return reinterpret_cast<std::wstring*>(value & ~uintptr_t(3)); }
    void setString(std::wstring* text)
    {
        value = reinterpret_cast<uintptr_t>(text) | kString;
        valueLength = 0;
    }
};

class cXmlStore {
public:
    cXmlStore() = default;
    ~cXmlStore();
    cXmlStore(const cXmlStore&) = delete;
    cXmlStore& operator=(const cXmlStore&) = delete;

    /** Raw memory that lives as long as the store. */
    void* allocate(size_t bytes, size_t alignment)
    {
        // Inline: a document asks for a few pieces per element.
        const auto pos = reinterpret_cast<uintptr_t>(m_pos);
        const uintptr_t aligned = (pos + alignment - 1) & ~(uintptr_t(alignment) - 1);
        if (m_pos != nullptr && aligned + bytes <= reinterpret_cast<uintptr_t>(m_end)) {
            m_pos = reinterpret_cast<char*>(aligned + bytes);
            return reinterpret_cast<void*>(aligned);
        }
        return allocateInNewBlock(bytes, alignment);
    }
    template <class T>
    T* allocateArray(size_t count)
    {
        return static_cast<T*>(allocate(count * sizeof(T), alignof(T)));
    }

    /** A new empty child node; it is never destroyed, only its memory released. */
    cXML* newNode();

    /** The one copy of an element name in this document. */
    const std::string* internName(std::string_view name);
    /** The one copy of an attribute name, from its UTF-8 form. */
    std::wstring_view internAttributeName(const char* utf8, size_t length);
    /** The one copy of an attribute name. */
    std::wstring_view internAttributeName(std::wstring_view name);

    std::wstring_view copyWide(std::wstring_view text);
    /** The bytes copied into the store. */
    std::string_view copyBytes(const char* bytes, size_t length)
    {
        if (length == 0)
            return {};
        auto* out = static_cast<char*>(allocate(length, 1));
        std::memcpy(out, bytes, length);
        return {out, length};
    }
    /** A NUL-terminated string's bytes copied into the store, without the NUL. */
    std::string_view copyCString(const char* text)
    {
        // Inline, one pass: values are short, and measuring them first costs as much as copying.
        // On a four-byte boundary: attribute entries keep their kind in the low bits.
        char* const start = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(m_pos) + 3) & ~uintptr_t(3));
        char* const end = m_end; // the stores below could alias the member
        char* out = start;
        for (const char* in = text; out < end; ++in, ++out) {
            const char c = *in;
            if (c == '\0') {
                m_pos = out;
                return {start, static_cast<size_t>(out - start)};
            }
            *out = c;
        }
        const size_t length = std::strlen(text);
        auto* bytes = static_cast<char*>(allocate(length, 4));
        std::memcpy(bytes, text, length);
        return {bytes, length};
    }
    /** Well-formed UTF-8 (as expat hands it out) converted to wide text. */
    std::wstring_view copyUtf8(const char* text, size_t length);
    /** Two pieces joined. */
    std::wstring_view concat(std::wstring_view first, std::wstring_view second);

    /** Strings and maps handed out by reference; they live as long as the store. */
    std::wstring* newString(std::wstring_view text);
    XmlAttributes* newMap();

    std::string error;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    struct WideHash {
        using is_transparent = void;
        size_t operator()(std::wstring_view text) const { return std::hash<std::wstring_view>{}(text); }
    };

    void* allocateInNewBlock(size_t bytes, size_t alignment);

    char* m_pos = nullptr;
    char* m_end = nullptr;
    size_t m_nextBlock = 16 * 1024;
    std::vector<std::pair<void*, size_t>> m_blocks;
    std::unordered_set<std::string, Hash, std::equal_to<>> m_names;
    std::unordered_map<std::string, std::wstring_view, Hash, std::equal_to<>> m_attributeNames;
    std::unordered_set<std::wstring_view, WideHash> m_wideNames;
    std::deque<std::wstring> m_strings;
    std::deque<XmlAttributes> m_maps;
};

// Inline: a document makes these for every element it reads.

inline cXML::cXML(cXmlStore& store) : m_store(&store) {}

inline cXML* cXmlStore::newNode()
{
    void* memory = allocate(sizeof(cXML), alignof(cXML));
    return new (memory) cXML(*this);
}

inline cXML* cXML::appendChild(const std::string* name)
{
    if (m_childCount == m_childCapacity)
        reserveChildren(size_t(m_childCount) + 1);
    cXML* child = m_store->newNode();
    // Sorting waits for the first search: many trees are read whole or not at all.
    m_children[m_childCount++] = XmlChildEntry{name, child};
    return child;
}

inline void cXML::appendUtf8Text(std::string_view text)
{
    if (text.empty())
        return;
    if (m_textLength == 0 && m_utf8Text == nullptr) {
        m_utf8Text = text.data();
        m_utf8Length = static_cast<uint32_t>(text.size());
        return;
    }
    setTextView(m_store->concat(textView(), m_store->copyUtf8(text.data(), text.size())));
}

} // namespace Engine
