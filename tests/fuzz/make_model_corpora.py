#!/usr/bin/env python3
"""Writes the small seed corpora of the font, mesh, animation and vertex-shader fuzz targets."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
MARK = b"dovr"
IDENTITY = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]


def write(folder, name, data):
    path = os.path.join(HERE, "corpus", folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), "wb") as out:
        out.write(data)


def font(ranges, glyphs):
    out = struct.pack("<II", 0x666F6E74, len(ranges))
    for r in ranges:
        out += struct.pack("<HHH", *r)
    out += struct.pack("<I", glyphs)
    for g in range(glyphs):
        out += struct.pack("<5f", g / 32, 0, (g + 1) / 32, 1, 1 / 32)
    return out


def mesh(fmt, layout, vertices, indices, bones=None):
    out = MARK + struct.pack("<III", fmt, len(vertices), len(indices)) + MARK
    for v in vertices:
        out += struct.pack("<" + layout, *v)
    out += MARK + struct.pack("<%dH" % (len(indices) // 3 * 3), *indices[: len(indices) // 3 * 3]) + MARK
    if bones is not None:
        out += struct.pack("<I", len(bones))
        for b in bones:
            out += struct.pack("<16f", *b)
        out += MARK
    return out


def animation(length, tracks):
    out = MARK + struct.pack("<If", len(tracks), length)
    for parent, keys in tracks:
        out += struct.pack("<II", len(keys), parent)
        for matrix, time in keys:
            out += struct.pack("<16ff", *matrix, time)
        out += MARK
    return out


def moved(x, y, z):
    return IDENTITY[:12] + [x, y, z, 1]


write("font", "ascii.fnt", font([(32, 126, 0)], 95))
write("font", "overlap.fnt", font([(65, 70, 0), (68, 75, 6), (68, 75, 2)], 14))
write("font", "empty.fnt", font([], 0))

tri = [0, 1, 2]
write("mesh", "pn.mesh", mesh(18, "6f", [(0, 0, 0, 0, 0, 1), (1, 0, 0, 0, 0, 1), (0, 1, 0, 0, 0, 1)], tri))
write("mesh", "pt.mesh", mesh(258, "5f", [(0, 0, 0, 0, 0), (1, 0, 0, 1, 0), (0, 1, 0, 0, 1)], tri + [2, 1]))
write("mesh", "pnt.mesh", mesh(274, "8f", [(0, 0, 0, 0, 0, 1, 0, 0), (1, 0, 0, 0, 0, 1, 1, 0), (0, 1, 0, 0, 0, 1, 0, 1), (1, 1, 0, 0, 0, 1, 1, 1)],
                               [0, 1, 2, 2, 1, 3]))
write("mesh", "skinned.mesh", mesh(4380, "6f4B5f", [(0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0),
                                                   (1, 0, 0, 0.5, 0.5, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0),
                                                   (0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1)], tri,
                                   [IDENTITY, moved(1, 0, 0)]))

write("anim", "chain.anim", animation(2.0, [(0xFFFFFFFF, [(IDENTITY, 0.0), (moved(1, 0, 0), 1.0)]),
                                           (0, [(moved(0, 1, 0), 0.5)]),
                                           (1, [])]))
write("anim", "cycle.anim", animation(1.0, [(1, []), (0, [])]))


def tokens(*values):
    return struct.pack("<%dI" % len(values), *values)


# vs.1.1: m4x4 oPos, v0, c0; mov oD0, v5; mov oT0.xy, v7
write("vsh", "sprite.vsh", tokens(0xFFFE0101, 20, 0xC00F0000, 0x90E40000, 0xA0E40000, 1, 0xD00F0000, 0x90E40005,
                                  1, 0xE0030000, 0x90E40007, 0x0000FFFF))
# mov a0.x, r0.x; mov r1, c[a0.x + 70]; a comment; rcp r2, r1.w
write("vsh", "relative.vsh", tokens(0xFFFE0101, 1, 0xB0010000, 0x80000000, 1, 0x800F0001, 0xA0E42046,
                                    0x0002FFFE, 0x0000FFFF, 0, 6, 0x800F0002, 0x80FF0001, 0x0000FFFF))
