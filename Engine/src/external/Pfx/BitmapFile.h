#pragma once

// The kit's image reader: byte sources, the TGA decoder and the hand-over of
// every other format to the engine's decoder.

#include <cstdint>

namespace Engine {
class CAbstractFile;
}

namespace PfxParticles {

namespace PfxGraphics {
class CBitmap;
}

/**
 * Deletes a device bitmap with the pixels decoded for it; bytes it only
 * points at (ownBytes, the image file's own) stay with their owner.
 */
void FreeBitmap(PfxGraphics::CBitmap*& bitmap, const void* ownBytes);

namespace CBitmapIO {

/** A byte source the image reader pulls from. */
class CFile {
public:
    virtual ~CFile() = default;
    /** Returns the bytes read (0 at the end). */
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    /** Returns the bytes written. */
    virtual int32_t Write(const void* buffer, int32_t count) = 0;
    virtual int32_t GetSize() = 0;
    /** Origin 0 start, 1 current, 2 end; returns the new position. */
    virtual int32_t Seek(int32_t offset, int32_t origin) = 0;
    virtual int32_t Tell() = 0;
};

/** Bytes in memory; borrowed, or owned and growable when written. */
class CMemoryFile final : public CFile {
public:
    CMemoryFile() = default;
    /** Wraps caller-owned bytes. */
    CMemoryFile(const void* data, int32_t size);
    ~CMemoryFile() override;

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int32_t GetSize() override { return m_nSize; }
    int32_t Seek(int32_t offset, int32_t origin) override;
    int32_t Tell() override { return m_nPosition; }

    int32_t GetCapacity() const { return m_nCapacity; }
    const uint8_t* GetData() const { return m_pData; }

    CMemoryFile(const CMemoryFile&) = delete;
    CMemoryFile& operator=(const CMemoryFile&) = delete;

private:
    int32_t m_nSize = 0;
    int32_t m_nCapacity = 0;
    int32_t m_nPosition = 0;
    uint8_t* m_pData = nullptr;
    bool m_bOwnsData = false;
};

} // namespace CBitmapIO

/** A decoded image: width x height pixels, rows top first, bytes blue, green, red, alpha. */
struct CDecodedImage {
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    uint32_t* m_pPixels = nullptr; // new uint32_t[]; whoever takes it frees it

    CDecodedImage() = default;
    ~CDecodedImage() { Free(); }
    void Free();
    /** Hands the pixel block over; the image becomes empty. */
    uint32_t* Release();

    CDecodedImage(const CDecodedImage&) = delete;
    CDecodedImage& operator=(const CDecodedImage&) = delete;
};

/** The 18-byte header of a TGA file. */
struct CTgaHeader {
    uint8_t m_nIdLength = 0;
    uint8_t m_nColorMapType = 0;
    uint8_t m_nImageType = 0;
    uint16_t m_nColorMapFirst = 0;
    uint16_t m_nColorMapLength = 0;
    uint8_t m_nColorMapBits = 0;
    int16_t m_nOriginX = 0;
    int16_t m_nOriginY = 0;
    int16_t m_nWidth = 0;
    int16_t m_nHeight = 0;
    uint8_t m_nPixelBits = 0;
    uint8_t m_nDescriptor = 0;
};

/**
 * Reads a TGA header at the source's position. True when it is one (then the
 * source stands after it); otherwise the position goes back where it was.
 */
bool TgaHeaderCheck(CBitmapIO::CFile& source, CTgaHeader& header);

/**
 * Decodes the TGA image whose header was just checked. False (and an empty
 * image) for a cut-short file, an unsupported depth, a colour map it cannot
 * use, or sizes the remaining bytes cannot hold.
 */
bool TgaDecode(CDecodedImage& image, const CTgaHeader& header, CBitmapIO::CFile& source, uint8_t alpha);

/** Adapter over a kit file; read-only. */
class CBitmapFile final : public CBitmapIO::CFile {
public:
    explicit CBitmapFile(Engine::CAbstractFile& file) : m_File(file) {}

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void*, int32_t) override { return 0; }
    int32_t GetSize() override;
    int32_t Seek(int32_t offset, int32_t origin) override;
    int32_t Tell() override;

    /**
     * Reads a whole image: TGA by the kit itself, anything else through the
     * engine's image decoder. False when the image cannot be decoded or no
     * engine decoder is set for a format the kit does not read; a short read
     * of the source throws "Error to read effect image file".
     */
    static bool Decode(CDecodedImage& image, CBitmapIO::CFile& source, uint8_t alpha, uint32_t unused1 = 0,
                       uint32_t unused2 = 0);

    CBitmapFile(const CBitmapFile&) = delete;
    CBitmapFile& operator=(const CBitmapFile&) = delete;

private:
    Engine::CAbstractFile& m_File;
};

} // namespace PfxParticles
