#!/usr/bin/env python3
"""Draws the towers column of the shop: data/textures/shop_towers.png.

shop_towers.png, 1024 x 1024 with alpha:
  (0, 0), (450, 0), (0, 400), (450, 400)  440 x 390  tower page backgrounds (green, blue, amber, red)
  (900, 0)   48 x 48   level ring (drawn over the perk's shop icon)
  (900, 50)  48 x 48   grayed level: a grey ring over a dark veil (locked)
  (900, 100) 64 x 64   selection halo (hotspot 8, 8)
  (0, 800)   168 x 72  fork arrow, frame 0 lit (bought out); (168, 800) frame 1 dim
  (340, 800) 48 x 72   straight arrow, frame 0 lit;          (388, 800) frame 1 dim
  (0, 880)   48 x 48   effective-target icons: trooper, tank (50, 880), aircraft (100, 880), motorcycle (150, 880)
  (200, 880) 180 x 56  buy button; (390, 880) pressed; (580, 880) disabled
  (900, 170) 64 x 84   tower selector plate (behind a tower's own level); (900, 260) pressed

Everything is computed from the geometry alone: rerunning gives the same file.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from canvas import Canvas, rounded  # noqa: E402
from pngio import write_png_filtered  # noqa: E402

SIZE = 1024


def background(tint):
    def colour(x, y, w, h):
        a = rounded(x, y, w, h, 16) * 235
        edge = min(x, y, w - 1 - x, h - 1 - y)
        if edge < 3:
            return (20, 24, 28, a)
        grid = (x % 40 == 0 or y % 40 == 0)
        t = y / (h - 1)
        f = 0.55 - 0.25 * t + (0.06 if grid else 0.0)
        return (tint[0] * f, tint[1] * f, tint[2] * f, a)
    return colour


def ring(rim, veil):
    def colour(x, y, w, h):
        d = math.hypot(x - w / 2 + 0.5, y - h / 2 + 0.5)
        r = w / 2 - 1
        a = max(0.0, min(1.0, r + 0.5 - d))
        if d > r - 4:
            return rim + (255 * a,)
        if veil is not None:
            return veil
        return (0, 0, 0, 0)
    return colour


def halo(x, y, w, h):
    d = math.hypot(x - w / 2 + 0.5, y - h / 2 + 0.5)
    glow = max(0.0, 1.0 - abs(d - 27) / 5)
    return (255, 230, 120, 255 * glow)


def segment_distance(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(px - ax - t * vx, py - ay - t * vy)


def arrow(segments, lit):
    rgb = (240, 200, 90) if lit else (110, 116, 124)

    def colour(x, y, w, h):
        d = min(segment_distance(x, y, *s) for s in segments)
        a = max(0.0, min(1.0, 3.5 - d))
        return rgb + (255 * a,)
    return colour


# The fork leaves the top middle of a level's icon and ends under its two upgrades, 60 px to either side.
FORK = [(84, 72, 84, 40), (24, 40, 144, 40), (24, 40, 24, 0), (144, 40, 144, 0)]
STRAIGHT = [(24, 72, 24, 0)]


def unit_icon(shape):
    def colour(x, y, w, h):
        a = rounded(x, y, w, h, 10) * 255
        if shape(x - w / 2 + 0.5, y - h / 2 + 0.5):
            return (235, 230, 210, a)
        return (54, 66, 80, a)
    return colour


def trooper(dx, dy):
    return math.hypot(dx, dy + 10) < 7 or (abs(dx) < 8 and -2 < dy < 16)


def tank(dx, dy):
    return (abs(dx) < 16 and 0 < dy < 12) or (abs(dx + 2) < 8 and -8 < dy <= 0) or (4 < dx < 20 and -6 < dy < -2)


def aircraft(dx, dy):
    return (abs(dx) < 3 and abs(dy) < 18) or (abs(dy + 2) < 3 and abs(dx) < 18) or (abs(dy - 14) < 2 and abs(dx) < 8)


def motorcycle(dx, dy):
    wheel = any(4 < math.hypot(dx - cx, dy - 8) < 8 for cx in (-11, 11))
    return wheel or (abs(dy + 2) < 3 and abs(dx) < 12) or (abs(dx - 6) < 3 and -12 < dy < 0)


def face(base, lit):
    def colour(x, y, w, h):
        a = rounded(x, y, w, h, 12) * 255
        edge = min(x, y, w - 1 - x, h - 1 - y)
        if edge < 3:
            return (20, 24, 16, a)
        t = y / (h - 1)
        f = (1.15 - 0.35 * t) if lit else (0.8 + 0.25 * t)
        return (base[0] * f, base[1] * f, base[2] * f, a)
    return colour


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "textures", "shop_towers.png")
    c = Canvas(SIZE, SIZE)
    tints = [(120, 200, 120), (110, 150, 230), (230, 180, 90), (230, 110, 100)]
    for (x, y), tint in zip([(0, 0), (450, 0), (0, 400), (450, 400)], tints):
        c.fill((x, y, 440, 390), background(tint))
    c.fill((900, 0, 48, 48), ring((225, 190, 90), None))
    c.fill((900, 50, 48, 48), ring((120, 124, 130), (16, 18, 22, 170)))
    c.fill((900, 100, 64, 64), halo)
    c.fill((0, 800, 168, 72), arrow(FORK, True))
    c.fill((168, 800, 168, 72), arrow(FORK, False))
    c.fill((340, 800, 48, 72), arrow(STRAIGHT, True))
    c.fill((388, 800, 48, 72), arrow(STRAIGHT, False))
    for i, shape in enumerate([trooper, tank, aircraft, motorcycle]):
        c.fill((i * 50, 880, 48, 48), unit_icon(shape))
    c.fill((200, 880, 180, 56), face((90, 180, 80), False))
    c.fill((390, 880, 180, 56), face((90, 180, 80), True))
    c.fill((580, 880, 180, 56), face((110, 110, 110), False))
    c.fill((900, 170, 64, 84), face((60, 72, 88), False))
    c.fill((900, 260, 64, 84), face((60, 72, 88), True))
    write_png_filtered(out, SIZE, SIZE, c.pixels)


if __name__ == "__main__":
    main()
