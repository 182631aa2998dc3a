#!/usr/bin/env python3
"""Draws the texture of the game's small dialogs, data/textures/dialog.png.

512 x 256 with alpha: a 400 x 200 panel at (0, 0) (rounded, olive with a dark
rim and a vertical shade) and two 140 x 44 button faces below it, "out" at
(0, 208) and "pressed" at (144, 208) (the pressed face darker, lit from
below); beside the panel the same faces 108 wide, for three buttons in a
row of a narrow panel: "out" at (402, 0), "pressed" at (402, 48). Rerunning
gives the same file.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngio import write_png  # noqa: E402

WIDTH, HEIGHT = 512, 256
PANEL = (0, 0, 400, 200)
BUTTON_OUT = (0, 208, 140, 44)
BUTTON_PRESSED = (144, 208, 140, 44)
SMALL_OUT = (402, 0, 108, 44)
SMALL_PRESSED = (402, 48, 108, 44)


def rounded_alpha(x, y, box, radius):
    """Coverage (0 to 255) of a rounded rectangle at a pixel."""
    left, top, width, height = box
    right, bottom = left + width - 1, top + height - 1
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    distance = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
    return int(max(0.0, min(1.0, radius + 0.5 - distance)) * 255)


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour)


def panel_pixel(x, y, box=PANEL):
    """A pixel of the panel that fills the box: other screens draw taller panels of the same look."""
    left, top, width, height = box
    alpha = rounded_alpha(x, y, box, 16)
    edge = min(x - left, y - top, left + width - 1 - x, top + height - 1 - y)
    if alpha < 255 or edge < 4:
        return (40, 44, 24, alpha)
    if edge < 7:
        return (150, 160, 92, 255)
    return shade((82, 92, 46), 1.0 - 0.3 * (y - top) / (height - 1)) + (255,)


def button_pixel(x, y, box, pressed):
    left, top, width, height = box
    alpha = rounded_alpha(x, y, box, 10)
    edge = min(x - left, y - top, left + width - 1 - x, top + height - 1 - y)
    if alpha < 255 or edge < 3:
        return (36, 30, 12, alpha)
    t = (y - top) / (height - 1)
    factor = 0.75 + 0.35 * t if pressed else 1.15 - 0.35 * t
    return shade((196, 160, 60), factor) + (255,)


def inside(box, x, y):
    left, top, width, height = box
    return left <= x < left + width and top <= y < top + height


def draw():
    pixels = bytearray()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if inside(PANEL, x, y):
                pixel = panel_pixel(x, y)
            elif inside(BUTTON_OUT, x, y):
                pixel = button_pixel(x, y, BUTTON_OUT, False)
            elif inside(BUTTON_PRESSED, x, y):
                pixel = button_pixel(x, y, BUTTON_PRESSED, True)
            elif inside(SMALL_OUT, x, y):
                pixel = button_pixel(x, y, SMALL_OUT, False)
            elif inside(SMALL_PRESSED, x, y):
                pixel = button_pixel(x, y, SMALL_PRESSED, True)
            else:
                pixel = (0, 0, 0, 0)
            pixels += bytes(pixel)
    return pixels


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = os.path.join(root, "data", "textures")
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, "dialog.png"), WIDTH, HEIGHT, draw())


if __name__ == "__main__":
    main()
