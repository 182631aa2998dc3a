#!/usr/bin/env python3
"""Writes the seed corpus of the tween record's fuzz target."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def record(*values):
    return struct.pack("<4f", *values)


SEEDS = {
    # Two records back to back: the linear tween reads the first, the expo tween the second.
    "running.bin": record(2.0, 6.0, 2.0, 0.5) + record(0.0, 100.0, 5.0, 2.5),
    "negative_duration.bin": record(10.0, 4.0, -2.0, 0.0) + record(1.0, 1.0, 0.0, 0.0),
    "short.bin": record(1.0, 2.0, 3.0, 0.0)[:11],
    "nan_time.bin": struct.pack("<3fI", 1.0, 2.0, 3.0, 0x7FC00000) + record(0.0, 1.0, 1.0, 0.0),
    "infinite_duration.bin": struct.pack("<2fIf", 0.0, 1.0, 0x7F800000, 0.0),
}

folder = os.path.join(HERE, "corpus", "tween")
os.makedirs(folder, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
