#!/usr/bin/env python3
"""Draws the towers bar's atlas, data/game/textures/towers_bar.png (1024 x 256,
with alpha), at the rectangles game/towers_bar_v1.xml names:

    tower plates    0   0  72 x 72 each: world 0's four tower types at x 0,
                                 72, 144, 216, world 1's at x 288 .. 504;
                                 each shows the type's base tower (platform,
                                 gun or figure and head of game/towers.xml, from
                                 game/textures/towers.png) on a framed tile
    plates greyed   0  72  the same, greyed: the disabled look
    left back       0 144  592 x 96  the hero panel's shelf
    right back    600 144  372 x 96  the towers panel's shelf
    arrow right   584   0   32 x 64  panel button pointing right
    arrow left    620   0   32 x 64  panel button pointing left
    price plate   656   0   56 x 20  gold
    price greyed  656  24   56 x 20
    done button   720   0  128 x 40  green with a white tick
    done pressed  720  44  128 x 40

Everything is drawn from coverage functions at pixel centres, and the tower
art is copied from the committed towers atlas, so rerunning gives the same file.
"""
import math
import os
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_widgets import (GOLD, OUTLINE, Canvas, clamp01, framed_shader, glossy, inner_shadow,  # noqa: E402
                          mix, segment_distance, vertical)
from pngio import read_png, write_png  # noqa: E402

WIDTH, HEIGHT = 1024, 256
PLATE = 72
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WORLD_TINTS = {0: ((96, 112, 70), (60, 72, 42)), 1: ((176, 150, 98), (120, 98, 60))}


def base_towers(world_number):
    """The first sprite description of each tower type's base tower: [(platform, gun or figure, head) rect lists]."""
    tree = ElementTree.parse(os.path.join(ROOT, "data", "game", "towers.xml"))
    for world in tree.getroot().iter("world"):
        if world.get("world_number") != str(world_number):
            continue
        kinds = []
        for kind in sorted(world.find("towers"), key=lambda e: e.tag):
            tower = list(kind)[0]
            parts = []
            # An engineer has no gun: its figure stands on the platform instead.
            for name in ("platform", "gun", "animation", "head"):
                node = tower.find(".//" + name)
                if node is not None:
                    parts.append(node)
            kinds.append(parts)
        return kinds
    raise SystemExit("no world %d in towers.xml" % world_number)


def blit_part(canvas, source, node, cx, cy, grey):
    width, _, pixels = source
    x0, y0, w, h = (int(float(v)) for v in node.get("rect").replace(" ", ",").split(","))
    hx, hy = (float(v) for v in node.get("hotspot", "0,0").replace(" ", ",").split(","))
    px, py = (float(v) for v in node.get("position", "0,0").replace(" ", ",").split(","))
    left = cx + px - hx
    top = cy + py - hy
    for y in range(h):
        for x in range(w):
            i = ((y0 + y) * width + x0 + x) * 4
            r, g, b, a = pixels[i:i + 4]
            colour = (r, g, b)
            if grey:
                lum = 0.3 * r + 0.59 * g + 0.11 * b
                colour = (lum * 0.8, lum * 0.8, lum * 0.8)
            canvas.blend(int(left) + x, int(top) + y, colour, a / 255.0)


def draw_plates(canvas, source):
    for world_number, (light, dark) in sorted(WORLD_TINTS.items()):
        for index, parts in enumerate(base_towers(world_number)[:4]):
            for grey in (False, True):
                left = (world_number * 4 + index) * PLATE
                top = PLATE if grey else 0
                fill = vertical(light, dark, PLATE)
                bands = [(2.0, OUTLINE), (2.0, GOLD)]
                if grey:
                    fill = vertical((150, 150, 146), (100, 100, 96), PLATE)
                    bands = [(2.0, (70, 70, 66)), (2.0, (150, 150, 142))]
                canvas.paint(left, top, PLATE, PLATE, framed_shader(PLATE, PLATE, 10.0, bands, glossy(fill, PLATE, 0.2)))
                for node in parts:
                    blit_part(canvas, source, node, left + PLATE / 2 - 6, top + PLATE / 2 - 4, grey)


def draw_backs(canvas):
    fill = vertical((92, 80, 56), (52, 44, 30), 96)
    bands = [(2.0, OUTLINE), (2.0, (150, 120, 60))]
    canvas.paint(0, 144, 592, 96, framed_shader(592, 96, 14.0, bands, fill))
    canvas.paint(600, 144, 372, 96, framed_shader(372, 96, 14.0, bands, fill))


def arrow_shader(points_right):
    def shader(u, v):
        d = framed_shader(32, 64, 10.0, [(2.0, OUTLINE), (2.0, GOLD)], vertical((128, 178, 74), (56, 96, 32), 64))(u, v)
        if d is None:
            return None
        along = u if points_right else 32.0 - u
        half = 12.0 * (24.0 - along) / 14.0
        if 10.0 <= along <= 24.0 and abs(v - 32.0) <= half:
            return (244, 235, 205), d[1]
        return d

    return shader


def draw_arrows(canvas):
    canvas.paint(584, 0, 32, 64, arrow_shader(True))
    canvas.paint(620, 0, 32, 64, arrow_shader(False))


def draw_price_plates(canvas):
    canvas.paint(656, 0, 56, 20, framed_shader(56, 20, 8.0, [(1.5, OUTLINE)], vertical((255, 226, 140), (200, 160, 60), 20)))
    canvas.paint(656, 24, 56, 20, framed_shader(56, 20, 8.0, [(1.5, (70, 70, 66))], vertical((170, 170, 164), (120, 120, 114), 20)))


def tick(fill):
    def shader(u, v):
        d = min(segment_distance(u, v, 48.0, 20.0, 60.0, 30.0), segment_distance(u, v, 60.0, 30.0, 82.0, 10.0))
        colour = fill(u, v)
        return mix(colour, (255, 255, 255), clamp01(4.0 - d))

    return shader


def draw_done(canvas):
    bands = [(2.0, OUTLINE), (2.0, GOLD)]
    out = glossy(vertical((128, 178, 74), (56, 96, 32), 40), 40, 0.35)
    pressed = inner_shadow(vertical((52, 90, 30), (96, 140, 58), 40), 10.0)
    canvas.paint(720, 0, 128, 40, framed_shader(128, 40, 12.0, bands, tick(out)))
    canvas.paint(720, 44, 128, 40, framed_shader(128, 40, 12.0, bands, tick(pressed)))


def main():
    source = read_png(os.path.join(ROOT, "data", "game", "textures", "towers.png"))
    canvas = Canvas(WIDTH, HEIGHT)
    draw_plates(canvas, source)
    draw_backs(canvas)
    draw_arrows(canvas)
    draw_price_plates(canvas)
    draw_done(canvas)
    write_png(os.path.join(ROOT, "data", "game", "textures", "towers_bar.png"), WIDTH, HEIGHT, canvas.rgba())


if __name__ == "__main__":
    main()
