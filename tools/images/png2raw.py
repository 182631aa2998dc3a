#!/usr/bin/env python3
"""Converts an 8-bit PNG into the engine's raw texture format.

    png2raw.py [--format argb8888|rgb565|argb4444|argb1555] input.png output.raw

The raw file is "RAW", a format byte (1 R5G6B5, 2 A4R4G4B4, 3 A1R5G5B5,
0 A8R8G8B8), the width and height as little-endian 16-bit values, then the
pixels row after row from the top, little-endian, without padding.
"""
import argparse
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngio import read_png  # noqa: E402


def _pack16(value):
    return struct.pack("<H", value)


FORMATS = {
    "argb8888": (0, lambda r, g, b, a: bytes((b, g, r, a))),
    "rgb565": (1, lambda r, g, b, a: _pack16(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3))),
    "argb4444": (2, lambda r, g, b, a: _pack16(((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4))),
    "argb1555": (3, lambda r, g, b, a: _pack16(((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3))),
}


def to_raw(width, height, rgba, name):
    if width > 0xFFFF or height > 0xFFFF:
        raise ValueError("the raw format holds sizes up to 65535")
    code, pack = FORMATS[name]
    out = bytearray(b"RAW" + bytes((code,)) + struct.pack("<HH", width, height))
    for i in range(0, width * height * 4, 4):
        out += pack(*rgba[i:i + 4])
    return bytes(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--format", choices=sorted(FORMATS), default="argb8888")
    parser.add_argument("input")
    parser.add_argument("output")
    args = parser.parse_args()
    width, height, rgba = read_png(args.input)
    data = to_raw(width, height, rgba, args.format)
    temporary = args.output + ".tmp"
    with open(temporary, "wb") as out:
        out.write(data)
    os.replace(temporary, args.output)


if __name__ == "__main__":
    main()
