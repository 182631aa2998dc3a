#pragma once

// The particle kit's own file layer. It shares the name `Engine` with the game
// engine but not its classes: these begin with a capital C.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "Base.h"
#include "pfxparticles/PfxInterfaces.h"

namespace Engine {

/** The file layer's error: a message. */
class CException {
public:
    explicit CException(const char* format, ...) __attribute__((format(printf, 2, 3)));
    const char* GetMessage() const { return m_Message.c_str(); }

private:
    std::string m_Message;
};

/** Abstract byte file. Seek origins: 0 start, 1 current, 2 end. */
class CAbstractFile {
public:
    virtual ~CAbstractFile() = default;
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    virtual int32_t Write(const void* buffer, int32_t count) = 0;
    virtual int32_t Seek(int32_t offset, int32_t origin) = 0;
    virtual int32_t Tell() = 0;
    /** Seeks to the end and back. */
    virtual int32_t GetSize();
    virtual void Skip(int32_t count) { Seek(count, 1); }
};

/** Bytes in memory, owned or borrowed. */
class CMemoryFile : public CAbstractFile {
public:
    /** Growable and owning, capacity the power of two from 16 up that holds the hint. */
    explicit CMemoryFile(int32_t capacityHint);
    /** Reads n bytes of source into an owned, fixed block. */
    CMemoryFile(CAbstractFile& source, int32_t n);
    /** Wraps caller-owned bytes; neither growable nor owning. */
    CMemoryFile(const void* data, int32_t size);
    CMemoryFile();
    ~CMemoryFile() override;

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int32_t Seek(int32_t offset, int32_t origin) override;
    int32_t Tell() override { return m_nPosition; }
    int32_t GetSize() override { return m_nSize; }

    int32_t GetCapacity() const { return m_nCapacity; }
    const uint8_t* GetData() const { return m_pData; }

    CMemoryFile(const CMemoryFile&) = delete;
    CMemoryFile& operator=(const CMemoryFile&) = delete;

private:
    int32_t m_nSize = 0;
    int32_t m_nCapacity = 0;
    int32_t m_nPosition = 0;
    uint8_t* m_pData = nullptr;
    bool m_bGrowable = true;
    bool m_bOwnsData = true;
};

/** Over a C stdio stream, which it does not close. */
class CStdioFile : public CAbstractFile {
public:
    explicit CStdioFile(std::FILE* stream) : m_pStream(stream) {}
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int32_t Seek(int32_t offset, int32_t origin) override;
    int32_t Tell() override;

private:
    std::FILE* m_pStream;
};

/** A window of another file (not owned): size bytes from offset; -1 takes the rest. */
class CInFile : public CAbstractFile {
public:
    CInFile(CAbstractFile& source, int32_t offset, int32_t size);
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int32_t Seek(int32_t offset, int32_t origin) override;
    int32_t Tell() override;
    int32_t GetSize() override { return m_nSize; }

private:
    int32_t clamp(int32_t count) const;

    int32_t m_nStart;
    int32_t m_nSize;
    CAbstractFile& m_Source;
    int32_t m_nPosition;
};

/** A read-only file opened by name through the file manager. */
class CFile : public CAbstractFile {
public:
    CFile() = default;
    ~CFile() override { Close(); }

    /** Opens through the file manager; logs and returns false on failure. */
    bool Open(const char* name);
    /** Like Open, but throws CException on failure. */
    void OpenOrThrow(const char* name);
    void Close();
    /** Attaches an opened source; the file owns it. */
    void Attach(std::unique_ptr<CAbstractFile> source, const char* name);
    bool IsOpen() const { return m_pWindow != nullptr; }

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void*, int32_t) override { return 0; }
    int32_t Seek(int32_t offset, int32_t origin) override;
    int32_t Tell() override;
    int32_t GetSize() override;
    void Skip(int32_t count) override { Seek(count, 1); }

    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

private:
    std::unique_ptr<CAbstractFile> m_pSource; // the resolved byte source
    std::unique_ptr<CInFile> m_pWindow;
    std::string m_Name;
};

/**
 * Opens named files for the kit. Names are resolved only through the byte-source
 * resolver the game sets (PfxParticles::SetPfxFileResolver); nothing is opened
 * from the working directory.
 */
class CFileManager {
public:
    static CFileManager& Instance();

    /** Resolves name (backslashes become slashes, the base path is prefixed) and attaches it to file. */
    bool Open(CFile& file, const char* name);
    void SetPath(const char* path) { m_BasePath = path ? path : ""; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }

private:
    bool m_bEnabled = true;
    std::string m_BasePath;
};

/** Reads (or writes) typed values through a file; every short transfer throws CException. */
class CArchive {
public:
    CArchive(CAbstractFile& file, bool storing);

    void Read(void* buffer, int32_t n);
    uint32_t ReadU32();
    int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
    float ReadF32();
    uint8_t ReadU8();
    uint16_t ReadU16();
    bool ReadBool() { return ReadU8() != 0; }
    bool ReadFlag() { return ReadU32() != 0; }
    void ReadString(PfxParticles::CPfxString& text);

    void Write(const void* buffer, int32_t n);
    void WriteU32(uint32_t value);
    void WriteF32(float value);
    void WriteString(const PfxParticles::CPfxString& text);

    /** Throws the short-read error unless count elements of elementSize bytes can still be read. */
    void CheckAvailable(uint64_t count, uint64_t elementSize);
    /** Bytes left when the file's size is known, else a very large number. */
    int64_t Remaining();

    bool IsStoring() const { return m_bStoring; }

private:
    CAbstractFile& m_File;
    bool m_bStoring;
    int64_t m_nEnd; // file size at construction, -1 when unknown
};

} // namespace Engine

namespace PfxParticles {

/** The file layer over the game's byte source. */
class CPfxFileIO : public Engine::CAbstractFile {
public:
    explicit CPfxFileIO(IPfxFileIO* io) : m_pIO(io) {}
    int32_t Read(void* buffer, int32_t count) override { return m_pIO->Read(buffer, count); }
    int32_t Write(const void* buffer, int32_t count) override { return m_pIO->Write(buffer, count); }
    int32_t Seek(int32_t offset, int32_t origin) override { return m_pIO->Seek(offset, origin); }
    int32_t Tell() override { return m_pIO->Tell(); }

private:
    IPfxFileIO* m_pIO;
};

} // namespace PfxParticles
