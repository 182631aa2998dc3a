#!/usr/bin/env python3
"""Writes the seed corpus of the hero tower record's fuzz target: stream forms
(int32 length, then the text form) and bare text forms."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def stream(*texts):
    return b"".join(struct.pack("<i", len(t)) + t for t in texts)


SEEDS = {
    "default.txt": b"-1 0 0 0 0 0 ",
    "full.txt": b"12 250.5 2 1 0 3 10",
    "exponent.txt": b"1 1.23457e+006 3 0 1 4294967295 //1",
    "letters.txt": b"4 abc 1 0 0 0 1",
    "two_records.bin": stream(b"12 250.5 2 1 0 3 10", b"-1 0 0 0 0 0 "),
    "long_length.bin": struct.pack("<i", 4096) + b"3 1 0 0 0 0 ",
    "negative_length.bin": struct.pack("<i", -8) + b"3 1 0 0 0 0 ",
    "short.bin": b"\x05\x00",
}

folder = os.path.join(HERE, "corpus", "hero_record")
os.makedirs(folder, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
