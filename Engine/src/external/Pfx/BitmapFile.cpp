/*
 * Decodes effect images into 32-bit pixel blocks. CBitmapFile::Decode reads the whole source into
 * a CMemoryFile, tries TgaHeaderCheck on it, and on success passes it to TgaDecode. TgaDecode
 * copies the remaining bytes into a bounds-checked reader and decodes raw, run-length, grey or
 * colour-mapped pixels. Any other format goes to the engine decoder that GetPfxImageDecoder
 * returns. Results land in a CDecodedImage, which owns its new[] pixel block until Release hands
 * it over; FreeBitmap deletes device bitmaps together with such blocks.
 */
#include "BitmapFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "FileManager.h"
#include "pfxparticles/PfxInterfaces.h"

namespace PfxParticles {

void FreeBitmap(PfxGraphics::CBitmap*& bitmap, const void* ownBytes)
{
    if (!bitmap)
        return;
    // Only pixel-format bitmaps carry a decoded block, and a block equal to ownBytes belongs to
    // the image file, so neither case is deleted here.
    if (bitmap->m_nFormat == PfxGraphics::kBitmapPixels && bitmap->m_pData != ownBytes)
        delete[] static_cast<uint32_t*>(bitmap->m_pData);
    delete bitmap;
    // The caller's pointer is cleared, so a second call with the same pointer returns at the null
    // check.
    bitmap = nullptr;
}

// ---------------------------------------------------------------- memory source

namespace CBitmapIO {

CMemoryFile::CMemoryFile(const void* data, int32_t size)
    : m_nSize(size < 0 ? 0 : size), m_pData(static_cast<uint8_t*>(const_cast<void*>(data)))
{
}

CMemoryFile::~CMemoryFile()
{
    // Owned bytes come from malloc/realloc in Write, so free matches them; borrowed bytes are left
    // alone.
    if (m_bOwnsData)
        std::free(m_pData);
}

int32_t CMemoryFile::Read(void* buffer, int32_t count)
{
    if (count <= 0 || m_nPosition >= m_nSize)
        return 0;
    // Clamps to the bytes left: with size 10, position 7 and count 5, three bytes are copied.
    const int32_t n = std::min(count, m_nSize - m_nPosition);
    std::memcpy(buffer, m_pData + m_nPosition, static_cast<size_t>(n));
    m_nPosition += n;
    return n;
}

int32_t CMemoryFile::Write(const void* buffer, int32_t count)
{
    if (count <= 0)
        return 0;
    // The end is computed in 64 bits so that position plus count cannot wrap past INT32_MAX
    // unnoticed.
    const int64_t end = static_cast<int64_t>(m_nPosition) + count;
    if (end > INT32_MAX)
        return 0;
    if (!m_bOwnsData && m_pData) {
        // Borrowed bytes are never written; take a private copy first.
        auto* copy = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(std::max(m_nSize, 1))));
        if (!copy)
            return 0;
        std::memcpy(copy, m_pData, static_cast<size_t>(m_nSize));
        m_pData = copy;
        m_nCapacity = m_nSize;
    }
    m_bOwnsData = true;
    if (end > m_nCapacity) {
        // Capacity starts at 128 and doubles: from an empty file, writing 300 bytes grows it 128,
        // 256, 512.
        int64_t capacity = m_nCapacity == 0 ? 128 : m_nCapacity;
        while (capacity < end)
            capacity *= 2;
        auto* grown = static_cast<uint8_t*>(std::realloc(m_pData, static_cast<size_t>(capacity)));
        if (!grown)
            return 0;
        m_pData = grown;
        m_nCapacity = static_cast<int32_t>(std::min<int64_t>(capacity, INT32_MAX));
    }
    std::memcpy(m_pData + m_nPosition, buffer, static_cast<size_t>(count));
    m_nPosition += count;
    // Writing inside existing data leaves the size unchanged; writing past the end extends it to
    // the new position.
    m_nSize = std::max(m_nSize, m_nPosition);
    return count;
}

