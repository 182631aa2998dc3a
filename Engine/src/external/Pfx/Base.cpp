/*
 * Supplies the particle library's assertion handler, a fixed-size node pool and a
 * reference-counted string. The pool carves nodes out of blocks chained through a header word,
 * keeps free nodes on an intrusive singly linked list, and returns memory only in FreeAll.
 * CPfxString stores a Header (count, length, capacity) just before its characters. It shares
 * buffers by count, treats a negative count as unshareable, and uses one static buffer for every
 * empty string.
 */
#include "Base.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "PfxAssert.h"
#include "trace.h"

namespace PfxParticles {

void PfxAssertFailed(const char* expression, const char* file, int line)
{
    // The trace is written in every build; only debug builds also print and abort, so other builds
    // carry on after a failed assertion.
    Engine::trace("Assertion failed: %s, file %s, line %d", expression, file, line);
#ifndef NDEBUG
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, file, line);
    std::abort();
#endif
}

// ---------------------------------------------------------------- node pool

namespace {
constexpr uint32_t kAlign = alignof(std::max_align_t);
// The header takes a whole alignment unit, so the nodes after it stay maximally aligned.
constexpr uint32_t kBlockHeader = kAlign; // room for the link to the previous block

uint32_t roundUp(uint32_t n)
{
    // For example, with an alignment of 16, a size of 20 rounds up to 32.
    return (n + kAlign - 1) / kAlign * kAlign;
}
} // namespace

CPfxNodePool::CPfxNodePool(uint32_t nodeSize, int32_t nodesPerBlock)
    : m_nNodeSize(roundUp(nodeSize < sizeof(void*) ? sizeof(void*) : nodeSize)), m_nBlockSize(nodesPerBlock)
{
    PFX_ASSERT(nodeSize >= 4 && "nAllocSize >= sizeof(CNode)");
    PFX_ASSERT(nodesPerBlock > 1 && "nBlockSize > 1");
    // Assertions may not stop the program, so the block size is also clamped here.
    if (m_nBlockSize < 2)
        m_nBlockSize = 2;
}

CPfxNodePool::~CPfxNodePool()
{
    FreeAll();
}

void* CPfxNodePool::AllocBlock(void*& chain, int32_t n, uint32_t elementSize)
{
    PFX_ASSERT(n > 0 && elementSize > 0 && "nMax > 0 && cbElement > 0");
    auto* block = static_cast<char*>(::operator new(kBlockHeader + static_cast<size_t>(n) * elementSize));
    *reinterpret_cast<void**>(block) = chain;
    chain = block;
    return block;
}

void CPfxNodePool::FreeBlocks(void*& chain)
{
    while (chain) {
        // The link is read before the block it sits in is freed.
        void* previous = *static_cast<void**>(chain);
        ::operator delete(chain);
        chain = previous;
    }
}

void* CPfxNodePool::Alloc()
{
    if (!m_pNodeFree) {
        char* nodes = static_cast<char*>(AllocBlock(m_pBlocks, m_nBlockSize, m_nNodeSize)) + kBlockHeader;
        // The list is built backwards, so the block's nodes are handed out in address order, node
        // 0 first.
        for (int32_t i = m_nBlockSize - 1; i >= 0; --i) {
            void* node = nodes + static_cast<size_t>(i) * m_nNodeSize;
            *static_cast<void**>(node) = m_pNodeFree;
            m_pNodeFree = node;
        }
    }
    PFX_ASSERT(m_pNodeFree != nullptr);
    void* node = m_pNodeFree;
    // A free node's first word holds the next free node.
    m_pNodeFree = *static_cast<void**>(node);
    return node;
}

void CPfxNodePool::Free(void* node)
{
    if (!node)
        return;
    *static_cast<void**>(node) = m_pNodeFree;
    m_pNodeFree = node;
}

void CPfxNodePool::FreeAll()
{
    // Every block is freed, nodes still in use included; the free list is emptied because its
    // nodes lived in those blocks.
    FreeBlocks(m_pBlocks);
    m_pNodeFree = nullptr;
}

CPfxNodePool& GetParticlePool()
{
    // A function-local static: built on the first call, then one pool for every caller.
    static CPfxNodePool pool(kParticleNodeBytes, 64);
    return pool;
}

// ---------------------------------------------------------------- string

struct CPfxString::Header {
    // A count of 1 or more is the number of sharers; a negative count marks a buffer owned by one
    // string and never shared.
    std::atomic<int32_t> refs;
    int32_t length;
    int32_t capacity;
};

