#!/usr/bin/env python3
"""Writes the seed corpus of the bitmaps-file fuzz target (tests/fuzz/corpus/pfxbitmaps).

A valid two-animation file and damaged copies of it: cut short, records out
of order, a record past the frame table, a frame outside 0..1, a huge count
and a huge texture side. Rerunning gives the same files.
"""
import os
import struct

FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "pfxbitmaps")


def name_hash(name):
    """One-at-a-time over the name's bytes taken as signed values."""
    h = 0
    for byte in name.encode("utf-8"):
        h = (h + (byte - 256 if byte > 127 else byte)) & 0xFFFFFFFF
        h = (h + (h << 10)) & 0xFFFFFFFF
        h ^= h >> 6
    h = (h + (h << 3)) & 0xFFFFFFFF
    h ^= h >> 11
    return (h + (h << 15)) & 0xFFFFFFFF


def bitmaps_file(records, frames, width, height, pixels):
    out = struct.pack("<I", len(records))
    for record in records:
        out += struct.pack("<III", *record)
    out += struct.pack("<I", len(frames))
    for frame in frames:
        out += struct.pack("<ffff", *frame)
    out += struct.pack("<II", width, height)
    return out + b"".join(struct.pack("<I", p) for p in pixels)


def main():
    os.makedirs(FOLDER, exist_ok=True)
    frames = [(i / 4, 0.0, (i + 1) / 4, 1.0) for i in range(4)]
    records = sorted([(name_hash("flame"), 0, 3), (name_hash("spark"), 3, 1)])
    pixels = [0xFF000000 | i * 0x10203 for i in range(8)]
    good = bitmaps_file(records, frames, 4, 2, pixels)
    files = {
        "good.bmf": good,
        "cut.bmf": good[:37],
        "unsorted.bmf": bitmaps_file(records[::-1], frames, 4, 2, pixels),
        "past_frames.bmf": bitmaps_file([(records[0][0], 2, 3)], frames, 4, 2, pixels),
        "outside.bmf": bitmaps_file(records, frames[:3] + [(0.5, 0.0, 1.5, 1.0)], 4, 2, pixels),
        "huge_count.bmf": struct.pack("<I", 0x7FFFFFFF) + good[4:],
        "huge_side.bmf": bitmaps_file(records, frames, 8192, 8192, pixels),
        "empty_tables.bmf": bitmaps_file([], [], 1, 1, [0xFFFFFFFF]),
    }
    for name, data in files.items():
        with open(os.path.join(FOLDER, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
