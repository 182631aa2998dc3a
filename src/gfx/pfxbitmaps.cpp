/*
 * Serves bitmaps-file frames to the particle library. load reads bitmap records (name hash, first
 * frame, frame count) in ascending hash order, then a frame table of unit rectangles, the texture
 * size and the raw 32-bit pixels, and makes one texture from them. Lookups then find a record by
 * binary search on the name's hash. PfxBitmapsFileLoader caches files by name hash with a
 * reference count: loading a cached name raises its count, and releasing deletes the file once the
 * count reaches 0.
 */
#include "gfx/pfxbitmaps.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "filemanager.h"
#include "trace.h"

using PfxParticles::PfxGraphics::CBitmap;
using PfxParticles::PfxGraphics::ITexture;

std::uint32_t bitmapNameHash(const char* name)
{
    std::uint32_t h = 0;
    if (name == nullptr || *name == '\0')
        return 0;
    for (const char* p = name; *p != '\0'; ++p) {
        // Each character is sign-extended before it is added, so bytes above 0x7F add their
        // negative value modulo 2^32. Lookups compare only this hash, so names that hash alike
        // find the same record.
        h += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*p)));
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    return h;
}

namespace {

/** Reads the file front to back, knowing how many bytes are left. */
class cReader {
public:
    // A negative size counts as 0 bytes left. The count assumes reading starts at the file's
    // beginning, which load ensures by seeking to 0 first.
    explicit cReader(Engine::iFile& file) : m_file(file), m_left(static_cast<std::int64_t>(std::max(file.getSize(), 0))) {}

    std::int64_t left() const { return m_left; }
    bool bytes(void* out, std::uint64_t count)
    {
        // A count larger than what is left fails before anything is read, so a bogus count from
        // the file never starts a read.
        if (count > static_cast<std::uint64_t>(m_left))
            return false;
        auto* p = static_cast<std::uint8_t*>(out);
        // Reads in pieces: a 32-bit count reaches at most 2 GB at a time.
        while (count > 0) {
            const auto piece = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, 1u << 30));
            // A short read fails the whole call, and m_left has then been lowered only for the
            // pieces that completed.
            if (m_file.read(p, piece) != static_cast<std::int32_t>(piece))
                return false;
            p += piece;
            count -= piece;
            m_left -= piece;
        }
        return true;
    }
    bool u32(std::uint32_t& out)
    {
        std::uint8_t b[4];
        if (!bytes(b, 4))
            return false;
        out = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 | static_cast<std::uint32_t>(b[2]) << 16 |
              static_cast<std::uint32_t>(b[3]) << 24;
        return true;
    }
    bool f32(float& out)
    {
        std::uint32_t bits = 0;
        if (!u32(bits))
            return false;
        std::memcpy(&out, &bits, 4);
        return true;
    }

private:
    Engine::iFile& m_file;
    std::int64_t m_left;
};

bool inUnitRange(float v) { return std::isfinite(v) && v >= 0.0f && v <= 1.0f; }

} // namespace

PfxBitmapsFile::PfxBitmapsFile(std::string name, PfxParticles::PfxGraphics::IDevice* device) : m_name(std::move(name)), m_device(device) {}

PfxBitmapsFile::~PfxBitmapsFile() = default;

const PfxBitmapsFile::Record* PfxBitmapsFile::findRecord(const char* bitmap) const
{
    const std::uint32_t hash = bitmapNameHash(bitmap);
    // The binary search relies on m_records being strictly ascending by hash, which load checks.
    const auto it = std::lower_bound(m_records.begin(), m_records.end(), hash, [](const Record& r, std::uint32_t h) { return r.hash < h; });
    return it != m_records.end() && it->hash == hash ? &*it : nullptr;
}

std::int32_t PfxBitmapsFile::GetNumFrames(const char* bitmap)
{
    const Record* record = findRecord(bitmap);
    return record != nullptr ? static_cast<std::int32_t>(record->count) : 0;
}

ITexture* PfxBitmapsFile::GetFrame(const char* bitmap, std::int32_t index, std::int32_t* width, std::int32_t* height, float* left,
                                   float* top, float* right, float* bottom)
{
    const Record* record = findRecord(bitmap);
    if (record == nullptr || index < 0 || static_cast<std::uint32_t>(index) >= record->count)
        return nullptr;
    // load checked first + count against the frame table, so every index that passed the test
    // above lands inside m_frames.
    const Frame& f = m_frames[record->first + static_cast<std::uint32_t>(index)];
    *left = f.left;
    *top = f.top;
    *right = f.right;
    *bottom = f.bottom;
    *width = static_cast<std::int32_t>((f.right - f.left) * static_cast<float>(m_width));
    *height = static_cast<std::int32_t>((f.bottom - f.top) * static_cast<float>(m_height));
    // Pixel sizes are the rectangle's share of the texture, truncated: left 0.25 and right 0.5 on
    // a 256-wide texture give 64. The texture is null when there was no device or its creation
    // failed.
    return m_texture.get();
}

