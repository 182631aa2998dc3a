#!/usr/bin/env python3
"""Draws the game window's icon, data/sys/icon.png (64 x 64, with alpha).

The logo's olive badge with its darker rim and vertical shade, and on it a
gun tower seen from above: a grey round platform with four feet, a turret
and a barrel towards the upper right with a gold muzzle. Each pixel is the
average of 4 x 4 samples, so the edges are smooth. Rerunning gives the same
file.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngio import write_png  # noqa: E402

SIZE = 64
SAMPLES = 4
CENTRE = (31.0, 34.0)
# The barrel's direction: up and to the right.
ANGLE = math.radians(-45.0)

RIM = (52, 58, 30)
OLIVE = (112, 124, 62)
PLATFORM = (150, 150, 140)
PLATFORM_EDGE = (70, 72, 66)
FOOT = (96, 98, 90)
TURRET = (84, 92, 52)
TURRET_TOP = (132, 144, 78)
BARREL = (44, 46, 40)
MUZZLE = (255, 214, 96)
SHADOW = (66, 74, 36)


def in_badge(x, y):
    """Inside the rounded square of the badge, corners of radius 12."""
    radius, inset = 12.0, 1.0
    left, top, right, bottom = inset, inset, SIZE - inset, SIZE - inset
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return x >= left and x <= right and y >= top and y <= bottom and (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def badge_rim(x, y):
    """Between the badge's edge and the badge inset by 5: its darker rim."""
    return not in_badge_inset(x, y, 5.0)


def in_badge_inset(x, y, inset):
    radius = 12.0 - (inset - 1.0)
    left, top, right, bottom = inset, inset, SIZE - inset, SIZE - inset
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return x >= left and x <= right and y >= top and y <= bottom and (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def distance(x, y, centre):
    return math.hypot(x - centre[0], y - centre[1])


def along_barrel(x, y, centre):
    """Distance along the barrel and across it, from the turret's centre."""
    dx, dy = x - centre[0], y - centre[1]
    ux, uy = math.cos(ANGLE), math.sin(ANGLE)
    return dx * ux + dy * uy, abs(-dx * uy + dy * ux)


def in_foot(x, y, centre):
    """Four square feet under the platform, on its diagonals."""
    for corner in range(4):
        a = math.radians(45.0 + 90.0 * corner)
        fx, fy = centre[0] + 20.5 * math.cos(a), centre[1] + 20.5 * math.sin(a)
        if abs(x - fx) <= 2.8 and abs(y - fy) <= 2.8:
            return True
    return False


def tower_colour(x, y, centre):
    """The tower's colour at a point, or None where the badge shows."""
    along, across = along_barrel(x, y, centre)
    if 8.0 <= along <= 27.0 and across <= 2.4:
        return MUZZLE if along >= 23.5 else BARREL
    r = distance(x, y, centre)
    if r <= 8.5:
        return TURRET_TOP if distance(x, y, (centre[0] - 2.0, centre[1] - 2.0)) <= 4.5 else TURRET
    if r <= 10.0:
        return BARREL
    if r <= 17.0:
        return PLATFORM
    if r <= 19.0:
        return PLATFORM_EDGE
    if in_foot(x, y, centre):
        return FOOT
    return None


def sample(x, y):
    """The colour and coverage (0 or 1) of one sample point."""
    if not in_badge(x, y):
        return (0, 0, 0), 0.0
    if badge_rim(x, y):
        return RIM, 1.0
    colour = tower_colour(x, y, CENTRE)
    if colour is not None:
        return colour, 1.0
    # The tower's shadow falls to the lower left.
    if tower_colour(x + 1.5, y - 1.5, CENTRE) is not None:
        return SHADOW, 1.0
    shade = 1.0 - 0.35 * y / (SIZE - 1)
    return tuple(int(c * shade) for c in OLIVE), 1.0


def draw():
    pixels = bytearray()
    step = 1.0 / SAMPLES
    for py in range(SIZE):
        for px in range(SIZE):
            total, coverage = [0.0, 0.0, 0.0], 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour, alpha = sample(px + (sx + 0.5) * step, py + (sy + 0.5) * step)
                    coverage += alpha
                    for i in range(3):
                        total[i] += colour[i] * alpha
            if coverage == 0.0:
                pixels += bytes((0, 0, 0, 0))
                continue
            colour = bytes(int(round(c / coverage)) for c in total)
            pixels += colour + bytes((int(round(255 * coverage / (SAMPLES * SAMPLES))),))
    return pixels


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = os.path.join(root, "data", "sys")
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, "icon.png"), SIZE, SIZE, draw())


if __name__ == "__main__":
    main()
