#pragma once

// Builds bitmaps files: one atlas texture with named animations, each a run
// of frame rectangles in it, as effect files name them for their shapes.
// Little-endian: u32 record count, records (u32 name hash, u32 first frame,
// u32 frame count) in ascending hash order, u32 frame count, frames (f32
// left, top, right, bottom in 0..1), u32 width, u32 height, then the
// A8R8G8B8 pixels row by row from the top.

#include <cstdint>
#include <string>
#include <vector>

namespace PfxWriter {

struct BitmapRecord {
    uint32_t hash = 0;
    uint32_t first = 0;
    uint32_t count = 0;
};

struct BitmapFrame {
    float left = 0, top = 0, right = 1, bottom = 1;
};

struct BitmapsFile {
    std::vector<BitmapRecord> records; ///< written as they stand
    std::vector<BitmapFrame> frames;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels; ///< packed ARGB, width x height
};

/** One-at-a-time hash of a name over its bytes taken as signed values; "" gives 0. */
uint32_t bitmapNameHash(const std::string& name);

/**
 * Appends the named animation's frames and its record, keeping the records
 * in hash order. False (nothing added) when another name has the same hash.
 */
bool addBitmap(BitmapsFile& file, const std::string& name, const std::vector<BitmapFrame>& frames);

/** The file's bytes, every field as given. */
std::vector<uint8_t> writeBitmapsFile(const BitmapsFile& file);

} // namespace PfxWriter