namespace {
// Stands for every empty string; never written, never freed, never asked for a header.
char* emptyText()
{
    static char text[1] = {0};
    return text;
}
} // namespace

CPfxString::Header* CPfxString::header() const
{
    // Valid only for a buffer from allocate; the static empty buffer has no header in front of it.
    return reinterpret_cast<Header*>(m_pBuffer - sizeof(Header));
}

CPfxString::CPfxString() : m_pBuffer(emptyText()) {}

CPfxString::CPfxString(const char* text) : m_pBuffer(emptyText())
{
    if (text && *text)
        SetData(text, static_cast<int32_t>(std::strlen(text)));
}

CPfxString::CPfxString(const CPfxString& other) : m_pBuffer(emptyText())
{
    Assign(other);
}

CPfxString& CPfxString::operator=(const CPfxString& other)
{
    Assign(other);
    return *this;
}

CPfxString::~CPfxString()
{
    release();
}

int32_t CPfxString::GetLength() const
{
    return m_pBuffer == emptyText() ? 0 : header()->length;
}

void CPfxString::allocate(int32_t capacity)
{
    // One more byte for the terminating zero.
    void* raw = ::operator new(sizeof(Header) + static_cast<size_t>(capacity) + 1);
    auto* h = new (raw) Header{};
    h->refs.store(1);
    h->length = 0;
    h->capacity = capacity;
    m_pBuffer = reinterpret_cast<char*>(h + 1);
    m_pBuffer[0] = 0;
}

void CPfxString::release()
{
    if (m_pBuffer == emptyText())
        return;
    Header* h = header();
    // Frees when the count falls below 1. A shared count of 1 falls to 0, and an unshareable -1
    // falls to -2, so both are freed.
    if (h->refs.fetch_sub(1) - 1 < 1) {
        h->~Header();
        ::operator delete(static_cast<void*>(h));
    }
    m_pBuffer = emptyText();
}

void CPfxString::Assign(const CPfxString& other)
{
    // The same buffer covers self-assignment and two empty strings.
    if (m_pBuffer == other.m_pBuffer)
        return;
    const bool mineUnshareable = m_pBuffer != emptyText() && header()->refs.load() < 0;
    // When either side cannot be shared, the characters are copied; an empty source goes to
    // SetData with length 0.
    const bool otherUnshareable = other.m_pBuffer == emptyText() || other.header()->refs.load() < 0;
    if (mineUnshareable || otherUnshareable) {
        SetData(other.m_pBuffer, other.GetLength());
        return;
    }
    release();
    // The source's count goes up and this string then points at the same buffer.
    other.header()->refs.fetch_add(1);
    m_pBuffer = other.m_pBuffer;
}

void CPfxString::SetData(const char* text, int32_t n)
{
    if (n <= 0) {
        // An unshareable buffer keeps its identity; any other becomes the empty string.
        if (m_pBuffer != emptyText() && header()->refs.load() < 0) {
            header()->length = 0;
            m_pBuffer[0] = 0;
        } else {
            release();
        }
        return;
    }
    // Writing in place is allowed only when this string is the sole owner or the buffer is
    // unshareable.
    const bool ownUnshared = m_pBuffer != emptyText() && (header()->refs.load() == 1 || header()->refs.load() < 0);
    if (!ownUnshared || header()->capacity < n) {
        // The unshareable mark is carried over to the new buffer.
        const int32_t refs = m_pBuffer != emptyText() ? header()->refs.load() : 1;
        release();
        allocate(n);
        if (refs < 0)
            header()->refs.store(-1);
    }
    // memmove tolerates text that overlaps this buffer.
    std::memmove(m_pBuffer, text, static_cast<size_t>(n));
    m_pBuffer[n] = 0;
    header()->length = n;
}

void CPfxString::MakeUnshareable()
{
    if (m_pBuffer == emptyText())
        allocate(0);
    else if (header()->refs.load() > 1)
        SetData(std::string(m_pBuffer, static_cast<size_t>(GetLength())).c_str(), GetLength());
    // From now on, Assign copies from and into this buffer instead of sharing it.
    header()->refs.store(-1);
}

void CPfxString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The first call only measures the text, and it works on a copy because args is used again
    // below.
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    // The text is built apart and then assigned. That way, arguments that point into this string's
    // own characters stay intact, and an unshareable buffer is written in place.
    CPfxString temporary;
    temporary.SetData(text.data(), static_cast<int32_t>(text.size()));
    Assign(temporary);
}

} // namespace PfxParticles
