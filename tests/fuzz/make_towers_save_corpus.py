#!/usr/bin/env python3
"""Writes the seed corpus of the towers' save record fuzz target: saves over
the target's own towers table, whole, cut short and at the edges."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
FOLDER = os.path.join(HERE, "corpus", "towers_save")


def hero(text):
    data = text.encode("ascii")
    return struct.pack("<i", len(data)) + data


def tower(kind, text, depth, level=0, health=100.0, x=96.0, y=160.0, ready=1, autorepair=0, extra=b""):
    state = struct.pack("<ibbffffffb", level, ready, autorepair, x, y, health, 4.0, 20.0, 400.0, 0)
    return struct.pack("<i", kind) + hero(text) + struct.pack("<i", depth) + state + extra


def save(live, destroyed=()):
    return (struct.pack("<I", len(live)) + b"".join(live)
            + struct.pack("<I", len(destroyed)) + b"".join(destroyed))


def tween(start, end, duration, time):
    return struct.pack("<ffff", start, end, duration, time)


def interceptor(state=2, speed=False, take_off=False, scale=False, pending=0):
    """One interceptor's record with the tweens asked for."""
    out = struct.pack("<ii", state, pending)
    out += struct.pack("<b", int(speed)) + (tween(0.0, 1.0, 2.0, 0.5) if speed else b"")
    out += struct.pack("<ffffffbfff", 300.0, 370.0, 299.0, 369.5, 0.25, 80.0, 0, 0.0, 0.0, 70.0)
    out += struct.pack("<b", int(take_off)) + (tween(0.0, 300.0, 5.0, 1.0) + tween(0.0, 370.0, 5.0, 1.0) if take_off else b"")
    out += struct.pack("<ff", 0.0, 70.0)
    out += struct.pack("<b", int(scale)) + (tween(1.0, 0.5, 3.0, 0.2) if scale else b"")
    return out + struct.pack("<f", 1.0)


def radar(*records):
    return tower(1, "1 0 0 0 0 0 ", 0, extra=struct.pack("<i", len(records)) + b"".join(records))


NEST = tower(0, "0 4 0 1 0 0 ", 0, level=1)
ENGINEER = tower(0, "0 0 1 0 0 0 1", 1)
TWIN = tower(0, "0 0 1 0 0 0 ", 1)
RADAR = tower(1, "1 0 0 0 0 0 ", 0, extra=struct.pack("<i", 0))
RUIN = tower(2, "2 0 0 0 0 0 ", 0, health=-3.0)

SEEDS = {
    "empty.bin": save([]),
    "mixed.bin": save([NEST, ENGINEER, TWIN, RADAR], [RUIN]),
    "cut.bin": save([NEST, RADAR])[:-9],
    "branch_two.bin": save([tower(0, "0 0 1 0 0 0 2", 1)]),
    "deep.bin": save([tower(0, "0 0 9 0 0 0 ", 9)]),
    "interceptors.bin": save([tower(1, "1 0 0 0 0 0 ", 0, extra=struct.pack("<i", 2) + b"\0" * 40)]),
    "bad_type.bin": save([tower(-1, "0 0 0 0 0 0 ", 0)]),
    "other_world.bin": save([tower(2, "2 0 0 0 0 7 ", 0)]),
    "huge_count.bin": struct.pack("<I", 0xFFFFFFFF) + NEST,
    "huge_level.bin": save([tower(3, "3 0 0 0 0 0 ", 0, level=-5, health=50.0)]),
    "nan_health.bin": save([tower(3, "3 0 0 0 0 0 ", 0, health=float("nan"))]),
    "zero_health_node.bin": save([tower(0, "0 0 1 0 0 0 1", 1, health=0.0)]),
    # Interceptors in every mix of their three optional tweens, then bad ones.
    "interceptors_tweens.bin": save([radar(*[interceptor(7 if scale else 2, speed, take_off, scale)
                                            for speed in (False, True) for take_off in (False, True)
                                            for scale in (False, True)]), NEST]),
    "interceptor_take_off.bin": save([radar(interceptor(1, take_off=True), interceptor(0, pending=1))]),
    "interceptor_bad_state.bin": save([radar(interceptor(9))]),
    "interceptor_bad_flag.bin": save([radar(interceptor(2)[:8] + b"\x02" + interceptor(2)[9:])]),
    "interceptor_cut.bin": save([radar(interceptor(2, speed=True)[:-3])]),
    "interceptor_count_past_end.bin": save([tower(1, "1 0 0 0 0 0 ", 0, extra=struct.pack("<i", 1000) + interceptor())]),
    "long_hero.bin": struct.pack("<I", 1) + struct.pack("<i", 2) + struct.pack("<i", 1 << 30),
}


def main():
    os.makedirs(FOLDER, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(FOLDER, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