int32_t CMemoryFile::Seek(int32_t offset, int32_t origin)
{
    // Any origin other than 0 or 1 jumps to the end and ignores the offset. Negative results clamp
    // to 0, but positions past the size are kept, and Read then returns 0.
    if (origin == 0)
        m_nPosition = offset;
    else if (origin == 1)
        m_nPosition += offset;
    else
        m_nPosition = m_nSize;
    if (m_nPosition < 0)
        m_nPosition = 0;
    return m_nPosition;
}

} // namespace CBitmapIO

// ---------------------------------------------------------------- decoded image

void CDecodedImage::Free()
{
    delete[] m_pPixels;
    m_pPixels = nullptr;
    m_nWidth = m_nHeight = 0;
}

uint32_t* CDecodedImage::Release()
{
    // Unlike Free, this never deletes the block; the caller takes ownership of the returned
    // pointer.
    uint32_t* pixels = m_pPixels;
    m_pPixels = nullptr;
    m_nWidth = m_nHeight = 0;
    return pixels;
}

// ---------------------------------------------------------------- TGA

namespace {

constexpr int32_t kTgaHeaderBytes = 18;
constexpr uint32_t kMaxColorMapEntries = 256;

uint16_t le16(const uint8_t* p)
{
    // TGA fields are little-endian: bytes 0x34, 0x12 give 0x1234.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

/** Bounds-checked reader over the bytes after the header. */
class CTgaBytes {
public:
    explicit CTgaBytes(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)) {}
    bool take(size_t n, const uint8_t*& out)
    {
        // Written as remaining bytes versus n, so a huge n cannot overflow the position
        // arithmetic.
        if (m_Bytes.size() - m_nPos < n)
            return false;
        out = m_Bytes.data() + m_nPos;
        m_nPos += n;
        return true;
    }
    size_t left() const { return m_Bytes.size() - m_nPos; }

private:
    std::vector<uint8_t> m_Bytes;
    size_t m_nPos = 0;
};

/** One pixel's bytes as a 32-bit word whose memory order is blue, green, red, alpha. */
uint32_t packBgra(uint8_t b, uint8_t g, uint8_t r, uint8_t a)
{
    const uint8_t bytes[4] = {b, g, r, a};
    uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

// Reads 5-bit channels, blue lowest, each shifted up 3 bits: a channel of 0x1F becomes 248. The
// top bit is ignored and the caller's alpha is used.
uint32_t from16(const uint8_t* p, uint8_t alpha)
{
    const uint16_t v = le16(p);
    return packBgra(static_cast<uint8_t>((v & 0x1F) << 3), static_cast<uint8_t>(((v >> 5) & 0x1F) << 3),
                    static_cast<uint8_t>(((v >> 10) & 0x1F) << 3), alpha);
}

bool readColorMap(CTgaBytes& in, const CTgaHeader& h, uint8_t alpha, std::vector<uint32_t>& map)
{
    // An 8-bit index can address at most 256 entries, so a longer map is refused rather than read.
    if (h.m_nColorMapLength > kMaxColorMapEntries)
        return false;
    const uint32_t bits = h.m_nColorMapBits;
    if (bits != 15 && bits != 16 && bits != 24 && bits != 32)
        return false;
    // 15-bit entries are stored in two bytes like 16-bit ones. Only 32-bit entries bring their own
    // alpha; the others take the caller's.
    const size_t entryBytes = bits == 15 ? 2 : bits / 8;
    map.resize(h.m_nColorMapLength);
    for (uint32_t& entry : map) {
        const uint8_t* p;
        if (!in.take(entryBytes, p))
            return false;
        if (entryBytes == 2)
            entry = from16(p, alpha);
        else if (entryBytes == 3)
            entry = packBgra(p[0], p[1], p[2], alpha);
        else
            entry = packBgra(p[0], p[1], p[2], p[3]);
    }
    return true;
}

} // namespace

bool TgaHeaderCheck(CBitmapIO::CFile& source, CTgaHeader& header)
{
    const int32_t start = source.Tell();
    uint8_t raw[kTgaHeaderBytes];
    const int32_t got = source.Read(raw, kTgaHeaderBytes);
    // On a short read the position is not restored, unlike the rejection further down.
    if (got != kTgaHeaderBytes)
        return false; // a short header leaves the position where the read stopped
    header.m_nIdLength = raw[0];
    header.m_nColorMapType = raw[1];
    header.m_nImageType = raw[2];
    header.m_nColorMapFirst = le16(raw + 3);
    header.m_nColorMapLength = le16(raw + 5);
    header.m_nColorMapBits = raw[7];
    header.m_nOriginX = static_cast<int16_t>(le16(raw + 8));
    header.m_nOriginY = static_cast<int16_t>(le16(raw + 10));
    // Width and height are signed, so stored values above 32767 read as negative and fail the size
    // check.
    header.m_nWidth = static_cast<int16_t>(le16(raw + 12));
    header.m_nHeight = static_cast<int16_t>(le16(raw + 14));
    header.m_nPixelBits = raw[16];
    header.m_nDescriptor = raw[17];
    const uint8_t bits = header.m_nPixelBits;
    const bool depthOk = bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (depthOk && header.m_nWidth >= 1 && header.m_nHeight >= 1)
        return true;
    // Rejection restores the position so that another reader can try the same bytes.
    source.Seek(start, 0);
    return false;
}

namespace {

bool decodePixels(CDecodedImage& image, const CTgaHeader& h, CTgaBytes& in, uint8_t alpha)
{
    // The header check allows only 8, 16, 24 or 32 bits, so bpp is 1 to 4.
    const uint32_t bpp = h.m_nPixelBits / 8u;
    const bool rle = (h.m_nImageType & 8u) != 0;
    const uint32_t baseType = h.m_nImageType & ~8u;
    const uint32_t width = static_cast<uint32_t>(h.m_nWidth), height = static_cast<uint32_t>(h.m_nHeight);
    const uint64_t pixels = static_cast<uint64_t>(width) * height;

    const uint8_t* skipped;
    if (!in.take(h.m_nIdLength, skipped))
        return false;
    std::vector<uint32_t> map;
    // 8-bit data is grey only for base type 3; every other 8-bit image must carry a usable colour
    // map.
    const bool grey = bpp == 1 && baseType == 3;
    if (bpp == 1 && !grey && !readColorMap(in, h, alpha, map))
        return false;

    // The bytes left must be able to hold the image before anything is allocated:
    // raw data needs bpp bytes a pixel, a run packet covers at most 128 pixels.
    const uint64_t left = in.left();
    // Example for run-length data at 3 bytes a pixel with 10 bytes left: 10 / 4 = 2 packets, so at
    // most 256 pixels are reachable.
    const uint64_t reachable = rle ? left / (1 + bpp) * 128 : left / bpp;
    if (pixels > reachable)
        return false;

    // Any previous pixels are freed before the new block is allocated. If decoding fails later,
    // the partly filled block stays in the image until TgaDecode frees it.
    image.Free();
    image.m_pPixels = new uint32_t[pixels];
    image.m_nWidth = static_cast<int32_t>(width);
    image.m_nHeight = static_cast<int32_t>(height);

    const bool rightToLeft = (h.m_nDescriptor & 0x10u) != 0;
    const bool topFirst = (h.m_nDescriptor & 0x20u) != 0;
    uint32_t packetLeft = 0;
    bool runPacket = false;
    const uint8_t* p = nullptr;
    for (uint32_t row = 0; row < height; ++row) {
        // Bit 0x20 marks files stored top row first. Otherwise rows are written bottom-up, so the
        // output is always top first.
        const uint32_t y = topFirst ? row : height - 1 - row;
        uint32_t* line = image.m_pPixels + static_cast<size_t>(y) * width;
        for (uint32_t column = 0; column < width; ++column) {
            // A packet count carries over from one row to the next, so a run may span row ends.
            if (rle && packetLeft == 0) {
                const uint8_t* header;
                if (!in.take(1, header))
                    return false;
                runPacket = *header >= 0x80;
                // Headers of 0x80 and above start runs of header - 0x7F pixels (0x80 gives 1, 0xFF
                // gives 128) with a single value read here. Lower headers start header + 1 literal
                // pixels, each read below.
                packetLeft = runPacket ? *header - 0x7Fu : *header + 1u;
                if (runPacket && !in.take(bpp, p))
                    return false;
            }
            if (!rle || !runPacket) {
                if (!in.take(bpp, p))
                    return false;
            }
            if (rle)
                --packetLeft;
            uint32_t value;
            switch (bpp) {
            case 1:
                if (grey) {
                    // Grey pixels take the same byte for all three channels, and alpha is that
                    // byte ORed with the caller's alpha.
                    value = packBgra(p[0], p[0], p[0], static_cast<uint8_t>(p[0] | alpha));
                } else {
                    // An index beyond the map that was read fails the whole decode rather than
                    // reading outside it.
                    if (p[0] >= map.size())
                        return false;
                    value = map[p[0]];
                }
                break;
            case 2:
                value = from16(p, alpha);
                break;
            case 3:
                value = packBgra(p[0], p[1], p[2], alpha);
                break;
            default:
                value = packBgra(p[0], p[1], p[2], p[3]);
                break;
            }
            // Bit 0x10 marks right-to-left storage; columns are mirrored so the output runs left
            // to right.
            line[rightToLeft ? width - 1 - column : column] = value;
        }
    }
    return true;
}

} // namespace

bool TgaDecode(CDecodedImage& image, const CTgaHeader& header, CBitmapIO::CFile& source, uint8_t alpha)
{
    const int32_t position = source.Tell();
    const int32_t size = source.GetSize();
    // Everything from the current position, just after the header, to the end is copied. A
    // position at or past the size gives an empty buffer, and decodePixels then fails on its first
    // checks.
    std::vector<uint8_t> rest(size > position ? static_cast<size_t>(size - position) : 0);
    if (!rest.empty() && source.Read(rest.data(), static_cast<int32_t>(rest.size())) !=
                             static_cast<int32_t>(rest.size())) {
        image.Free();
        return false;
    }
    CTgaBytes in(std::move(rest));
    if (!decodePixels(image, header, in, alpha)) {
        image.Free();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- adapter and entry point

int32_t CBitmapFile::Read(void* buffer, int32_t count)
{
    return m_File.Read(buffer, count);
}

int32_t CBitmapFile::GetSize()
{
    return m_File.GetSize();
}

int32_t CBitmapFile::Seek(int32_t offset, int32_t origin)
{
    return m_File.Seek(offset, origin);
}

int32_t CBitmapFile::Tell()
{
    return m_File.Tell();
}

// The two trailing parameters are not used.
bool CBitmapFile::Decode(CDecodedImage& image, CBitmapIO::CFile& source, uint8_t alpha, uint32_t, uint32_t)
{
    const int32_t size = source.GetSize();
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    if (!bytes.empty() && source.Read(bytes.data(), size) != size)
        throw CPfxException("Error to read effect image file");

    CBitmapIO::CMemoryFile memory(bytes.data(), static_cast<int32_t>(bytes.size()));
    CTgaHeader header;
    // TGA is checked first. If the check rejects the bytes it restores the position, and the
    // engine decoder still receives the full buffer.
    if (TgaHeaderCheck(memory, header))
        return TgaDecode(image, header, memory, alpha);

    const PfxImageDecoder decoder = GetPfxImageDecoder();
    if (!decoder)
        return false;
    int32_t width = 0, height = 0;
    uint32_t* pixels = nullptr;
    const bool ok = decoder(bytes.data(), static_cast<uint32_t>(bytes.size()), &width, &height, &pixels);
    if (!ok || !pixels || width <= 0 || height <= 0) {
        // The decoder's block is released with delete[] even on failure, so the decoder must hand
        // out new[] memory.
        delete[] pixels;
        return false;
    }
    // The image is replaced only once the decoder's result has passed every check; on the failure
    // paths of this branch the caller's image stays as it was.
    image.Free();
    image.m_pPixels = pixels;
    image.m_nWidth = width;
    image.m_nHeight = height;
    return true;
}

} // namespace PfxParticles
