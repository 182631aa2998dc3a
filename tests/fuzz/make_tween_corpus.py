#!/usr/bin/env python3
"""Writes the seed corpus of the tween records' fuzz target."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def record(*values):
    return struct.pack("<4f", *values)


def interceptor(state, pending, speed=None, take_off=None, scale=None, finished=0):
    """An interceptor's record; each tween (or pair of take-off tweens) present when given."""
    def present(tweens):
        return b"\x01" + b"".join(tweens) if tweens else b"\x00"

    out = struct.pack("<2i", state, pending)
    out += present([speed] if speed else [])
    out += struct.pack("<6f", 120.0, 80.0, 118.0, 79.0, 1.5, 100.0)
    out += bytes([finished])
    out += struct.pack("<3f", 0.25, 0.0, 40.0)
    out += present(take_off or [])
    out += struct.pack("<2f", 4.0, -4.0)
    out += present([scale] if scale else [])
    out += struct.pack("<f", 1.0)
    return out


SEEDS = {
    # Two records back to back: the linear tween reads the first, the expo tween the second.
    "running.bin": record(2.0, 6.0, 2.0, 0.5) + record(0.0, 100.0, 5.0, 2.5),
    "negative_duration.bin": record(10.0, 4.0, -2.0, 0.0) + record(1.0, 1.0, 0.0, 0.0),
    "short.bin": record(1.0, 2.0, 3.0, 0.0)[:11],
    "nan_time.bin": struct.pack("<3fI", 1.0, 2.0, 3.0, 0x7FC00000) + record(0.0, 1.0, 1.0, 0.0),
    "infinite_duration.bin": struct.pack("<2fIf", 0.0, 1.0, 0x7F800000, 0.0),
    # An interceptor taking off (every tween present) and one on patrol (none).
    "interceptor_take_off.bin": interceptor(1, 1, speed=record(0.0, 90.0, 2.0, 0.5),
                                            take_off=[record(10.0, 200.0, 3.0, 1.0), record(10.0, 150.0, 3.0, 1.0)],
                                            scale=record(0.5, 1.0, 1.0, 0.25)),
    "interceptor_patrol.bin": interceptor(2, 2),
}

folder = os.path.join(HERE, "corpus", "tween")
os.makedirs(folder, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
