#!/usr/bin/env python3
"""Draws the hero lists' atlas, data/game/textures/hero_lists.png (512 x 512,
with alpha), used by the hero deck and collection of the shop's hero page and
by the mission start view's hero strip:

    kind buttons      0   0  64 x 64 each, world 0's hero kinds 0 .. 3 (its
                             tower types) at x 0, 64, 128, 192: a framed tile
                             in the kind's colour showing the type's base
                             tower, as the towers bar's plates show it
    kind pressed      0  64  the same, pushed in
    floated kinds     0 128  64 x 64 each: the kind colours, lighter, with the
                             tower, for the slot that follows the pointer
    world 1's kinds   0 256  the same three rows for world 1's tower types
                             (buttons at y 256, pressed at 320, floated at 384)
    empty slot      256   0  64 x 64  a dark sunken tile with a plus
    collection back 320   0  72 x 72  the shelf tile behind a collection slot
    floated empty   256 128  64 x 64
    extra slot      320 128  64 x 64 for stars (gold, a star), 384 128 for
                             coins (silver, a coin), 448 128 locked (grey, a
                             padlock)
    move button       0 192  96 x 48 each: an arrow to the collection (up)
                             at x 0, to the deck (down) at x 96, and both
                             greyed at x 192 and 288 for the disabled button
    slider thumb    384 192  40 x 12, the grip of a list's slider

Everything is drawn from coverage functions at pixel centres, and the tower
art is copied from the committed towers atlas, so rerunning gives the same
file.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_widgets import (GOLD, OUTLINE, Canvas, clamp01, framed_shader, glossy, inner_shadow, mix,  # noqa: E402
                          polygon_distance, star_points, vertical)
from make_towers_bar import base_towers, blit_part  # noqa: E402
from pngio import read_png, write_png  # noqa: E402

WIDTH, HEIGHT = 512, 512
# The worlds whose heroes the lists show, and the top of each one's three rows.
WORLD_ROWS = {0: 0, 1: 256}
# The tower is drawn on a canvas of its own, then scaled into the tile.
ART = 96
ART_SCALE = 0.8
TILE = 64
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
KIND_COLOURS = [((200, 70, 60), (120, 34, 28)), ((70, 120, 200), (30, 60, 120)),
                ((90, 170, 80), (40, 96, 36)), ((210, 170, 60), (130, 96, 24))]
MARK = (250, 244, 226)


def tower_art(source, parts):
    """The base tower's sprites composed on a canvas of its own, centred as on the towers bar's plates."""
    art = Canvas(ART, ART)
    for node in parts:
        blit_part(art, source, node, ART / 2 - 6, ART / 2 - 4, False)
    return art


def sample(art, x, y):
    """The art's straight colour and alpha at a point, bilinear; transparent outside."""
    x, y = x - 0.5, y - 0.5
    x0, y0 = math.floor(x), math.floor(y)
    fx, fy = x - x0, y - y0
    colour, alpha = [0.0, 0.0, 0.0], 0.0
    for dx, dy, weight in ((0, 0, (1 - fx) * (1 - fy)), (1, 0, fx * (1 - fy)), (0, 1, (1 - fx) * fy), (1, 1, fx * fy)):
        px, py = x0 + dx, y0 + dy
        if weight <= 0.0 or not (0 <= px < art.width and 0 <= py < art.height):
            continue
        p = art.pixels[py * art.width + px]
        for i in range(3):
            colour[i] += p[i] * p[3] * weight
        alpha += p[3] * weight
    if alpha <= 0.0:
        return (0.0, 0.0, 0.0), 0.0
    return tuple(c / alpha * 255.0 for c in colour), alpha


def with_tower(fill, art):
    """The tile's fill with the tower over it, scaled to fit the tile."""
    def shader(u, v):
        colour, alpha = sample(art, (u - 32.0) / ART_SCALE + ART / 2, (v - 32.0) / ART_SCALE + ART / 2)
        return mix(fill(u, v), colour, alpha)

    return shader


def draw_kinds(canvas, source):
    bands = [(2.0, OUTLINE), (2.0, GOLD)]
    for world, top in sorted(WORLD_ROWS.items()):
        towers = base_towers(world)[:len(KIND_COLOURS)]
        for kind, ((light, dark), parts) in enumerate(zip(KIND_COLOURS, towers)):
            art = tower_art(source, parts)
            out = glossy(vertical(light, dark, TILE), TILE, 0.3)
            pressed = inner_shadow(vertical(dark, light, TILE), 16.0)
            lighter = vertical(mix(light, (255, 255, 255), 0.35), light, TILE)
            canvas.paint(kind * TILE, top, TILE, TILE, framed_shader(TILE, TILE, 10.0, bands, with_tower(out, art)))
            canvas.paint(kind * TILE, top + TILE, TILE, TILE, framed_shader(TILE, TILE, 10.0, bands, with_tower(pressed, art)))
            canvas.paint(kind * TILE, top + 128, TILE, TILE,
                         framed_shader(TILE, TILE, 12.0, [(3.0, (255, 250, 220))], with_tower(lighter, art)))


