#!/usr/bin/env python3
"""Draws the bank's texture.

    make_bank.py

data/bank/bank.png (1024 x 512, with alpha), at the rectangles the bank's
layouts name:

    panel          0   0  720 x 460   rounded, dark olive with a gold rim and a
                                      lighter band along the top for the tabs
    tab out      736   0  144 x 40    a tab face, dim
    tab selected 736  48  144 x 40    the same face, bright gold
    card         736  96  200 x 184   an offer's card, parchment with a rim
    coins        736 288   64 x 64    a pile of three gold coins
    stars        800 288   64 x 64    a gold star on a blue disc
    heart        864 288   64 x 64    a red heart (lives)
    money bag    928 288   64 x 64    a green bag (mission money)
    gift         736 352   64 x 64    a wrapped box with a ribbon (free offers)
    badge        800 352   32 x 32    a red disc under the free offers' count
    glow         832 352  160 x 56    a soft yellow ring that frames a tab

Every pixel comes from coverage functions at pixel centres, so rerunning
gives the same file.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tools", "levels"))
from pngio import write_png_filtered  # noqa: E402
from raster import Box, Canvas, Circle, Cut, Polygon, Ring, Union, shaded, solid  # noqa: E402

WIDTH, HEIGHT = 1024, 512
OUTLINE = "#2a2418"
GOLD = "#dcb84c"


def box(x, y, w, h, r):
    """A rounded box by its top-left corner and size."""
    return Box(x + w / 2.0, y + h / 2.0, w / 2.0, h / 2.0, r)


def panel(c):
    c.fill(box(0, 0, 720, 460, 22), solid(GOLD))
    c.fill(box(4, 4, 712, 452, 19), shaded("#3c4226", 0.25, 0.3, 6.0))
    c.fill(box(16, 14, 688, 48, 12), shaded("#55603a", 0.2, 0.25, 3.0))


def tab(c, y, face):
    c.fill(box(736, y, 144, 40, 12), solid(OUTLINE))
    c.fill(box(738, y + 2, 140, 36, 10), shaded(face, 0.35, 0.3))


def card(c):
    c.fill(box(736, 96, 200, 184, 16), solid(OUTLINE))
    c.fill(box(739, 99, 194, 178, 14), shaded("#f4ebcd", 0.2, 0.25, 4.0))


def coins(c, ox, oy):
    for i, (dx, dy) in enumerate(((20, 40), (44, 40), (32, 22))):
        c.fill(Circle(ox + dx, oy + dy, 15), solid(OUTLINE))
        c.fill(Circle(ox + dx, oy + dy, 13), shaded(GOLD, 0.45, 0.3))
        c.fill(Ring(ox + dx, oy + dy, 8, 1.6), solid("#a88830", alpha=0.8 - 0.1 * i))


def star_points(cx, cy, outer, inner):
    points = []
    for k in range(10):
        radius = outer if k % 2 == 0 else inner
        angle = -math.pi / 2 + k * math.pi / 5
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return points


def stars(c, ox, oy):
    c.fill(Circle(ox + 32, oy + 32, 30), solid(OUTLINE))
    c.fill(Circle(ox + 32, oy + 32, 28), shaded("#3a66b0", 0.35, 0.3))
    c.fill(Polygon(star_points(ox + 32, oy + 33, 22, 9)), shaded("#ffd64a", 0.4, 0.25))


def heart(c, ox, oy):
    shape = Union(Circle(ox + 22, oy + 24, 13), Circle(ox + 42, oy + 24, 13),
                  Polygon([(ox + 10.5, oy + 30), (ox + 53.5, oy + 30), (ox + 32, oy + 56)]))
    outline = Union(Circle(ox + 22, oy + 24, 15), Circle(ox + 42, oy + 24, 15),
                    Polygon([(ox + 8, oy + 31), (ox + 56, oy + 31), (ox + 32, oy + 59)]))
    c.fill(outline, solid(OUTLINE))
    c.fill(shape, shaded("#d23a32", 0.45, 0.3))


def money_bag(c, ox, oy):
    c.fill(Circle(ox + 32, oy + 40, 21), solid(OUTLINE))
    c.fill(box(ox + 22, oy + 6, 20, 16, 6), solid(OUTLINE))
    c.fill(Circle(ox + 32, oy + 40, 19), shaded("#4c9a46", 0.4, 0.3))
    c.fill(box(ox + 24, oy + 8, 16, 12, 5), shaded("#4c9a46", 0.4, 0.3))
    c.fill(box(ox + 22, oy + 19, 20, 4, 2), solid(GOLD))


def gift(c, ox, oy):
    c.fill(box(ox + 8, oy + 22, 48, 36, 4), solid(OUTLINE))
    c.fill(box(ox + 10, oy + 24, 44, 32, 3), shaded("#b8403a", 0.35, 0.25))
    c.fill(box(ox + 6, oy + 16, 52, 12, 3), solid(OUTLINE))
    c.fill(box(ox + 8, oy + 18, 48, 8, 2), shaded("#c84a42", 0.35, 0.25))
    c.fill(box(ox + 28, oy + 16, 8, 42, 1), shaded(GOLD, 0.3, 0.2))
    c.fill(Ring(ox + 24, oy + 11, 6, 3), solid(GOLD))
    c.fill(Ring(ox + 40, oy + 11, 6, 3), solid(GOLD))


def badge(c, ox, oy):
    c.fill(Circle(ox + 16, oy + 16, 15), solid(OUTLINE))
    c.fill(Circle(ox + 16, oy + 16, 13), shaded("#e0302a", 0.4, 0.3))


def glow(c, ox, oy):
    for width, alpha in ((10, 0.25), (6, 0.45), (3, 0.8)):
        outer = box(ox + 4, oy + 4, 152, 48, 20)
        inner = box(ox + 4 + width, oy + 4 + width, 152 - 2 * width, 48 - 2 * width, max(2, 20 - width))
        c.fill(Cut(outer, inner), solid("#ffe070", alpha=alpha))


def main():
    c = Canvas(WIDTH, HEIGHT)
    panel(c)
    tab(c, 0, "#7a7450")
    tab(c, 48, GOLD)
    card(c)
    coins(c, 736, 288)
    stars(c, 800, 288)
    heart(c, 864, 288)
    money_bag(c, 928, 288)
    gift(c, 736, 352)
    badge(c, 800, 352)
    glow(c, 832, 352)
    target = os.path.join(ROOT, "data", "bank", "bank.png")
    write_png_filtered(target, c.w, c.h, c.rgba_bytes())
    print("wrote", os.path.relpath(target, ROOT))


if __name__ == "__main__":
    main()
