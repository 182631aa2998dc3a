/*
 * Builds a bitmaps file in memory and serialises it. addBitmap appends frames and inserts a record
 * in name-hash order, and writeBitmapsFile writes records, frames, size and pixels as
 * little-endian fields.
 */
#include "bitmapswriter.h"

#include <algorithm>
#include <cstring>

namespace PfxWriter {

namespace {

void u32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void f32(std::vector<uint8_t>& out, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    u32(out, bits);
}

} // namespace

uint32_t bitmapNameHash(const std::string& name)
{
    // The early return matches what the loop-free mixing would give for h = 0.
    if (name.empty())
        return 0;
    uint32_t h = 0;
    for (const char c : name) {
        // Each byte is sign-extended first, so a byte 0xE9 adds 0xFFFFFFE9 rather than 0xE9.
        h += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    return h;
}

bool addBitmap(BitmapsFile& file, const std::string& name, const std::vector<BitmapFrame>& frames)
{
    const uint32_t hash = bitmapNameHash(name);
    // lower_bound over the hashes keeps the records in ascending order, and an equal hash is
    // rejected before anything changes.
    const auto at = std::lower_bound(file.records.begin(), file.records.end(), hash,
                                     [](const BitmapRecord& r, uint32_t h) { return r.hash < h; });
    if (at != file.records.end() && at->hash == hash)
        return false;
    // first is the frame count before this append, so frames keep call order while records are
    // sorted: adding "b" with 3 frames and then "a" with 2 gives first 0 and 3, whatever order
    // their hashes put them in.
    file.records.insert(at, BitmapRecord{hash, static_cast<uint32_t>(file.frames.size()), static_cast<uint32_t>(frames.size())});
    file.frames.insert(file.frames.end(), frames.begin(), frames.end());
    return true;
}

std::vector<uint8_t> writeBitmapsFile(const BitmapsFile& file)
{
    std::vector<uint8_t> out;
    u32(out, static_cast<uint32_t>(file.records.size()));
    for (const BitmapRecord& r : file.records) {
        u32(out, r.hash);
        u32(out, r.first);
        u32(out, r.count);
    }
    u32(out, static_cast<uint32_t>(file.frames.size()));
    for (const BitmapFrame& f : file.frames) {
        f32(out, f.left);
        f32(out, f.top);
        f32(out, f.right);
        f32(out, f.bottom);
    }
    u32(out, file.width);
    u32(out, file.height);
    for (const uint32_t p : file.pixels)
        u32(out, p);
    return out;
}

} // namespace PfxWriter
