#!/usr/bin/env python3
"""Draws the particle images the effect descriptions embed or pack.

    make_particles.py [output folder]     (default: tools/effects/images)

spark.png (16 x 16) a white-hot dot with a faint cross glare; puff.png
(32 x 32) a soft, lumpy smoke puff; glow.png (32 x 32) a round soft glow;
flame.png (128 x 32) four frames of a flickering flame tongue side by side,
the atlas of the bitmaps file. All white or warm so that the colour
gradients of the effects tint them. Plain arithmetic only: rerunning gives
the same files.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngio import write_png  # noqa: E402


def clamp(v):
    return max(0, min(255, int(v + 0.5)))


def image(width, height, pixel):
    """RGBA bytes from pixel(x, y) -> (r, g, b, a) floats 0..255, sampled at pixel centres."""
    out = bytearray()
    for y in range(height):
        for x in range(width):
            out += bytes(clamp(c) for c in pixel(x + 0.5, y + 0.5))
    return out


def spark(x, y):
    dx, dy = (x - 8) / 8, (y - 8) / 8
    d = math.hypot(dx, dy)
    core = max(0.0, 1.0 - d) ** 3
    glare = max(0.0, 1.0 - abs(dx) * 6) * max(0.0, 1.0 - abs(dy)) + max(0.0, 1.0 - abs(dy) * 6) * max(0.0, 1.0 - abs(dx))
    a = min(1.0, core * 1.6 + glare * 0.35)
    return (255, 255, 255 - 40 * (1 - core), 255 * a)


def lumps(x, y):
    """A fixed sum of waves: the uneven edge and shading of a puff."""
    return (math.sin(x * 0.61 + 1.3) * math.cos(y * 0.53 - 0.4) + 0.5 * math.sin((x + y) * 0.37 + 2.1)) / 1.5


def puff(x, y):
    dx, dy = (x - 16) / 16, (y - 16) / 16
    d = math.hypot(dx, dy) + 0.12 * lumps(x, y)
    a = max(0.0, 1.0 - d) ** 1.5
    shade = 200 + 55 * max(0.0, 1.0 - math.hypot(dx + 0.3, dy + 0.3))
    return (shade, shade, shade, 255 * min(1.0, a * 1.4))


def glow(x, y):
    d = math.hypot((x - 16) / 16, (y - 16) / 16)
    a = max(0.0, 1.0 - d) ** 2
    return (255, 255, 255, 255 * a)


def flame(x, y):
    frame, fx = int(x // 32), x % 32
    # The tongue narrows upwards and sways a little differently in each frame.
    t = 1.0 - y / 32                      # 0 at the bottom, 1 at the top
    sway = math.sin(t * 3.0 + frame * 1.7) * 3.0 * t
    half = 11.0 * (1.0 - t) ** 0.7 + 1.0
    d = abs(fx - 16 - sway) / half
    edge = max(0.0, 1.0 - d)
    base = max(0.0, min(1.0, (y - 2) / 6))
    a = edge ** 1.2 * base * (1.0 - 0.25 * (frame % 2) * t)
    heat = edge * (1.0 - t)
    return (255, 140 + 115 * heat, 40 + 180 * heat ** 2, 255 * min(1.0, a * 1.3))


IMAGES = {
    "spark.png": (16, 16, spark),
    "puff.png": (32, 32, puff),
    "glow.png": (32, 32, glow),
    "flame.png": (128, 32, flame),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(here), "effects", "images")
    os.makedirs(folder, exist_ok=True)
    for name, (width, height, pixel) in IMAGES.items():
        write_png(os.path.join(folder, name), width, height, image(width, height, pixel))


if __name__ == "__main__":
    main()
