#!/usr/bin/env python3
"""Draws the pictures of the main menu's panels into data/mainmenu/.

    make_menupanels.py

Rerunning gives the same files.

panels.png, 512 x 512 with alpha, at the rectangles the layouts name:

    panel            0   0  460 x 380   dark slate, gold rim: profiles,
                                         profile creation and credits
    list track     464   0   12 x 264   the profile list's slider track
    item out         0 388  300 x  40   one profile of the list
    item selected    0 432  300 x  40   the frame of the selected profile
    edit field       0 476  300 x  36   the name entry
    check off      304 388   36 x  36
    check on       344 388   36 x  36
    cursor         384 388    3 x  28
    disabled       304 432  140 x  44   a button face that cannot be pressed

moregames.png, 512 x 512 with alpha: five made-up game icons of 150 x 150,
at (0, 0), (160, 0), (320, 0), (0, 160) and (160, 160), each a rounded tile
with its own emblem (a tower, a ship, a plane, a castle, a moon).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_splash import Canvas, circle, covered, hex_colour, mix, polygon, ring, rounded_rect  # noqa: E402
from pngio import write_png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "data", "mainmenu")

GOLD = hex_colour("c4a03c")
GOLD_LIGHT = hex_colour("f0d888")
SLATE_TOP = hex_colour("2c3444")
SLATE_BOTTOM = hex_colour("161a24")
INK = hex_colour("0c0e14")


def vertical(top_colour, bottom_colour, y0, y1):
    return lambda x, y: mix(top_colour, bottom_colour, (y - y0) / max(1.0, y1 - y0))


def framed_box(canvas, x, y, w, h, radius, rim, top_colour, bottom_colour, rim_colour=GOLD):
    """A rounded box with a rim: the rim colour, then the face inset by rim pixels."""
    box = (x, y, x + w, y + h)
    canvas.fill(lambda px, py: rim_colour, covered(rounded_rect(x, y, x + w, y + h, radius)), box)
    canvas.fill(vertical(top_colour, bottom_colour, y, y + h),
                covered(rounded_rect(x + rim, y + rim, x + w - rim, y + h - rim, max(1, radius - rim))), box)


def panels():
    c = Canvas(512, 512)
    framed_box(c, 0, 0, 460, 380, 18, 5, SLATE_TOP, SLATE_BOTTOM)
    # A thin inner line lifts the panel off the menu behind it.
    c.fill(lambda x, y: GOLD_LIGHT[:3] + (0.35,), covered(ring(rounded_rect(12, 12, 448, 368, 12), 1.2)), (0, 0, 460, 380))
    framed_box(c, 464, 0, 12, 264, 6, 2, INK, hex_colour("262c38"), hex_colour("5a5030"))
    framed_box(c, 0, 388, 300, 40, 8, 2, hex_colour("3a4458"), hex_colour("262c3a"), hex_colour("6a6040"))
    c.fill(lambda x, y: GOLD_LIGHT, covered(ring(rounded_rect(2, 434, 298, 470, 8), 3.0)), (0, 432, 300, 472))
    framed_box(c, 0, 476, 300, 36, 6, 2, INK, hex_colour("1c2028"), GOLD)
    for left, on in ((304, False), (344, True)):
        framed_box(c, left, 388, 36, 36, 7, 3, hex_colour("f4ecd0"), hex_colour("c8bc98"), GOLD)
        if on:
            tick = polygon([(left + 8, 405), (left + 15, 413), (left + 29, 395), (left + 31, 398), (left + 15, 419), (left + 6, 408)])
            c.fill(lambda x, y: hex_colour("2a7a2a"), covered(tick), (left, 388, left + 36, 424))
    c.fill(lambda x, y: hex_colour("f8f0d0"), lambda x, y: 1.0, (384, 388, 387, 416))
    framed_box(c, 304, 432, 140, 44, 10, 3, hex_colour("8a8a80"), hex_colour("5a5a54"), hex_colour("3a3a34"))
    framed_box(c, 402, 386, 108, 44, 10, 3, hex_colour("8a8a80"), hex_colour("5a5a54"), hex_colour("3a3a34"))
    return c


EMBLEM_INK = hex_colour("fff4d8")


def tower(ox, oy):
    return polygon([(ox + 55, oy + 120), (ox + 62, oy + 58), (ox + 50, oy + 58), (ox + 50, oy + 36), (ox + 62, oy + 36),
                    (ox + 62, oy + 46), (ox + 70, oy + 46), (ox + 70, oy + 36), (ox + 80, oy + 36), (ox + 80, oy + 46),
                    (ox + 88, oy + 46), (ox + 88, oy + 36), (ox + 100, oy + 36), (ox + 100, oy + 58), (ox + 88, oy + 58),
                    (ox + 95, oy + 120)])


def ship(ox, oy):
    return polygon([(ox + 28, oy + 92), (ox + 122, oy + 92), (ox + 104, oy + 114), (ox + 44, oy + 114), (ox + 28, oy + 92),
                    (ox + 72, oy + 92), (ox + 72, oy + 34), (ox + 110, oy + 86), (ox + 76, oy + 86), (ox + 76, oy + 92)])


def plane(ox, oy):
    return polygon([(ox + 30, oy + 80), (ox + 70, oy + 72), (ox + 86, oy + 36), (ox + 96, oy + 36), (ox + 90, oy + 72),
                    (ox + 122, oy + 68), (ox + 128, oy + 80), (ox + 90, oy + 86), (ox + 96, oy + 116), (ox + 86, oy + 116),
                    (ox + 70, oy + 88)])


def castle(ox, oy):
    return polygon([(ox + 30, oy + 118), (ox + 30, oy + 50), (ox + 44, oy + 50), (ox + 44, oy + 62), (ox + 56, oy + 62),
                    (ox + 56, oy + 40), (ox + 75, oy + 24), (ox + 94, oy + 40), (ox + 94, oy + 62), (ox + 106, oy + 62),
                    (ox + 106, oy + 50), (ox + 120, oy + 50), (ox + 120, oy + 118), (ox + 84, oy + 118), (ox + 84, oy + 96),
                    (ox + 66, oy + 96), (ox + 66, oy + 118)])


def moon(ox, oy):
    outer = circle(ox + 75, oy + 72, 40)
    inner = circle(ox + 92, oy + 60, 34)
    return lambda x, y: max(outer(x, y), -inner(x, y))


TILES = [((0, 0), "2a5a8a", "10243c", tower), ((160, 0), "1f7a7a", "0c2c34", ship), ((320, 0), "8a4a2a", "341408", plane),
         ((0, 160), "5a3a8a", "1c1034", castle), ((160, 160), "3a6a2a", "10240c", moon)]


def moregames():
    c = Canvas(512, 512)
    for (ox, oy), top, bottom, emblem in TILES:
        framed_box(c, ox, oy, 150, 150, 22, 5, hex_colour(top), hex_colour(bottom), GOLD)
        # A soft glow behind the emblem.
        glow = circle(ox + 75, oy + 75, 56)
        c.fill(lambda x, y: GOLD_LIGHT[:3] + (0.18,), lambda x, y, g=glow: max(0.0, min(1.0, -g(x, y) / 30.0)), (ox, oy, ox + 150, oy + 150))
        c.fill(lambda x, y: EMBLEM_INK, covered(emblem(ox, oy)), (ox, oy, ox + 150, oy + 150))
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in (("panels.png", panels), ("moregames.png", moregames)):
        canvas = draw()
        write_png(os.path.join(OUT, name), canvas.width, canvas.height, canvas.rgba_bytes())


if __name__ == "__main__":
    main()
