#pragma once
// The memory of one XML document: every child node, name, attribute and text
// lives in one bump arena, so building a tree costs few allocations and
// destroying it frees a handful of blocks instead of walking the nodes.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "xml.h"

namespace Engine {

class cXML;

/** One attribute of a node; name and value live in the document's store. */
struct XmlAttributeEntry {
    const wchar_t* name;
    const wchar_t* value;
    uint32_t nameLength;
    uint32_t valueLength;
    /** The value as a string, made when someone asks for a reference. */
    std::wstring* cache;

    std::wstring_view nameView() const { return {name, nameLength}; }
    std::wstring_view valueView() const { return {value, valueLength}; }
};

class cXmlStore {
public:
    cXmlStore() = default;
    ~cXmlStore();
    cXmlStore(const cXmlStore&) = delete;
    cXmlStore& operator=(const cXmlStore&) = delete;

    /** Raw memory that lives as long as the store. */
    void* allocate(size_t bytes, size_t alignment);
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

} // namespace Engine