bool PfxBitmapsFile::load(Engine::iFile* file, std::string* error)
{
    // State is cleared first, so a failed load leaves no records, frames or texture from an
    // earlier file.
    m_records.clear();
    m_frames.clear();
    m_texture.reset();
    m_width = m_height = 0;
    std::string why;
    auto fail = [&](const char* reason) {
        why = reason;
        return false;
    };
    auto read = [&]() -> bool {
        if (file == nullptr)
            return fail("cannot be opened");
        if (file->seek(0, 0) != 0)
            return fail("cannot be read from its start");
        cReader in(*file);
        std::uint32_t n = 0, m = 0;
        // Each record takes 12 bytes. Checking the count against the bytes left before resizing
        // means a huge count cannot force a huge allocation.
        if (!in.u32(n) || std::uint64_t{n} * 12 > static_cast<std::uint64_t>(in.left()))
            return fail("the bitmap records run past the end of the file");
        m_records.resize(n);
        for (Record& r : m_records)
            if (!in.u32(r.hash) || !in.u32(r.first) || !in.u32(r.count))
                return fail("the bitmap records run past the end of the file");
        // Strict ascending order both allows findRecord's binary search and rules out two records
        // with the same hash.
        for (std::size_t i = 1; i < m_records.size(); ++i)
            if (m_records[i].hash <= m_records[i - 1].hash)
                return fail("the bitmap records are not in ascending hash order");
        if (!in.u32(m) || std::uint64_t{m} * 16 > static_cast<std::uint64_t>(in.left()))
            return fail("the frames run past the end of the file");
        // The sum is taken in 64 bits, so first + count cannot wrap around and slip past the
        // check.
        for (const Record& r : m_records)
            if (std::uint64_t{r.first} + r.count > m)
                return fail("a bitmap names frames outside the frame table");
        m_frames.resize(m);
        for (Frame& f : m_frames) {
            if (!in.f32(f.left) || !in.f32(f.top) || !in.f32(f.right) || !in.f32(f.bottom))
                return fail("the frames run past the end of the file");
            if (!inUnitRange(f.left) || !inUnitRange(f.top) || !inUnitRange(f.right) || !inUnitRange(f.bottom))
                return fail("a frame lies outside the texture (coordinates 0 to 1)");
        }
        if (!in.u32(m_width) || !in.u32(m_height))
            return fail("the texture size is missing");
        if (m_width == 0 || m_height == 0 || m_width > kMaxSide || m_height > kMaxSide)
            return fail("the texture size is not 1 to 8192 pixels a side");
        const std::uint64_t pixelBytes = std::uint64_t{m_width} * m_height * 4;
        // The pixels must fill the rest of the file exactly: a 256 x 128 texture needs 131072
        // bytes.
        if (pixelBytes != static_cast<std::uint64_t>(in.left()))
            return fail(pixelBytes > static_cast<std::uint64_t>(in.left()) ? "the pixels run past the end of the file"
                                                                            : "bytes follow the pixels");
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(m_width) * m_height);
        if (!in.bytes(pixels.data(), pixelBytes))
            return fail("the pixels cannot be read");
        // Pixels are little-endian words; on a big-endian host they would need swapping.
        static_assert(std::endian::native == std::endian::little, "bitmaps-file pixels are read as stored");
        if (m_device != nullptr) {
            CBitmap bitmap(pixels.data(), m_width, m_height, PfxParticles::PfxGraphics::kBitmapPixels);
            ITexture* texture = nullptr;
            // A failed texture creation, or a missing device, still lets the load succeed, only
            // without a texture.
            if (m_device->CreateTexture(&texture, &bitmap, 0) >= 0)
                m_texture.reset(texture);
        }
        return true;
    };
    if (read())
        return true;
    m_records.clear();
    m_frames.clear();
    m_width = m_height = 0;
    Engine::trace("(EE) Bitmaps file '%s': %s.", m_name.c_str(), why.c_str());
    if (error != nullptr)
        *error = why;
    return false;
}

PfxParticles::IPfxBitmapsFile* PfxBitmapsFileLoader::LoadBitmapsFile(const char* fileName, const char*)
{
    // A null name is treated as empty, and the second parameter is not used.
    const std::string name = fileName != nullptr ? fileName : "";
    const std::uint32_t hash = bitmapNameHash(name.c_str());
    if (const auto it = m_files.find(hash); it != m_files.end()) {
        ++it->second->m_refCount;
        return it->second;
    }
    std::unique_ptr<Engine::iFile> file;
    // Without a file manager, or with an empty name, no file is opened and load fails with "cannot
    // be opened". The failed file is still cached and returned, with no records.
    if (Engine::iFileManager* files = Engine::iFileManager::s_instance; files != nullptr && !name.empty()) {
        std::uint32_t access = Engine::kFileRead;
        file.reset(files->open(name, access));
    }
    auto loaded = std::make_unique<PfxBitmapsFile>(name, m_device);
    loaded->load(file.get());
    if (file)
        file->close();
    // From here on the cache holds a raw pointer whose lifetime is governed by m_refCount;
    // ReleaseBitmapsFile deletes it.
    loaded->m_refCount = 1;
    PfxBitmapsFile* shared = loaded.release();
    m_files[hash] = shared;
    return shared;
}

void PfxBitmapsFileLoader::ReleaseBitmapsFile(PfxParticles::IPfxBitmapsFile* file)
{
    auto* own = static_cast<PfxBitmapsFile*>(file);
    // A null file is ignored, and the file is kept while other holders remain.
    if (own == nullptr || --own->m_refCount > 0)
        return;
    const auto it = m_files.find(bitmapNameHash(own->GetName()));
    // The cache entry is erased only if it still points at this file.
    if (it != m_files.end() && it->second == own)
        m_files.erase(it);
    delete own;
}
