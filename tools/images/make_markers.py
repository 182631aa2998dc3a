#!/usr/bin/env python3
"""Draws the art of the wave entry markers.

    make_markers.py

data/game/textures/wave_markers.png (256 x 64, with alpha): four unit-kind
badges of 48 x 48, each a dark disc with a light ring and the kind's
silhouette, and the entry arrow of 40 x 32, pointing left (the game turns it
toward the field's inside):

    trooper      0  0  48 x 48
    tank        48  0  48 x 48
    aircraft    96  0  48 x 48
    motorcycle 144  0  48 x 48
    arrow      200  8  40 x 32

Every pixel comes from coverage functions at pixel centres, so rerunning
gives the same file.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tools", "levels"))
from pngio import write_png  # noqa: E402
from raster import Box, Canvas, Capsule, Circle, Polygon, Ring, shaded, solid  # noqa: E402

BADGE = 48
INK = "#f4ecd0"


def badge(canvas, left):
    cx, cy = left + 24.0, 24.0
    canvas.fill(Circle(cx, cy, 22.5), shaded("#3a3f2c", 0.3, 0.4))
    canvas.fill(Ring(cx, cy, 21.0, 2.4), solid("#d8c890"))
    return cx, cy


def trooper(canvas, cx, cy):
    canvas.fill(Circle(cx, cy - 10, 5.0), solid(INK))
    canvas.fill(Capsule(cx, cy - 3, cx, cy + 6, 5.5), solid(INK))
    canvas.fill(Capsule(cx - 3, cy + 8, cx - 5, cy + 15, 2.4), solid(INK))
    canvas.fill(Capsule(cx + 3, cy + 8, cx + 5, cy + 15, 2.4), solid(INK))
    canvas.fill(Capsule(cx + 5, cy - 2, cx + 12, cy - 9, 1.6), solid(INK))


def tank(canvas, cx, cy):
    canvas.fill(Box(cx, cy + 6, 14, 5, 3), solid(INK))
    canvas.fill(Box(cx - 1, cy - 1, 7, 4, 2), solid(INK))
    canvas.fill(Box(cx + 10, cy - 2, 7, 1.5), solid(INK))
    for x in (-9, -3, 3, 9):
        canvas.fill(Circle(cx + x, cy + 6.5, 1.8), solid("#3a3f2c"))


def aircraft(canvas, cx, cy):
    canvas.fill(Capsule(cx, cy - 14, cx, cy + 13, 3.2), solid(INK))
    canvas.fill(Polygon([(cx - 16, cy + 3), (cx, cy - 6), (cx + 16, cy + 3), (cx, cy + 1)]), solid(INK))
    canvas.fill(Polygon([(cx - 7, cy + 15), (cx, cy + 10), (cx + 7, cy + 15)]), solid(INK))


def motorcycle(canvas, cx, cy):
    canvas.fill(Ring(cx - 9, cy + 7, 5.0, 2.4), solid(INK))
    canvas.fill(Ring(cx + 9, cy + 7, 5.0, 2.4), solid(INK))
    canvas.fill(Polygon([(cx - 9, cy + 7), (cx - 2, cy - 1), (cx + 6, cy - 1), (cx + 9, cy + 7), (cx + 2, cy + 5)]), solid(INK))
    canvas.fill(Capsule(cx + 5, cy - 2, cx + 8, cy - 8, 1.6), solid(INK))
    canvas.fill(Circle(cx - 1, cy - 8, 3.4), solid(INK))


def arrow(canvas, left, top):
    shape = Polygon([(left + 1, top + 16), (left + 17, top + 1), (left + 17, top + 9), (left + 39, top + 9),
                     (left + 39, top + 23), (left + 17, top + 23), (left + 17, top + 31)])
    canvas.fill(shape, shaded("#ffcc3a", 0.3, 0.45, 2.5))


def main():
    canvas = Canvas(256, 64)
    for index, draw in enumerate((trooper, tank, aircraft, motorcycle)):
        cx, cy = badge(canvas, index * BADGE)
        draw(canvas, cx, cy)
    arrow(canvas, 200, 8)
    target = os.path.join(ROOT, "data", "game", "textures", "wave_markers.png")
    write_png(target, canvas.w, canvas.h, canvas.rgba_bytes())
    print("wrote", os.path.relpath(target, ROOT))


if __name__ == "__main__":
    main()
