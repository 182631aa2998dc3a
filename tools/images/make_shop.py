#!/usr/bin/env python3
"""Draws the shop's textures: data/textures/shop.png and data/textures/roulette.png.

shop.png, 1024 x 1024 with alpha:
  (0, 0)     760 x 540  the shop's panel (dark steel, a lighter rim, a title band)
  (0, 560)   180 x 48   tab face, idle;  (184, 560) the same, selected (lit)
  (400, 560) 48 x 48    close button (a red disc with a cross); (452, 560) pressed
  (512, 560) 160 x 48   continue button face; (676, 560) pressed
  (840, 560) 32 x 32    star
  (880, 560) 32 x 32    coin
  (0, 620)   700 x 320  locked overlay (dark veil with a padlock in its middle)
  (720, 620) 96 x 96    towers emblem;  (820, 620) hero emblem;  (920, 620) base emblem
  (720, 720) 140 x 24   counter background

roulette.png, 1024 x 1024 with alpha:
  (0, 520)   440 x 480  the roulette's panel
  (0, 0)     320 x 320  the sector disc: 12 alternating sectors (the dialog's own picture)
  (512, 0)   320 x 320  the wheel's rim and hub, transparent between them (drawn over the arrows)
  (330, 0)   150 x 24   arrow (pointing right, its foot at the left end)
  (330, 30)  48 x 48    stars prize;  (380, 30) repair prize (a wrench on a disc)
  (330, 160) 160 x 48   spin button; (330, 212) pressed
  (330, 270) 48 x 48    close button; (382, 270) pressed

Everything is computed from the geometry alone: rerunning gives the same files.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from canvas import Canvas, rounded  # noqa: E402
from pngio import write_png  # noqa: E402


def panel(x, y, w, h):
    a = rounded(x, y, w, h, 18) * 255
    edge = min(x, y, w - 1 - x, h - 1 - y)
    if edge < 4:
        return (30, 34, 40, a)
    if edge < 8:
        return (150, 160, 170, a)
    if y < 70:
        return (70, 84, 100, a)
    t = y / (h - 1)
    return (46 - 14 * t, 54 - 14 * t, 64 - 12 * t, a)


def face(base, lit):
    def colour(x, y, w, h):
        a = rounded(x, y, w, h, 10) * 255
        edge = min(x, y, w - 1 - x, h - 1 - y)
        if edge < 3:
            return (24, 22, 16, a)
        t = y / (h - 1)
        f = (1.15 - 0.35 * t) if lit else (0.75 + 0.3 * t)
        return (base[0] * f, base[1] * f, base[2] * f, a)
    return colour


def disc(fg, mark):
    def colour(x, y, w, h):
        r = w / 2 - 1
        d = math.hypot(x - w / 2 + 0.5, y - h / 2 + 0.5)
        a = max(0.0, min(1.0, r + 0.5 - d)) * 255
        if mark(x - w / 2 + 0.5, y - h / 2 + 0.5, r):
            return (245, 240, 230, a)
        if d > r - 3:
            return (30, 20, 20, a)
        return fg + (a,)
    return colour


def cross(dx, dy, r):
    return abs(abs(dx) - abs(dy)) < 3 and abs(dx) < r * 0.5


def star_shape(dx, dy, r):
    angle = math.atan2(dy, dx) + math.pi / 2
    spike = 0.55 + 0.45 * abs(math.cos(2.5 * angle))
    return math.hypot(dx, dy) < r * 0.8 * spike


def wrench(dx, dy, r):
    return (abs(dx - dy) < 4 and abs(dx) < r * 0.55) or math.hypot(dx + r * 0.4, dy + r * 0.4) < r * 0.25


def icon(fg, mark):
    body = disc(fg, mark)

    def colour(x, y, w, h):
        return body(x, y, w, h)
    return colour


def veil(x, y, w, h):
    cx, cy = w / 2, h / 2
    # A padlock: a shackle ring above a body.
    body = abs(x - cx) < 40 and 0 < y - cy < 60
    ring = 22 < math.hypot(x - cx, y - cy) < 32 and y < cy
    if body or ring:
        return (200, 190, 150, 235)
    return (10, 12, 16, 170)


def emblem(shape):
    def colour(x, y, w, h):
        base = rounded(x, y, w, h, 14) * 255
        if shape(x - w / 2, y - h / 2):
            return (230, 200, 110, base)
        return (64, 78, 92, base)
    return colour


def tower(dx, dy):
    return (abs(dx) < 14 and -20 < dy < 34) or (abs(dx) < 24 and 22 < dy < 34) or (abs(dy + 26) < 8 and abs(dx) < 20)


def hero(dx, dy):
    return math.hypot(dx, dy + 14) < 14 or (abs(dx) < 22 and 4 < dy < 34 and abs(dx) < 8 + (dy - 4))


def base(dx, dy):
    return (abs(dx) < 32 and 0 < dy < 30) or (abs(dx) < 32 - abs(dy) * 1.1 and -30 < dy <= 0)


def counter(x, y, w, h):
    return (16, 20, 26, rounded(x, y, w, h, 10) * 200)


def wheel(x, y, w, h):
    dx, dy = x - w / 2 + 0.5, y - h / 2 + 0.5
    d = math.hypot(dx, dy)
    r = w / 2 - 1
    a = max(0.0, min(1.0, r + 0.5 - d)) * 255
    sector = int(((math.degrees(math.atan2(dy, dx)) + 360.0) % 360.0) // 30)
    if sector % 2 == 0:
        return (150, 50, 40, a)
    return (230, 210, 170, a)


def rim(x, y, w, h):
    dx, dy = x - w / 2 + 0.5, y - h / 2 + 0.5
    d = math.hypot(dx, dy)
    r = w / 2 - 1
    a = max(0.0, min(1.0, r + 0.5 - d)) * 255
    if d > r - 10:
        return (120, 90, 40, a)
    if d < 16:
        return (200, 170, 90, 255)
    return (0, 0, 0, 0)


def arrow(x, y, w, h):
    half = h / 2
    tip = w - 30
    if x >= tip:
        inside = abs(y - half + 0.5) < ((w - x) / 30.0) * half
    else:
        inside = abs(y - half + 0.5) < 4
    return (240, 230, 60, 255) if inside else (0, 0, 0, 0)


def draw_shop():
    c = Canvas(1024, 1024)
    c.fill((0, 0, 760, 540), panel)
    c.fill((0, 560, 180, 48), face((110, 120, 130), False))
    c.fill((184, 560, 180, 48), face((200, 170, 80), True))
    c.fill((400, 560, 48, 48), icon((190, 40, 30), cross))
    c.fill((452, 560, 48, 48), icon((130, 30, 20), cross))
    c.fill((512, 560, 160, 48), face((80, 160, 70), True))
    c.fill((676, 560, 160, 48), face((60, 120, 50), False))
    c.fill((840, 560, 32, 32), icon((40, 60, 120), star_shape))
    c.fill((880, 560, 32, 32), icon((170, 130, 30), lambda dx, dy, r: math.hypot(dx, dy) < r * 0.5))
    c.fill((0, 620, 700, 320), veil)
    c.fill((720, 620, 96, 96), emblem(tower))
    c.fill((820, 620, 96, 96), emblem(hero))
    c.fill((920, 620, 96, 96), emblem(base))
    c.fill((720, 720, 140, 24), counter)
    return c


def draw_roulette():
    c = Canvas(1024, 1024)
    c.fill((0, 520, 440, 480), panel)
    c.fill((0, 0, 320, 320), wheel)
    c.fill((512, 0, 320, 320), rim)
    c.fill((330, 0, 150, 24), arrow)
    c.fill((330, 30, 48, 48), icon((40, 60, 120), star_shape))
    c.fill((380, 30, 48, 48), icon((60, 110, 60), wrench))
    c.fill((330, 160, 160, 48), face((200, 150, 50), True))
    c.fill((330, 212, 160, 48), face((150, 110, 40), False))
    c.fill((330, 270, 48, 48), icon((190, 40, 30), cross))
    c.fill((382, 270, 48, 48), icon((130, 30, 20), cross))
    return c


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = os.path.join(root, "data", "textures")
    os.makedirs(folder, exist_ok=True)
    for name, canvas in (("shop.png", draw_shop()), ("roulette.png", draw_roulette())):
        write_png(os.path.join(folder, name), canvas.width, canvas.height, canvas.pixels)


if __name__ == "__main__":
    main()