def plus(fill):
    def shader(u, v):
        cx, cy = abs(u - 32.0), abs(v - 32.0)
        d = min(max(cx - 3.0, cy - 12.0), max(cx - 12.0, cy - 3.0))
        return mix(fill(u, v), (120, 116, 100), clamp01(0.5 - d))

    return shader


def draw_empty(canvas):
    sunken = inner_shadow(vertical((46, 42, 34), (70, 64, 52), TILE), 20.0)
    canvas.paint(256, 0, TILE, TILE, framed_shader(TILE, TILE, 10.0, [(2.0, OUTLINE), (1.5, (110, 100, 76))], plus(sunken)))
    ghost = vertical((90, 86, 76), (60, 56, 48), TILE)
    canvas.paint(256, 128, TILE, TILE, framed_shader(TILE, TILE, 12.0, [(3.0, (200, 196, 180))], plus(ghost)))


def draw_back(canvas):
    fill = vertical((110, 92, 62), (70, 56, 36), 72)
    canvas.paint(320, 0, 72, 72, framed_shader(72, 72, 12.0, [(2.0, OUTLINE), (2.0, (150, 120, 60))], fill))


STAR = star_points(32.0, 30.0, 18.0, 8.0)


def star(fill):
    def shader(u, v):
        return mix(fill(u, v), (255, 246, 200), clamp01(0.5 - polygon_distance(u, v, STAR)))

    return shader


def coin(fill):
    def shader(u, v):
        r = math.hypot(u - 32.0, v - 30.0)
        colour = mix(fill(u, v), (255, 214, 90), clamp01(16.5 - r))
        return mix(colour, (170, 120, 30), clamp01(0.5 - abs(r - 11.0) + 1.0) * clamp01(16.5 - r))

    return shader


def padlock(fill):
    def shader(u, v):
        body = max(abs(u - 32.0) - 12.0, abs(v - 38.0) - 9.0)
        shackle = abs(math.hypot(u - 32.0, v - 27.0) - 8.0) - 2.5 if v < 29.0 else 99.0
        return mix(fill(u, v), (200, 200, 196), clamp01(0.5 - min(body, shackle)))

    return shader


def draw_extra(canvas):
    bands = [(2.0, OUTLINE), (2.0, GOLD)]
    gold = glossy(vertical((160, 120, 40), (100, 70, 20), TILE), TILE, 0.25)
    silver = glossy(vertical((150, 150, 160), (90, 90, 100), TILE), TILE, 0.25)
    grey = vertical((96, 96, 92), (64, 64, 60), TILE)
    canvas.paint(320, 128, TILE, TILE, framed_shader(TILE, TILE, 10.0, bands, star(gold)))
    canvas.paint(384, 128, TILE, TILE, framed_shader(TILE, TILE, 10.0, bands, coin(silver)))
    canvas.paint(448, 128, TILE, TILE, framed_shader(TILE, TILE, 10.0, [(2.0, OUTLINE), (2.0, (120, 120, 114))], padlock(grey)))


def arrow(fill, down):
    """A broad arrow pointing up (to the collection) or down (to the deck)."""
    tip, base = (40.0, 8.0) if down else (8.0, 40.0)
    head_base = 24.0

    def shader(u, v):
        head = polygon_distance(u, v, [(48.0, tip), (64.0, head_base), (32.0, head_base)])
        shaft = max(abs(u - 48.0) - 6.0, abs(v - (base + head_base) / 2.0) - abs(base - head_base) / 2.0)
        return mix(fill(u, v), MARK, clamp01(0.5 - min(head, shaft)))

    return shader


def draw_move(canvas):
    bands = [(2.0, OUTLINE), (2.0, GOLD)]
    blue = glossy(vertical((70, 120, 200), (30, 60, 120), 48), 48, 0.3)
    grey = vertical((110, 110, 106), (70, 70, 66), 48)
    grey_bands = [(2.0, OUTLINE), (2.0, (120, 120, 114))]
    for i, down in enumerate((False, True)):
        canvas.paint(i * 96, 192, 96, 48, framed_shader(96, 48, 10.0, bands, arrow(blue, down)))
        canvas.paint(192 + i * 96, 192, 96, 48, framed_shader(96, 48, 10.0, grey_bands, arrow(grey, down)))


def draw_thumb(canvas):
    fill = vertical((230, 210, 150), (150, 120, 60), 12)
    canvas.paint(384, 192, 40, 12, framed_shader(40, 12, 5.0, [(1.5, OUTLINE)], fill))


def main():
    source = read_png(os.path.join(ROOT, "data", "game", "textures", "towers.png"))
    canvas = Canvas(WIDTH, HEIGHT)
    draw_kinds(canvas, source)
    draw_empty(canvas)
    draw_back(canvas)
    draw_extra(canvas)
    draw_move(canvas)
    draw_thumb(canvas)
    write_png(os.path.join(ROOT, "data", "game", "textures", "hero_lists.png"), WIDTH, HEIGHT, canvas.rgba())


if __name__ == "__main__":
    main()
