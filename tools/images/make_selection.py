#!/usr/bin/env python3
"""Draws the selection screen's pictures into data/missionselector/.

    make_selection.py

Rerunning gives the same files. The world icons are the worlds' own level
backgrounds (data/game/levels/world_N.png, written by tools/levels) shrunk
four times and framed, so run this after the level generator.

    background.png   1024 x 768, opaque: a campaign map at night, a faint
                     grid and contour lines under a dark vignette
    world_N.png       256 x 192: world N's battlefield in a gold frame
    comming_soon.png  256 x 192: a dark veil with an hourglass (the overlay
                      of a world that is not out yet)
    selection.png     512 x 512, at the rectangles selectionmanager.xml names:

    mission frames    0   0   96 x 96 each, six frames wrapping after the
                                fifth onto (0, 96): 0 closed (grey, padlock),
                                1 open (gold), 2..5 won (green, with one,
                                two, three stars and a gold rim at 5)
    lock              0 200  128 x 128  padlock on a dark disc
    not all levels  136 200   96 x 96   a half-filled badge
    page dots       240 200   20 x 20 each: current (gold), other (slate)
    back out        300 200   64 x 64   round, left arrow
    back pressed    370 200   64 x 64
    shop out          0 340  200 x 56   pill with a crate icon
    shop pressed      0 400  200 x 56
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_splash import Canvas, circle, covered, hex_colour, mix, polygon, ring, rounded_rect  # noqa: E402
from pngio import read_png, write_png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "data", "missionselector")
LEVELS = os.path.join(ROOT, "data", "game", "levels")
WORLDS = (0, 1)

GOLD = hex_colour("c4a03c")
GOLD_LIGHT = hex_colour("f0d888")
SLATE = hex_colour("3a4458")
INK = hex_colour("0c0e14")


def vertical(top_colour, bottom_colour, y0, y1):
    return lambda x, y: mix(top_colour, bottom_colour, (y - y0) / max(1.0, y1 - y0))


def framed_box(canvas, x, y, w, h, radius, rim, top_colour, bottom_colour, rim_colour=GOLD):
    box = (int(x), int(y), int(x + w) + 1, int(y + h) + 1)
    canvas.fill(lambda px, py: rim_colour, covered(rounded_rect(x, y, x + w, y + h, radius)), box)
    canvas.fill(vertical(top_colour, bottom_colour, y, y + h),
                covered(rounded_rect(x + rim, y + rim, x + w - rim, y + h - rim, max(1, radius - rim))), box)


# ---------------------------------------------------------------- background


def background():
    """Written straight into bytes: a canvas of this size would be slow and large."""
    w, h = 1024, 768
    out = bytearray(w * h * 4)
    top, bottom = (16, 24, 40), (30, 44, 52)
    for y in range(h):
        t = y / (h - 1)
        row = [top[i] + (bottom[i] - top[i]) * t for i in range(3)]
        for x in range(w):
            # Contour lines of a made-up terrain, and the map's grid every 64 pixels.
            height = math.sin(x * 0.011) * 1.3 + math.cos(y * 0.014 + x * 0.004) * 1.1 + math.sin((x + y) * 0.007) * 0.8
            contour = max(0.0, 1.0 - abs(math.sin(height * 3.2)) * 9.0) * 0.18
            grid = 0.10 if (x % 64 == 0 or y % 64 == 0) else 0.0
            dx, dy = (x - w / 2) / (w / 2), (y - h / 2) / (h / 2)
            vignette = max(0.35, 1.0 - 0.55 * (dx * dx + dy * dy))
            at = (y * w + x) * 4
            for i, tint in enumerate((120, 150, 140)):
                value = (row[i] + tint * (contour + grid)) * vignette
                out[at + i] = max(0, min(255, int(value + 0.5)))
            out[at + 3] = 255
    return w, h, out


# ---------------------------------------------------------------- world icons


def world_icon(number):
    sw, sh, src = read_png(os.path.join(LEVELS, "world_%d.png" % number))
    w, h, factor = 256, 192, sw // 256
    c = Canvas(w, h)
    frame = rounded_rect(1, 1, w - 1, h - 1, 18)
    inner = rounded_rect(7, 7, w - 7, h - 7, 13)
    c.fill(lambda x, y: GOLD, covered(frame))

    def shrunk(x, y):
        sx, sy = int(x) * factor, int(y) * factor
        total = [0, 0, 0]
        for dy in range(factor):
            for dx in range(factor):
                at = ((min(sh - 1, sy + dy)) * sw + min(sw - 1, sx + dx)) * 4
                for i in range(3):
                    total[i] += src[at + i]
        n = factor * factor * 255.0
        return (total[0] / n, total[1] / n, total[2] / n, 1.0)

    c.fill(shrunk, covered(inner))
    c.fill(lambda x, y: GOLD_LIGHT[:3] + (0.5,), covered(ring(inner, 1.5)))
    return c


def comming_soon():
    c = Canvas(256, 192)
    c.fill(lambda x, y: (0.02, 0.03, 0.06, 0.62), covered(rounded_rect(7, 7, 249, 185, 13)))
    glass = polygon([(104, 52), (152, 52), (132, 96), (152, 140), (104, 140), (124, 96)])
    c.fill(lambda x, y: GOLD_LIGHT, covered(ring(glass, 4.0)))
    c.fill(lambda x, y: GOLD, covered(polygon([(112, 132), (144, 132), (128, 110)])))
    for y0 in (46, 140):
        c.fill(lambda x, y: GOLD, covered(rounded_rect(96, y0, 160, y0 + 7, 3)))
    return c


# ---------------------------------------------------------------- the atlas


def star(cx, cy, r):
    points = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.45
        points.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    return polygon(points)


def padlock(canvas, cx, cy, size, colour):
    body = rounded_rect(cx - size * 0.5, cy - size * 0.1, cx + size * 0.5, cy + size * 0.55, size * 0.1)
    shackle = ring(circle(cx, cy - size * 0.12, size * 0.3), size * 0.12)

    def arch(x, y):
        return shackle(x, y) if y < cy - size * 0.05 else 99.0

    canvas.fill(lambda x, y: colour, covered(arch))
    canvas.fill(lambda x, y: colour, covered(body))
    canvas.fill(lambda x, y: INK[:3] + (0.7,), covered(circle(cx, cy + size * 0.2, size * 0.09)))


def mission_frame(c, index):
    ox, oy = (index * 96, 0) if index < 5 else (0, 96)
    box = (ox, oy, ox + 96, oy + 96)
    if index == 0:
        framed_box(c, ox + 8, oy + 8, 80, 80, 16, 4, hex_colour("545a64"), hex_colour("2c3038"), hex_colour("6a6e76"))
        padlock(c, ox + 48, oy + 44, 34, hex_colour("a0a4ac"))
        return
    if index == 1:
        framed_box(c, ox + 8, oy + 8, 80, 80, 16, 4, hex_colour("e8b848"), hex_colour("a06a1c"), GOLD_LIGHT)
        return
    rim = GOLD_LIGHT if index == 5 else hex_colour("8ac46a")
    framed_box(c, ox + 8, oy + 8, 80, 80, 16, 4, hex_colour("4a9a52"), hex_colour("1e5a2a"), rim)
    stars = min(3, index - 1)
    for k in range(stars):
        sx = ox + 48 + (k - (stars - 1) / 2.0) * 22
        c.fill(lambda x, y: GOLD_LIGHT, covered(star(sx, oy + 74, 9)), box)


def atlas():
    c = Canvas(512, 512)
    for index in range(6):
        mission_frame(c, index)
    # The lock of a closed world.
    c.fill(lambda x, y: (0.02, 0.03, 0.06, 0.7), covered(circle(64, 264, 60)))
    padlock(c, 64, 258, 64, GOLD_LIGHT)
    # Not every mission out yet: a badge half filled.
    c.fill(lambda x, y: INK[:3] + (0.8,), covered(circle(184, 248, 44)))
    c.fill(lambda x, y: GOLD_LIGHT, covered(ring(circle(184, 248, 36), 5)))
    c.fill(lambda x, y: GOLD, covered(lambda x, y: max(circle(184, 248, 28)(x, y), x - 184)))
    # Page dots.
    c.fill(lambda x, y: GOLD_LIGHT, covered(circle(250, 210, 7)))
    c.fill(lambda x, y: SLATE, covered(circle(270, 210, 6)))
    # Back: a round button with an arrow pointing left.
    for left, face in ((300, hex_colour("2c3444")), (370, hex_colour("1a2030"))):
        c.fill(lambda x, y: GOLD, covered(circle(left + 32, 232, 30)))
        c.fill(lambda x, y, f=face: f, covered(circle(left + 32, 232, 25)))
        arrow = polygon([(left + 16, 232), (left + 32, 216), (left + 32, 226), (left + 46, 226), (left + 46, 238),
                         (left + 32, 238), (left + 32, 248)])
        c.fill(lambda x, y: GOLD_LIGHT, covered(arrow))
    # Shop: a pill with a crate at its left end.
    for top, face_top, face_bottom in ((340, "3a6a2a", "1c3a12"), (400, "2a4a1e", "14280c")):
        framed_box(c, 0, top, 200, 56, 26, 4, hex_colour(face_top), hex_colour(face_bottom))
        framed_box(c, 16, top + 14, 28, 28, 3, 2, hex_colour("b08040"), hex_colour("7a5224"), hex_colour("4a3014"))
        c.fill(lambda x, y: hex_colour("4a3014"), covered(polygon([(18, top + 16), (21, top + 16), (42, top + 37), (42, top + 40),
                                                                   (39, top + 40), (18, top + 19)])))
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    w, h, data = background()
    write_png(os.path.join(OUT, "background.png"), w, h, bytes(data))
    for number in WORLDS:
        canvas = world_icon(number)
        write_png(os.path.join(OUT, "world_%d.png" % number), canvas.width, canvas.height, canvas.rgba_bytes())
    for name, draw in (("comming_soon.png", comming_soon), ("selection.png", atlas)):
        canvas = draw()
        write_png(os.path.join(OUT, name), canvas.width, canvas.height, canvas.rgba_bytes())


if __name__ == "__main__":
    main()
