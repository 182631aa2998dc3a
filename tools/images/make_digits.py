#!/usr/bin/env python3
"""Writes data/game/digits.xml, the big wave number's look: its timing
("prefs") and ten digit sprites cut from the baked bold font
(data/fonts/sans_bold_32.png), at the rectangles the font file
(data/fonts/sans_bold_32.fnt) gives the characters 0 to 9. Rerunning gives
the same file; rerun it after the fonts are baked again.
"""
import os
import struct

TEXTURE = "fonts/sans_bold_32.png"
TEXTURE_SIZE = 512
COLOUR = "FFF4D470"
# The number grows to twice the font's size within about half a second,
# stands for 1.2 s and fades out over 0.8 s.
PREFS = {"scale_factor": "2.0", "scale_time": "1.0", "alpha_time_up": "1.0", "alpha_time_down": "0.8", "flat_time": "1.2"}


def read_glyphs(path):
    """{character code: (left u, pen v, right u, far v, advance)} of the font file; v counts up from the bottom."""
    data = open(path, "rb").read()
    magic, range_count = struct.unpack_from("<II", data, 0)
    if magic != 0x666F6E74:
        raise SystemExit(path + ": not a font file")
    at = 8
    ranges = []
    for _ in range(range_count):
        ranges.append(struct.unpack_from("<HHH", data, at))
        at += 6
    (glyph_count,) = struct.unpack_from("<I", data, at)
    at += 4
    glyphs = [struct.unpack_from("<5f", data, at + 20 * i) for i in range(glyph_count)]
    table = {}
    for first, last, first_glyph in ranges:
        for code in range(first, last + 1):
            table[code] = glyphs[first_glyph + code - first]
    return table


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    glyphs = read_glyphs(os.path.join(root, "data", "fonts", "sans_bold_32.fnt"))
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Written by tools/images/make_digits.py: the wave number's timing and its",
             "     digits, cut from the baked bold font. -->",
             "<digits_effect>",
             "  <prefs " + " ".join('%s="%s"' % item for item in PREFS.items()) + "/>",
             "  <digits>"]
    for digit in range(10):
        left, pen, right, far, _ = glyphs[ord("0") + digit]
        # The font's v runs up from the texture's bottom row; sprite
        # rectangles count rows down from the top.
        x, y = int(round(left * TEXTURE_SIZE)), int(round((1.0 - far) * TEXTURE_SIZE))
        w, h = int(round(right * TEXTURE_SIZE)) - x, int(round((1.0 - pen) * TEXTURE_SIZE)) - y
        lines.append('    <digit name="%d" texture="%s" rect="%d,%d,%d,%d" color="%s" use_filter="1"/>'
                     % (digit, TEXTURE, x, y, w, h, COLOUR))
    lines += ["  </digits>", "</digits_effect>", ""]
    path = os.path.join(root, "data", "game", "digits.xml")
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))
    os.replace(temporary, path)


if __name__ == "__main__":
    main()
