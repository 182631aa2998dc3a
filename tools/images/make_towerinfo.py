#!/usr/bin/env python3
"""Draws the tower panel's atlas, data/game/textures/towerinfo.png (256 x 512,
with alpha), at the rectangles game/towerinfo.xml names:

    range circle      0   0  160 x 160  white ring around a faint white disc
                                        (diameter 156); the game tints it
    upgrade frame     0 160   48 x 48   gold ring around a clear centre, over
                                        which the perk icon shows
    upgrade greyed   48 160   48 x 48
    repair           96 160   48 x 48   blue disc with a white plus
    repair greyed   144 160   48 x 48
    sell            192 160   48 x 48   gold disc with a dark coin slot
    resurrect         0 208   48 x 48   green disc with a white upward arrow
    resurrect grey   48 208   48 x 48
    price back       96 212   56 x 20   dark plate behind a price
    price back grey 160 212   56 x 20
    repair priced     0 256   56 x 72   the repair disc over a dark price plate,
                                        so that its price reads on any ground
    repair pr. grey  56 256   56 x 72
    sell priced     112 256   56 x 72   the same for the sell disc

Everything is drawn from coverage functions at pixel centres, so rerunning
gives the same file.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_widgets import Canvas, clamp01, mix, segment_distance  # noqa: E402
from pngio import write_png  # noqa: E402

WIDTH, HEIGHT = 256, 512
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "data", "game", "textures", "towerinfo.png")
GREY = (128, 128, 124)


def range_circle(canvas):
    def shader(u, v):
        r = math.hypot(u - 80.0, v - 80.0)
        if r > 79.0:
            return None
        ring = clamp01(1.0 - abs(r - 76.0) / 2.5)
        return (255, 255, 255), max(ring, 0.16 * clamp01(78.0 - r))
    canvas.paint(0, 0, 160, 160, shader)


def disc(fill, glyph=None, ring_only=False):
    """A 48 px round button: dark rim, shaded fill (or a clear centre), an optional glyph coverage."""
    def shader(u, v):
        r = math.hypot(u - 24.0, v - 24.0)
        cover = clamp01(23.5 - r)
        if cover <= 0.0:
            return None
        if r > 21.0:
            return (40, 30, 18), cover
        if ring_only:
            if r > 16.0:
                return mix(fill, (255, 255, 255), 0.25 * (1.0 - (r - 16.0) / 5.0)), cover
            return None
        g = glyph(u, v) if glyph else 0.0
        base = mix(fill, (255, 255, 255), 0.3 * (1.0 - r / 21.0))
        return mix(base, (255, 255, 255), g), cover
    return shader


def plus_glyph(u, v):
    bar = min(max(abs(u - 24.0) - 3.0, abs(v - 24.0) - 11.0), max(abs(v - 24.0) - 3.0, abs(u - 24.0) - 11.0))
    return clamp01(0.5 - bar)


def arrow_glyph(u, v):
    shaft = segment_distance(u, v, 24.0, 34.0, 24.0, 16.0)
    left = segment_distance(u, v, 24.0, 13.0, 15.0, 22.0)
    right = segment_distance(u, v, 24.0, 13.0, 33.0, 22.0)
    return clamp01(3.5 - min(shaft, left, right))


def plate(fill):
    def shader(u, v):
        dx = max(abs(u - 28.0) - 18.0, 0.0)
        dy = max(abs(v - 10.0) - 0.0, 0.0)
        cover = clamp01(10.0 - math.hypot(dx, dy))
        return (fill, cover) if cover > 0.0 else None
    return shader


def sell_shader(u, v):
    result = disc((214, 170, 60))(u, v)
    if result is None:
        return None
    colour, cover = result
    if segment_distance(u, v, 16.0, 24.0, 32.0, 24.0) < 3.0:
        colour = (70, 50, 20)
    return colour, cover


def priced(button, plate_fill):
    """A 56 x 72 button: the 48 px disc at the top, a dark plate for its price below it, overlapping its rim."""
    below = plate(plate_fill)

    def shader(u, v):
        on_plate = below(u, v - 46.0) if v >= 46.0 else None
        on_disc = button(u - 4.0, v) if 0.0 <= u - 4.0 < 48.0 and v < 48.0 else None
        if on_disc is not None and on_disc[1] >= 1.0:
            return on_disc
        if on_plate is None:
            return on_disc
        if on_disc is None:
            return on_plate
        return mix(on_plate[0], on_disc[0], on_disc[1]), max(on_plate[1], on_disc[1])
    return shader


def main():
    canvas = Canvas(WIDTH, HEIGHT)
    range_circle(canvas)
    canvas.paint(0, 160, 48, 48, disc((214, 170, 60), ring_only=True))
    canvas.paint(48, 160, 48, 48, disc(GREY, ring_only=True))
    canvas.paint(96, 160, 48, 48, disc((60, 110, 190), plus_glyph))
    canvas.paint(144, 160, 48, 48, disc(GREY, plus_glyph))
    canvas.paint(192, 160, 48, 48, sell_shader)
    canvas.paint(0, 208, 48, 48, disc((70, 150, 70), arrow_glyph))
    canvas.paint(48, 208, 48, 48, disc(GREY, arrow_glyph))
    canvas.paint(96, 212, 56, 20, plate((40, 30, 18)))
    canvas.paint(160, 212, 56, 20, plate((90, 90, 86)))
    canvas.paint(0, 256, 56, 72, priced(disc((60, 110, 190), plus_glyph), (40, 30, 18)))
    canvas.paint(56, 256, 56, 72, priced(disc(GREY, plus_glyph), (90, 90, 86)))
    canvas.paint(112, 256, 56, 72, priced(sell_shader, (40, 30, 18)))
    tmp = OUT + ".tmp"
    write_png(tmp, WIDTH, HEIGHT, canvas.rgba())
    os.replace(tmp, OUT)


if __name__ == "__main__":
    main()
