#!/usr/bin/env python3
"""Draws the game's logo texture, data/textures/logo.png (256 x 64, with alpha).

A rounded olive banner with a darker rim and a vertical shade, the name in
blocky 5 x 7 letters with a drop shadow. Rerunning gives the same file.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngio import write_png  # noqa: E402

WIDTH, HEIGHT = 256, 64
NAME = "BRAXWELL"

# 5 x 7 letters, one string per row, '#' set.
GLYPHS = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
}
SCALE = 5          # pixels per font cell
ADVANCE = 6        # cells per letter, one of spacing
ORIGIN = ((WIDTH - (len(NAME) * ADVANCE - 1) * SCALE) // 2, (HEIGHT - 7 * SCALE) // 2)


def banner_alpha(x, y):
    """Coverage of the rounded banner at a pixel (0 to 255), corners of radius 14."""
    radius, inset = 14, 2
    left, top, right, bottom = inset, inset, WIDTH - 1 - inset, HEIGHT - 1 - inset
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    distance = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
    return int(max(0.0, min(1.0, radius + 0.5 - distance)) * 255)


def letter_cells():
    cells = set()
    origin_x, origin_y = ORIGIN
    for index, letter in enumerate(NAME):
        for row, line in enumerate(GLYPHS[letter]):
            for col, mark in enumerate(line):
                if mark == "#":
                    cells.add((origin_x + (index * ADVANCE + col) * SCALE, origin_y + row * SCALE))
    return cells


def inside_letter(cells, x, y):
    return (x - (x - ORIGIN[0]) % SCALE, y - (y - ORIGIN[1]) % SCALE) in cells


def draw():
    cells = letter_cells()
    pixels = bytearray()
    for y in range(HEIGHT):
        shade = 1.0 - 0.35 * y / (HEIGHT - 1)
        for x in range(WIDTH):
            alpha = banner_alpha(x, y)
            rim = alpha < 255 or min(x, y, WIDTH - 1 - x, HEIGHT - 1 - y) < 5
            if rim:
                colour = (52, 58, 30)
            else:
                colour = tuple(int(c * shade) for c in (112, 124, 62))
            if inside_letter(cells, x, y):
                colour = (236, 206, 92) if y % SCALE else (255, 234, 140)
            elif inside_letter(cells, x - 2, y - 2):
                colour = (30, 32, 16)
            pixels += bytes(colour) + bytes((alpha,))
    return pixels


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = os.path.join(root, "data", "textures")
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, "logo.png"), WIDTH, HEIGHT, draw())


if __name__ == "__main__":
    main()
