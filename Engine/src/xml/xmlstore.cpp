#include "xml/xmlstore.h"

#include <cstring>
#include <mutex>
#include <new>

#include "xmldocument.h"

namespace Engine {

namespace {

constexpr size_t kLargestBlock = 1024 * 1024;
// Blocks of destroyed documents kept for the next ones: documents come and go
// in bursts (a level's files), and fresh memory costs a page fault per page.
constexpr size_t kPoolLimit = 32 * 1024 * 1024;

class cBlockPool {
public:
    // Never destroyed: a document may die after static destruction began.
    static cBlockPool& instance()
    {
        static auto* pool = new cBlockPool();
        return *pool;
    }

    /**
     * The smallest kept block of at least that size, or a new one: a small
     * request given a big block leaves the big requests to fresh memory,
     * which costs a page fault per page.
     */
    std::pair<void*, size_t> take(size_t size)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            size_t best = m_blocks.size();
            for (size_t i = 0; i < m_blocks.size(); ++i) {
                if (m_blocks[i].second >= size && (best == m_blocks.size() || m_blocks[i].second < m_blocks[best].second))
                    best = i;
            }
            if (best != m_blocks.size()) {
                const auto block = m_blocks[best];
                m_blocks[best] = m_blocks.back();
                m_blocks.pop_back();
                m_bytes -= block.second;
                return block;
            }
        }
        return {::operator new(size), size};
    }

    void give(const std::vector<std::pair<void*, size_t>>& blocks)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& block : blocks) {
            if (block.second <= kLargestBlock && m_bytes + block.second <= kPoolLimit) {
                m_blocks.push_back(block);
                m_bytes += block.second;
            } else {
                ::operator delete(block.first);
            }
        }
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<void*, size_t>> m_blocks;
    size_t m_bytes = 0;
};

} // namespace

cXmlStore::~cXmlStore()
{
    // Child nodes hold no memory of their own: handing back the blocks is enough.
    cBlockPool::instance().give(m_blocks);
}

void* cXmlStore::allocateInNewBlock(size_t bytes, size_t alignment)
{
    size_t size = m_nextBlock;
    if (bytes + alignment > size)
        size = bytes + alignment;
    else if (m_nextBlock < kLargestBlock)
        m_nextBlock *= 2;
    const auto block = cBlockPool::instance().take(size);
    m_blocks.push_back(block);
    m_pos = static_cast<char*>(block.first);
    m_end = m_pos + block.second;
    const auto pos = reinterpret_cast<uintptr_t>(m_pos);
    const uintptr_t aligned = (pos + alignment - 1) & ~(uintptr_t(alignment) - 1);
    m_pos = reinterpret_cast<char*>(aligned + bytes);
    return reinterpret_cast<void*>(aligned);
}

const std::string* cXmlStore::internName(std::string_view name)
{
    auto it = m_names.find(name);
    if (it == m_names.end())
        it = m_names.emplace(name).first;
    return &*it;
}

std::wstring_view cXmlStore::internAttributeName(const char* utf8, size_t length)
{
    const std::string_view key(utf8, length);
    auto it = m_attributeNames.find(key);
    if (it == m_attributeNames.end())
        it = m_attributeNames.emplace(std::string(key), copyUtf8(utf8, length)).first;
    return it->second;
}

std::wstring_view cXmlStore::internAttributeName(std::wstring_view name)
{
    auto it = m_wideNames.find(name);
    if (it == m_wideNames.end())
        it = m_wideNames.insert(copyWide(name)).first;
    return *it;
}

std::wstring_view cXmlStore::copyWide(std::wstring_view text)
{
    if (text.empty())
        return {};
    auto* out = allocateArray<wchar_t>(text.size());
    std::memcpy(out, text.data(), text.size() * sizeof(wchar_t));
    return {out, text.size()};
}

std::wstring_view cXmlStore::concat(std::wstring_view first, std::wstring_view second)
{
    if (first.empty())
        return second;
    if (second.empty())
        return first;
    auto* out = allocateArray<wchar_t>(first.size() + second.size());
    std::memcpy(out, first.data(), first.size() * sizeof(wchar_t));
    std::memcpy(out + first.size(), second.data(), second.size() * sizeof(wchar_t));
    return {out, first.size() + second.size()};
}

std::wstring_view cXmlStore::copyUtf8(const char* text, size_t length)
{
    if (length == 0)
        return {};
    // Never more characters than bytes; the unused tail goes back to the arena.
    auto* out = allocateArray<wchar_t>(length);
    wchar_t* w = out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const auto* end = p + length;
    while (p < end) {
        uint32_t c = *p++;
        if (c >= 0x80) {
            int extra = c >= 0xF0 ? 3 : (c >= 0xE0 ? 2 : 1);
            c &= extra == 3 ? 0x07 : (extra == 2 ? 0x0F : 0x1F);
            for (; extra > 0 && p < end; --extra)
                c = (c << 6) | (*p++ & 0x3F);
        }
        *w++ = static_cast<wchar_t>(c);
    }
    if (m_pos == reinterpret_cast<char*>(out + length))
        m_pos = reinterpret_cast<char*>(w);
    return {out, static_cast<size_t>(w - out)};
}

std::wstring* cXmlStore::newString(std::wstring_view text)
{
    return &m_strings.emplace_back(text);
}

XmlAttributes* cXmlStore::newMap()
{
    return &m_maps.emplace_back();
}

} // namespace Engine
