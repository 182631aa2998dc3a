#!/usr/bin/env python3
"""Draws the mission-over panel's art and the info string's dot font.

data/game/textures/mission_over.png (512 x 512, with alpha):

    medal backs     0   0  three 56 x 56 dim discs, bronze, silver, gold,
                    56   0  the empty shape a tier fills from the bottom
                   112   0
    medals          0  56  the same discs lit, with a star embossed
                    56  56
                   112  56
    heart         168   0  a 40 x 36 heart beside the lives counter
    star          168  40  a 28 x 28 star beside the award counter
    dot           208   0  an 8 x 8 soft round dot of the info string
    panel           0 192  the 400 x 320 panel in one piece, drawn as the
                           small dialogs' panel (tools/images/make_dialog.py)

data/game/infostring.mask: the info string's font mask, one byte per dot (0 a
lit dot, 1 dark), 7 rows of 5 columns per symbol, symbols side by side in the
order of SYMBOLS. Every pixel is computed from coverage at its centre, so
rerunning gives the same files.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_widgets import Canvas, clamp01, mix, polygon_distance, star_points  # noqa: E402
from make_dialog import panel_pixel  # noqa: E402
from pngio import write_png  # noqa: E402

WIDTH, HEIGHT = 512, 512
PANEL = (0, 192, 400, 320)
TIERS = [((120, 72, 36), (214, 140, 80)), ((120, 124, 132), (226, 230, 238)), ((150, 112, 20), (255, 214, 90))]

SYMBOLS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ !?+-:%"
# Each symbol as 7 rows of 5 columns, "#" lit.
GLYPHS = {
    "0": [" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "],
    "1": ["  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "],
    "2": [" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"],
    "3": ["#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "],
    "4": ["   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "],
    "5": ["#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "],
    "6": ["  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "],
    "7": ["#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "],
    "8": [" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "],
    "9": [" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "],
    "A": [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "B": ["#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "],
    "C": [" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "],
    "D": ["#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "],
    "E": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"],
    "F": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "],
    "G": [" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"],
    "H": ["#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "I": [" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "],
    "J": ["  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "],
    "K": ["#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"],
    "L": ["#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"],
    "M": ["#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"],
    "N": ["#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"],
    "O": [" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "P": ["#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "],
    "Q": [" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"],
    "R": ["#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"],
    "S": [" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "],
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "],
    "U": ["#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "V": ["#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "],
    "W": ["#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "],
    "X": ["#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"],
    "Y": ["#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "],
    "Z": ["#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"],
    " ": ["     "] * 7,
    "!": ["  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "],
    "?": [" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "],
    "+": ["     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "],
    "-": ["     ", "     ", "     ", "#####", "     ", "     ", "     "],
    ":": ["     ", "  #  ", "  #  ", "     ", "  #  ", "  #  ", "     "],
    "%": ["##   ", "##  #", "   # ", "  #  ", " #   ", "#  ##", "   ##"],
}
SYMBOL_WIDTH, SYMBOL_HEIGHT = 5, 7


def disc(canvas, left, top, dark, light, lit):
    star = star_points(28.0, 29.0, 15.0, 6.5)

    def shader(u, v):
        r = math.hypot(u - 28.0, v - 28.0)
        cover = clamp01(26.5 - r)
        if cover <= 0.0:
            return None
        if not lit:
            rim = clamp01(r - 22.0)
            return mix((40, 36, 30), dark, 0.5 + 0.5 * rim), cover * 0.85
        shade = 1.0 - 0.35 * ((u + v) / 112.0)
        colour = mix(dark, light, shade)
        if r > 22.0:
            colour = mix(colour, dark, 0.6)
        if polygon_distance(u, v, star) < 0.0:
            colour = mix(colour, (255, 255, 255), 0.35)
        return colour, cover

    canvas.paint(left, top, 56, 56, shader)


def heart(canvas, left, top):
    def shader(u, v):
        x, y = (u - 20.0) / 15.0, (20.0 - v) / 15.0
        f = (x * x + y * y - 1.0) ** 3 - x * x * y ** 3
        if f > 0.0:
            return None
        return mix((150, 10, 20), (250, 80, 90), clamp01(1.0 - v / 36.0)), clamp01(-f * 40.0)

    canvas.paint(left, top, 40, 36, shader)


def star(canvas, left, top):
    points = star_points(14.0, 15.0, 13.0, 5.5)

    def shader(u, v):
        d = polygon_distance(u, v, points)
        return ((255, 214, 90), clamp01(0.5 - d)) if d < 0.5 else None

    canvas.paint(left, top, 28, 28, shader)


def dot(canvas, left, top):
    def shader(u, v):
        r = math.hypot(u - 4.0, v - 4.0)
        return ((255, 236, 170), clamp01(3.6 - r)) if r < 3.6 else None

    canvas.paint(left, top, 8, 8, shader)


def panel_colour(x, y):
    r, g, b, a = panel_pixel(x, y, PANEL)
    return ((r, g, b), a / 255.0) if a > 0 else None


def mask_bytes():
    stride = SYMBOL_WIDTH * len(SYMBOLS)
    out = bytearray([1]) * (SYMBOL_HEIGHT * stride)
    for k, symbol in enumerate(SYMBOLS):
        rows = GLYPHS[symbol]
        for row in range(SYMBOL_HEIGHT):
            for column in range(SYMBOL_WIDTH):
                if rows[row][column] == "#":
                    out[row * stride + k * SYMBOL_WIDTH + column] = 0
    return bytes(out)


def write_atomically(path, data):
    temporary = path + ".tmp"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    canvas = Canvas(WIDTH, HEIGHT)
    for i, (dark, light) in enumerate(TIERS):
        disc(canvas, 56 * i, 0, dark, light, False)
        disc(canvas, 56 * i, 56, dark, light, True)
    heart(canvas, 168, 0)
    star(canvas, 168, 40)
    dot(canvas, 208, 0)
    left, top, width, height = PANEL
    canvas.paint(left, top, width, height, lambda u, v: panel_colour(int(u) + left, int(v) + top))
    write_png(os.path.join(root, "data/game/textures/mission_over.png"), WIDTH, HEIGHT, canvas.rgba())
    write_atomically(os.path.join(root, "data/game/infostring.mask"), mask_bytes())


if __name__ == "__main__":
    main()
