#!/usr/bin/env python3
"""Draws the mission screen's HUD art: data/game/textures/hud.png (224 x 168,
with alpha) and the overlay laid over the battle, data/game/textures/overlay.png
(128 x 96, stretched over the screen by the game).

hud.png holds round 56 x 56 buttons, each face at the rectangle the mission's
layout ("game/game.xml") names:

    back out           0   0   three bars: the in-game menu
    back pressed      56   0
    pause out        112   0   two bars: the game runs
    pause pressed    168   0
    paused out         0  56   a triangle on a lit face: the game is paused
    paused pressed    56  56
    fast off out     112  56   a double triangle, dim: normal speed
    fast off pressed 168  56
    fast on out        0 112   the same on a lit face: the speed-up runs
    fast on pressed   56 112

overlay.png darkens the screen's edges a little and lays a soft band along
the top, where the counters and the buttons sit, and along the bottom, where
the towers bar sits. Every pixel is computed from coverage at its centre, so
rerunning gives the same files.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_widgets import Canvas, clamp01, mix, rounded_box_distance  # noqa: E402
from pngio import write_png  # noqa: E402

SIZE = 56
RIM = (40, 34, 18)
FACE = (86, 98, 52)
FACE_LIT = (222, 184, 76)
ICON = (244, 235, 205)
ICON_DARK = (60, 44, 20)


def button_face(canvas, left, top, lit, pressed):
    """A round face: a dark rim, then a face lit from above (from below when pressed)."""
    base = FACE_LIT if lit else FACE
    radius = SIZE / 2.0 - 1.0

    def shader(u, v):
        d = math.hypot(u - SIZE / 2.0, v - SIZE / 2.0) - radius
        cover = clamp01(0.5 - d)
        if cover <= 0.0:
            return None
        if -d < 3.0:
            return RIM, cover
        t = v / SIZE
        light = 0.8 + 0.45 * t if pressed else 1.2 - 0.45 * t
        return mix((0, 0, 0), base, min(light, 1.0)) if light <= 1.0 else mix(base, (255, 255, 255), light - 1.0), cover

    canvas.paint(left, top, SIZE, SIZE, shader)


def icon(canvas, left, top, inside, colour, pressed):
    """Paints the pixels for which inside(x, y) holds, in face coordinates centred on (0, 0), 2x2 supersampled."""
    shift = 1.5 if pressed else 0.0

    def shader(u, v):
        hits = 0
        for dx in (-0.25, 0.25):
            for dy in (-0.25, 0.25):
                if inside(u + dx - SIZE / 2.0, v + dy - SIZE / 2.0 - shift):
                    hits += 1
        return (colour, hits / 4.0) if hits else None

    canvas.paint(left, top, SIZE, SIZE, shader)


def bars(x, y):
    return abs(x) < 12 and any(abs(y - row) < 2.5 for row in (-8, 0, 8))


def pause_bars(x, y):
    return abs(y) < 11 and (abs(x + 6) < 3.5 or abs(x - 6) < 3.5)


def triangle(x, y, left=-8.0, width=19.0, half=11.0):
    """A triangle pointing right with its base at x = left."""
    t = (x - left) / width
    return 0.0 <= t <= 1.0 and abs(y) <= half * (1.0 - t)


def double_triangle(x, y):
    return triangle(x, y, -14.0, 14.0, 10.0) or triangle(x, y, 0.0, 14.0, 10.0)


def draw_buttons(canvas):
    faces = [
        (0, 0, False, bars), (112, 0, False, pause_bars), (0, 56, True, triangle),
        (112, 56, False, double_triangle), (0, 112, True, double_triangle),
    ]
    for left, top, lit, shape in faces:
        for pressed in (False, True):
            x = left + (SIZE if pressed else 0)
            button_face(canvas, x, top, lit, pressed)
            icon(canvas, x, top, shape, ICON_DARK if lit else ICON, pressed)


def overlay_pixels(width, height):
    """A soft vignette with a darker band at the top and the bottom."""
    pixels = bytearray()
    for y in range(height):
        for x in range(width):
            u = (x + 0.5) / width * 2.0 - 1.0
            v = (y + 0.5) / height * 2.0 - 1.0
            edge = clamp01((math.hypot(u * 0.9, v) - 0.75) / 0.6)
            top = clamp01(1.0 - (y + 0.5) / (height * 0.09))
            bottom = clamp01(((y + 0.5) - height * 0.86) / (height * 0.14))
            alpha = clamp01(0.45 * edge + 0.5 * top + 0.35 * bottom)
            pixels += bytes((8, 10, 4, int(round(alpha * 255))))
    return pixels


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = os.path.join(root, "data", "game", "textures")
    canvas = Canvas(224, 168)
    draw_buttons(canvas)
    write_png(os.path.join(folder, "hud.png"), 224, 168, canvas.rgba())
    write_png(os.path.join(folder, "overlay.png"), 128, 96, overlay_pixels(128, 96))


if __name__ == "__main__":
    main()
