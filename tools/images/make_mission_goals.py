#!/usr/bin/env python3
"""Draws the mission start view's atlas, data/game/textures/mission_goals.png
(512 x 320, with alpha):

    enemy kinds       0   0  64 x 64 each, kinds 0 .. 3 at x 0, 64, 128, 192:
                             a round red badge with a trooper's helmet, a
                             tank, an aircraft and a motorcycle
    prompts         256   0  48 x 48 each at x 256, 304, 352: an empty deck
                             (a hollow square), a ready deck (a tick) and
                             heroes waiting in the collection (an
                             exclamation mark)
    supply types      0  64  64 x 64 each, types 0 .. 5 at x 0 .. 320: a
                             round blue badge with a wrench (repairs), a
                             cross (resurrection), a bomb (security strike),
                             a star (divine hands), a snowflake (freeze) and
                             a double arrow up (level up to the maximum)
    mission pictures  0 128  256 x 192 per world, world 0 at x 0 and world
                             1 at x 256: the world's ground, box-filtered
                             down from data/game/levels/world_N.png, in a
                             gold frame

The pictures are read from the level generator's output, so run
tools/levels/generate.py first when the ground changes. Everything else is
drawn from coverage functions at pixel centres, so rerunning gives the same
file.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_widgets import (GOLD, OUTLINE, Canvas, clamp01, framed_shader, glossy, mix,  # noqa: E402
                          polygon_distance, segment_distance, star_points, vertical)
from pngio import read_png, write_png  # noqa: E402

WIDTH, HEIGHT = 512, 320
TILE = 64
PROMPT = 48
PICTURE_W, PICTURE_H = 256, 192
FRAME = 4
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MARK = (250, 244, 226)
ENEMY_BADGE = ((200, 80, 64), (112, 34, 26))
SUPPLY_BADGE = ((80, 140, 210), (30, 62, 120))


def badge(light, dark, mark):
    """A round badge with a gold rim and the mark (a signed distance) in light ink."""
    fill = glossy(vertical(light, dark, TILE), TILE, 0.3)

    def shader(u, v):
        r = math.hypot(u - 32.0, v - 32.0)
        cover = clamp01(30.5 - r)
        if cover <= 0.0:
            return None
        if r > 27.0:
            return OUTLINE, cover
        if r > 24.5:
            return GOLD, cover
        return mix(fill(u, v), MARK, clamp01(0.5 - mark(u, v))), cover

    return shader


def union(*distances):
    return lambda u, v: min(d(u, v) for d in distances)


def box(cx, cy, hw, hh):
    return lambda u, v: max(abs(u - cx) - hw, abs(v - cy) - hh)


def disc(cx, cy, r):
    return lambda u, v: math.hypot(u - cx, v - cy) - r


def ring(cx, cy, r, width):
    return lambda u, v: abs(math.hypot(u - cx, v - cy) - r) - width


def poly(points):
    return lambda u, v: polygon_distance(u, v, points)


def line(ax, ay, bx, by, width):
    return lambda u, v: segment_distance(u, v, ax, ay, bx, by) - width


# ---------------------------------------------------------------- enemies

def helmet(u, v):
    dome = max(math.hypot(u - 32.0, v - 36.0) - 15.0, v - 36.0)
    return min(dome, max(abs(u - 32.0) - 19.0, abs(v - 37.5) - 2.5))


TANK = union(box(32.0, 38.0, 16.0, 6.0), box(30.0, 29.0, 8.0, 4.0), box(45.0, 28.0, 9.0, 1.6),
             lambda u, v: max(abs(u - 32.0) - 18.0, abs(v - 45.5) - 3.0))
AIRCRAFT = union(box(32.0, 33.0, 3.5, 15.0), box(32.0, 29.0, 19.0, 3.0), box(32.0, 45.0, 8.0, 2.0),
                 disc(32.0, 18.0, 3.5))
MOTORCYCLE = union(ring(21.0, 40.0, 6.5, 2.0), ring(43.0, 40.0, 6.5, 2.0), line(21.0, 40.0, 31.0, 30.0, 2.0),
                   line(31.0, 30.0, 43.0, 40.0, 2.0), line(29.0, 30.0, 39.0, 30.0, 2.0), line(39.0, 30.0, 41.0, 24.0, 1.8))
ENEMY_MARKS = [helmet, TANK, AIRCRAFT, MOTORCYCLE]


# ---------------------------------------------------------------- supplies

WRENCH = union(line(22.0, 42.0, 38.0, 26.0, 3.5),
               lambda u, v: max(math.hypot(u - 41.0, v - 23.0) - 8.0, -(max(abs(u - 45.0) - 3.0, abs(v - 19.0) - 3.0))))
CROSS = union(box(32.0, 32.0, 5.0, 16.0), box(32.0, 32.0, 16.0, 5.0))
BOMB = union(disc(30.0, 36.0, 12.0), box(38.0, 24.0, 3.0, 3.0), line(40.0, 22.0, 45.0, 16.0, 1.2))
STAR = poly(star_points(32.0, 33.0, 17.0, 7.5))


def snowflake(u, v):
    best = 99.0
    for k in range(3):
        a = k * math.pi / 3.0
        dx, dy = 16.0 * math.cos(a), 16.0 * math.sin(a)
        best = min(best, segment_distance(u, v, 32.0 - dx, 32.0 - dy, 32.0 + dx, 32.0 + dy) - 2.0)
    return min(best, math.hypot(u - 32.0, v - 32.0) - 4.0)


LEVEL_UP = union(poly([(32.0, 12.0), (46.0, 26.0), (18.0, 26.0)]), poly([(32.0, 26.0), (46.0, 40.0), (18.0, 40.0)]),
                 box(32.0, 46.0, 5.0, 6.0))
SUPPLY_MARKS = [WRENCH, CROSS, BOMB, STAR, snowflake, LEVEL_UP]


# ---------------------------------------------------------------- prompts

def prompt(fill_light, fill_dark, mark):
    fill = glossy(vertical(fill_light, fill_dark, PROMPT), PROMPT, 0.3)
    return framed_shader(PROMPT, PROMPT, 10.0, [(2.0, OUTLINE), (2.0, GOLD)],
                         lambda u, v: mix(fill(u, v), MARK, clamp01(0.5 - mark(u, v))))


EMPTY_DECK = lambda u, v: abs(max(abs(u - 24.0) - 11.0, abs(v - 24.0) - 11.0)) - 2.0  # noqa: E731
READY = union(line(13.0, 25.0, 21.0, 33.0, 3.0), line(21.0, 33.0, 35.0, 15.0, 3.0))
WAITING = union(box(24.0, 19.0, 3.0, 9.0), disc(24.0, 35.0, 3.5))


# ---------------------------------------------------------------- pictures

def picture(canvas, left, world):
    """The world's ground box-filtered into the frame's inside, then the frame."""
    width, height, rgba = read_png(os.path.join(ROOT, "data", "game", "levels", "world_%d.png" % world))
    inner_w, inner_h = PICTURE_W - 2 * FRAME, PICTURE_H - 2 * FRAME
    for y in range(inner_h):
        y0, y1 = y * height // inner_h, max((y + 1) * height // inner_h, y * height // inner_h + 1)
        for x in range(inner_w):
            x0, x1 = x * width // inner_w, max((x + 1) * width // inner_w, x * width // inner_w + 1)
            total = [0, 0, 0]
            for sy in range(y0, y1):
                row = sy * width * 4
                for sx in range(x0, x1):
                    at = row + sx * 4
                    total[0] += rgba[at]
                    total[1] += rgba[at + 1]
                    total[2] += rgba[at + 2]
            n = (y1 - y0) * (x1 - x0)
            canvas.blend(left + FRAME + x, 128 + FRAME + y, (total[0] / n, total[1] / n, total[2] / n), 1.0)

    def frame(u, v):
        depth = min(u, v, PICTURE_W - u, PICTURE_H - v)
        if depth >= FRAME:
            return None
        return (OUTLINE if depth < 1.5 else GOLD), 1.0

    canvas.paint(left, 128, PICTURE_W, PICTURE_H, frame)


def main():
    canvas = Canvas(WIDTH, HEIGHT)
    for kind, mark in enumerate(ENEMY_MARKS):
        canvas.paint(kind * TILE, 0, TILE, TILE, badge(ENEMY_BADGE[0], ENEMY_BADGE[1], mark))
    for kind, mark in enumerate(SUPPLY_MARKS):
        canvas.paint(kind * TILE, TILE, TILE, TILE, badge(SUPPLY_BADGE[0], SUPPLY_BADGE[1], mark))
    prompts = [((120, 110, 96), (70, 62, 52), EMPTY_DECK), ((96, 170, 80), (40, 96, 36), READY),
               ((220, 170, 60), (140, 96, 24), WAITING)]
    for i, (light, dark, mark) in enumerate(prompts):
        canvas.paint(256 + i * PROMPT, 0, PROMPT, PROMPT, prompt(light, dark, mark))
    for world in (0, 1):
        picture(canvas, world * PICTURE_W, world)
    write_png(os.path.join(ROOT, "data", "game", "textures", "mission_goals.png"), WIDTH, HEIGHT, canvas.rgba())


if __name__ == "__main__":
    main()
