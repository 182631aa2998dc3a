#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace PfxParticles {

/** Fixed-size nodes handed out from blocks; freed nodes go back on a free list, memory stays. */
class CPfxNodePool {
public:
    CPfxNodePool(uint32_t nodeSize, int32_t nodesPerBlock);
    ~CPfxNodePool();

    /** A node of the pool's size (contents undefined). */
    void* Alloc();
    /** Returns a node to the free list. */
    void Free(void* node);
    /** Releases every block; nodes handed out become invalid. */
    void FreeAll();

    /** A block of 4 + n * element bytes (pointer-aligned header) linked at the front of chain. */
    static void* AllocBlock(void*& chain, int32_t n, uint32_t elementSize);
    /** Releases every block of a chain. */
    static void FreeBlocks(void*& chain);

    CPfxNodePool(const CPfxNodePool&) = delete;
    CPfxNodePool& operator=(const CPfxNodePool&) = delete;

private:
    uint32_t m_nNodeSize;
    int32_t m_nBlockSize;
    void* m_pBlocks = nullptr;
    void* m_pNodeFree = nullptr;
};

/** Reference-counted 8-bit string; all empty strings share one buffer. */
class CPfxString {
public:
    CPfxString();
    CPfxString(const char* text);
    CPfxString(const CPfxString& other);
    CPfxString& operator=(const CPfxString& other);
    ~CPfxString();

    void Assign(const CPfxString& other);
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /** Copies n characters and terminates them. */
    void SetData(const char* text, int32_t n);

    const char* c_str() const { return m_pBuffer; }
    int32_t GetLength() const;
    bool IsEmpty() const { return GetLength() == 0; }
    /** Whether both use the same buffer (for tests). */
    bool SharesBufferWith(const CPfxString& other) const { return m_pBuffer == other.m_pBuffer; }
    /** Marks this string's buffer as one that must not be shared. */
    void MakeUnshareable();

private:
    struct Header;
    Header* header() const;
    void release();
    void allocate(int32_t capacity);

    char* m_pBuffer;
};

/** The kit's text log. Nothing opens it in this program, so it writes nothing. */
class CPfxLog {
public:
    CPfxLog() = default;
    ~CPfxLog();

    /** Null name disables the log. With closeAfterWrite every flush reopens the file for appending. */
    bool Open(const char* fileName, bool closeAfterWrite);
    void Close();
    void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void WriteLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void PrintLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void BeginSection(const char* name);
    void EndSection();

    CPfxLog(const CPfxLog&) = delete;
    CPfxLog& operator=(const CPfxLog&) = delete;

private:
    void emit(const char* format, va_list args, bool line, bool stamp);
    void flush(bool stamp);
    std::string stamp() const;

    bool m_bCloseAfterWrite = false;
    std::FILE* m_pFile = nullptr;
    std::string m_FileName;
    int32_t m_Ident = 0;
    std::vector<CPfxString> m_Sections;
    bool m_bDisabled = false;
    std::vector<char> m_pLogData; // empty until Open
};

CPfxLog& GetPfxLog();

} // namespace PfxParticles

namespace PfxParticles {

/** Room of one particle node; the particle record must fit (checked where it is defined). */
constexpr uint32_t kParticleNodeBytes = 256;
/** The kit's shared particle pool: 64 nodes per block. */
CPfxNodePool& GetParticlePool();

} // namespace PfxParticles
