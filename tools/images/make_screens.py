#!/usr/bin/env python3
"""Draws the art of the options screen, the comics and the wave trails.

    make_screens.py [--only options|comics|trails]

data/textures/options.png (512 x 512, with alpha), at the rectangles
"options/options.xml" names:

    panel          0    0  480 x 340   rounded olive panel, a header band
    slider track   0  344  280 x 16    a sunken groove
    slider thumb 288  344   32 x 32    a gold knob, its centre at (16, 16)
    box off      328  344   36 x 36
    box on       368  344   36 x 36    with a green tick
    music icon   408  344   32 x 32
    sound icon   448  344   32 x 32
    button out     0  400  220 x 40
    button down  224  400  220 x 40

data/comics/background.png (1024 x 768) and frame_1.png .. frame_4.png
(560 x 360 each): the story before the first mission, painted from
gradients and shapes, each frame with its caption baked in with the game's
own bitmap font (data/fonts/sans_bold_32).

data/game/textures/trails.png (64 x 32): the path dot 12 x 12 at (0, 0), the
ground head 24 x 24 at (16, 0) and the air head 24 x 24 at (40, 0).

Every pixel comes from coverage functions at pixel centres, so rerunning
gives the same files.
"""
import argparse
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tools", "levels"))
from pngio import read_png, write_png  # noqa: E402
from raster import (Box, Capsule, Canvas, Circle, Ellipse, Polygon, Ring,  # noqa: E402
                    mix, rgb, shaded, solid)

# ---------------------------------------------------------------- helpers


def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def put(canvas, i, colour, a):
    """Composites one premultiplied pixel "over" what is there."""
    keep = 1.0 - a
    canvas.r[i] = canvas.r[i] * keep + colour[0] * a
    canvas.g[i] = canvas.g[i] * keep + colour[1] * a
    canvas.b[i] = canvas.b[i] * keep + colour[2] * a
    canvas.a[i] = canvas.a[i] * keep + a


def shade_area(canvas, x0, y0, x1, y1, shader):
    """shader(x, y) -> (colour, alpha) or None for each pixel centre of the area."""
    for y in range(max(0, y0), min(canvas.h, y1)):
        for x in range(max(0, x0), min(canvas.w, x1)):
            result = shader(x + 0.5, y + 0.5)
            if result is not None and result[1] > 0.0:
                put(canvas, y * canvas.w + x, result[0], min(1.0, result[1]))


def vertical(canvas, x0, y0, x1, y1, stops):
    """A vertical gradient through (t, colour) stops, t from 0 at y0 to 1 at y1."""
    def colour_at(t):
        for (ta, ca), (tb, cb) in zip(stops, stops[1:]):
            if t <= tb:
                return mix(ca, cb, clamp01((t - ta) / max(tb - ta, 1e-6)))
        return stops[-1][1]
    rows = [colour_at((y - y0 + 0.5) / (y1 - y0)) for y in range(y0, y1)]
    shade_area(canvas, x0, y0, x1, y1, lambda x, y: (rows[int(y) - y0], 1.0))


def rounded_box_distance(x, y, x0, y0, x1, y1, radius):
    cx = min(max(x, x0 + radius), x1 - radius)
    cy = min(max(y, y0 + radius), y1 - radius)
    inside = x0 + radius <= x <= x1 - radius or y0 + radius <= y <= y1 - radius
    if inside and x0 <= x <= x1 and y0 <= y <= y1:
        return -min(x - x0, x1 - x, y - y0, y1 - y)
    return math.hypot(x - cx, y - cy) - radius


def save(canvas, *path):
    target = os.path.join(ROOT, *path)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    write_png(target, canvas.w, canvas.h, canvas.rgba_bytes())
    print("wrote", os.path.relpath(target, ROOT))


class BakedFont:
    """The game's bitmap font: glyph rectangles of a ".fnt" file over its texture."""

    def __init__(self, name):
        with open(os.path.join(ROOT, "data", "fonts", name + ".fnt"), "rb") as src:
            data = src.read()
        self.w, self.h, self.pixels = read_png(os.path.join(ROOT, "data", "fonts", name + ".png"))
        count = struct.unpack_from("<I", data, 4)[0]
        ranges = [struct.unpack_from("<HHH", data, 8 + 6 * i) for i in range(count)]
        at = 8 + 6 * count
        glyph_count = struct.unpack_from("<I", data, at)[0]
        glyphs = [struct.unpack_from("<5f", data, at + 4 + 20 * i) for i in range(glyph_count)]
        self.glyphs = {}
        for first, last, first_glyph in ranges:
            for code in range(first, last + 1):
                self.glyphs[chr(code)] = glyphs[first_glyph + code - first]

    def advance(self, ch):
        glyph = self.glyphs.get(ch, self.glyphs.get(" "))
        return glyph[4] * self.w

    def width(self, text):
        return sum(self.advance(ch) for ch in text)

    def draw(self, canvas, text, x, y, colour, shadow=None):
        """Draws the text with its top-left at (x, y); a shadow offset by 2 pixels first."""
        if shadow is not None:
            self.draw(canvas, text, x + 2, y + 2, shadow)
        pen = x
        for ch in text:
            u0, v0, u1, v1, _ = self.glyphs.get(ch, self.glyphs[" "])
            # The font's v runs up from the texture's bottom row.
            gx0, gy0 = int(round(u0 * self.w)), int(round((1.0 - v1) * self.h))
            gx1, gy1 = int(round(u1 * self.w)), int(round((1.0 - v0) * self.h))
            for gy in range(gy0, gy1):
                ty = int(y) + gy - gy0
                if not 0 <= ty < canvas.h:
                    continue
                for gx in range(gx0, gx1):
                    tx = int(pen) + gx - gx0
                    a = self.pixels[(gy * self.w + gx) * 4 + 3] / 255.0
                    if a > 0.0 and 0 <= tx < canvas.w:
                        put(canvas, ty * canvas.w + tx, colour, a)
            pen += self.advance(ch)

    def draw_centred(self, canvas, text, cx, y, colour, shadow=None):
        self.draw(canvas, text, cx - self.width(text) / 2.0, y, colour, shadow)


OUTLINE = rgb("#28220f")
GOLD = rgb("#deb84c")
GOLD_LIGHT = rgb("#ffe28c")
OLIVE = rgb("#525c2e")
OLIVE_LIGHT = rgb("#96a05c")
PARCHMENT = rgb("#f4ebcd")

# ---------------------------------------------------------------- options


def options_panel(canvas):
    x0, y0, x1, y1 = 0.0, 0.0, 480.0, 340.0

    def shader(x, y):
        d = rounded_box_distance(x, y, x0, y0, x1, y1, 18.0)
        cover = clamp01(0.5 - d)
        if cover <= 0.0:
            return None
        edge = -d
        if edge < 4.0:
            return OUTLINE, cover
        if edge < 7.0:
            return OLIVE_LIGHT, cover
        if y < 62.0:
            # The header band, a little lighter, with a thin rule under it.
            return (OLIVE_LIGHT if y > 58.0 else mix(rgb("#6b7a3a"), OLIVE, y / 62.0)), cover
        return mix(OLIVE, rgb("#3a4220"), (y - 62.0) / (y1 - 62.0)), cover

    shade_area(canvas, 0, 0, 480, 340, shader)


def options_track(canvas):
    def shader(x, y):
        d = rounded_box_distance(x, y, 0.0, 344.0, 280.0, 360.0, 8.0)
        cover = clamp01(0.5 - d)
        if cover <= 0.0:
            return None
        if -d < 2.0:
            return OUTLINE, cover
        if -d < 3.0:
            return GOLD, cover
        return mix(rgb("#1e1a0e"), rgb("#5c5030"), (y - 344.0) / 16.0), cover

    shade_area(canvas, 0, 344, 280, 360, shader)


def options_thumb(canvas):
    cx, cy = 288 + 16.0, 344 + 16.0

    def shader(x, y):
        r = math.hypot(x - cx, y - cy)
        cover = clamp01(14.5 - r)
        if cover <= 0.0:
            return None
        if r > 12.0:
            return OUTLINE, cover
        light = clamp01(0.5 + ((cx - x) + (cy - y)) / 30.0)
        colour = mix(GOLD, GOLD_LIGHT, light)
        if r < 4.5:
            colour = mix(colour, OUTLINE, 0.35 * clamp01(4.5 - r))
        return colour, cover

    shade_area(canvas, 288, 344, 320, 376, shader)


def options_box(canvas, left, ticked):
    def shader(x, y):
        d = rounded_box_distance(x, y, left + 2.0, 346.0, left + 34.0, 378.0, 7.0)
        cover = clamp01(0.5 - d)
        if cover <= 0.0:
            return None
        if -d < 2.5:
            return OUTLINE, cover
        return mix(PARCHMENT, rgb("#d8caa0"), (y - 346.0) / 32.0), cover

    shade_area(canvas, left, 344, left + 36, 380, shader)
    if ticked:
        canvas.fill(Capsule(left + 9, 362, left + 16, 370, 3.2), solid("#3c8c28"))
        canvas.fill(Capsule(left + 16, 370, left + 29, 351, 3.2), solid("#3c8c28"))


def options_icons(canvas):
    """Beamed notes for the music; a speaker with two sound waves for the sound."""
    ink = "#f0dc96"
    for cx, cy in ((408 + 9, 344 + 24), (408 + 23, 344 + 21)):
        canvas.fill(Ellipse(cx, cy, 5, 4, -0.4), shaded(ink, 0.3, 0.3))
    canvas.fill(Box(408 + 13.5, 344 + 14, 1.2, 10), solid(ink))
    canvas.fill(Box(408 + 27.5, 344 + 11, 1.2, 10), solid(ink))
    canvas.fill(Polygon([(408 + 12.3, 344 + 4), (408 + 28.7, 344 + 1), (408 + 28.7, 344 + 6), (408 + 12.3, 344 + 9)]), solid(ink))
    canvas.fill(Box(448 + 8, 344 + 16, 4, 5), solid(ink))
    canvas.fill(Polygon([(448 + 10, 344 + 11), (448 + 18, 344 + 4), (448 + 18, 344 + 28), (448 + 10, 344 + 21)]), solid(ink))
    cx, cy = 448 + 17.0, 344 + 16.0

    def waves(x, y):
        if x < cx + 2.0:
            return None
        r = math.hypot(x - cx, y - cy)
        cover = max(clamp01(1.6 - abs(r - radius)) for radius in (7.0, 12.0))
        return (rgb(ink), cover) if cover > 0.0 else None

    shade_area(canvas, 448, 344, 480, 376, waves)


def options_button(canvas, left, pressed):
    x0, y0, x1, y1 = left, 400.0, left + 220.0, 440.0

    def shader(x, y):
        d = rounded_box_distance(x, y, x0, y0, x1, y1, 10.0)
        cover = clamp01(0.5 - d)
        if cover <= 0.0:
            return None
        if -d < 3.0:
            return OUTLINE, cover
        t = (y - y0) / 40.0
        factor = 0.75 + 0.35 * t if pressed else 1.15 - 0.35 * t
        return tuple(clamp01(c * factor) for c in rgb("#c4a03c")), cover

    shade_area(canvas, int(x0), 400, int(x1), 440, shader)


def draw_options():
    canvas = Canvas(512, 512)
    options_panel(canvas)
    options_track(canvas)
    options_thumb(canvas)
    options_box(canvas, 328, False)
    options_box(canvas, 368, True)
    options_icons(canvas)
    options_button(canvas, 0.0, False)
    options_button(canvas, 224.0, True)
    save(canvas, "data", "textures", "options.png")

# ---------------------------------------------------------------- comics

FRAME_W, FRAME_H = 560, 360
CAPTION_H = 44


def star(cx, cy, outer, inner, points=5, turn=0.0):
    corners = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = turn + math.pi * i / points - math.pi / 2.0
        corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return Polygon(corners)


def glow(canvas, cx, cy, radius, colour, strength):
    def shader(x, y):
        t = math.hypot(x - cx, y - cy) / radius
        return (colour, strength * (1.0 - t) ** 2) if t < 1.0 else None

    shade_area(canvas, int(cx - radius), int(cy - radius), int(cx + radius) + 1, int(cy + radius) + 1, shader)


def figure(canvas, x, y, colour, helmet, arm_up=False, tool=None):
    """A small soldier standing at (x, y) (his feet), 60 pixels tall."""
    canvas.fill(Capsule(x - 5, y - 2, x - 3, y - 22, 4), shaded(colour, 0.2, 0.3))
    canvas.fill(Capsule(x + 5, y - 2, x + 3, y - 22, 4), shaded(colour, 0.2, 0.3))
    canvas.fill(Box(x, y - 32, 9, 13, 4), shaded(colour, 0.3, 0.3))
    if arm_up:
        canvas.fill(Capsule(x + 7, y - 40, x + 18, y - 62, 3.5), shaded(colour, 0.2, 0.3))
    else:
        canvas.fill(Capsule(x + 7, y - 40, x + 14, y - 24, 3.5), shaded(colour, 0.2, 0.3))
    canvas.fill(Capsule(x - 7, y - 40, x - 13, y - 25, 3.5), shaded(colour, 0.2, 0.3))
    canvas.fill(Circle(x, y - 50, 7), shaded("#d8a47c", 0.3, 0.2))
    canvas.fill(Circle(x + 2.5, y - 50, 1.1), solid("#2a1c10"))
    canvas.fill(Ellipse(x, y - 54, 10, 5), shaded(helmet, 0.3, 0.3))
    if tool == "hammer":
        canvas.fill(Capsule(x + 14, y - 24, x + 24, y - 40, 1.8), solid("#6a4a2a"))
        canvas.fill(Box(x + 24, y - 42, 6, 3, 1, -1.0), shaded("#8c8c90", 0.4, 0.3))


def frame_border_and_caption(canvas, font, caption):
    shade_area(canvas, 0, FRAME_H - CAPTION_H, FRAME_W, FRAME_H,
               lambda x, y: ((0.06, 0.05, 0.03), 0.72))
    shade_area(canvas, 0, FRAME_H - CAPTION_H, FRAME_W, FRAME_H - CAPTION_H + 2, lambda x, y: (GOLD, 0.8))
    font.draw_centred(canvas, caption, FRAME_W / 2.0, FRAME_H - CAPTION_H + 10, PARCHMENT, shadow=(0.0, 0.0, 0.0))
    # Rounded corners and a dark rim with a thin gold line inside it.
    for y in range(FRAME_H):
        for x in range(FRAME_W):
            d = rounded_box_distance(x + 0.5, y + 0.5, 0.0, 0.0, FRAME_W, FRAME_H, 16.0)
            i = y * FRAME_W + x
            if d > -0.5:
                keep = clamp01(-d + 0.5)
                canvas.r[i] *= keep
                canvas.g[i] *= keep
                canvas.b[i] *= keep
                canvas.a[i] *= keep
            if -6.0 < d <= 0.5:
                put(canvas, i, OUTLINE, clamp01(0.5 - d) if d > -0.5 else 1.0)
            elif -8.0 < d <= -6.0:
                put(canvas, i, GOLD, 0.9)


def comics_dawn(canvas):
    vertical(canvas, 0, 0, FRAME_W, FRAME_H, [(0.0, rgb("#2b2350")), (0.45, rgb("#b0587a")), (0.78, rgb("#f4a860")), (1.0, rgb("#f8c888"))])
    glow(canvas, 400, 250, 120, rgb("#ffe0a0"), 0.45)
    canvas.fill(Circle(400, 250, 44), shaded("#ffe6a8", 0.15, 0.0))
    canvas.fill(Ellipse(150, 320, 300, 90), solid("#4a4a3a"))
    canvas.fill(Ellipse(470, 350, 330, 100), solid("#343826"))
    # The outpost on the left hill: a bunker, a watchtower and a flag.
    dark = "#1e2214"
    canvas.fill(Box(150, 236, 46, 16, 5), solid(dark))
    canvas.fill(Box(150, 224, 26, 6, 3), solid(dark))
    canvas.fill(Box(96, 200, 3, 40), solid(dark))
    canvas.fill(Box(122, 200, 3, 40), solid(dark))
    canvas.fill(Box(109, 158, 20, 6, 2), solid(dark))
    canvas.fill(Polygon([(89, 152), (109, 136), (129, 152)]), solid(dark))
    canvas.fill(Box(196, 196, 1.5, 36), solid(dark))
    canvas.fill(Polygon([(197, 160), (226, 167), (197, 176)]), solid("#a0302a"))
    for bx, by, s in ((300, 90, 1.0), (330, 110, 0.8), (270, 120, 0.7)):
        canvas.fill(Capsule(bx - 9 * s, by - 4 * s, bx, by, 1.2), solid("#2a2030"))
        canvas.fill(Capsule(bx, by, bx + 9 * s, by - 5 * s, 1.2), solid("#2a2030"))


def comics_radio(canvas, small):
    vertical(canvas, 0, 0, FRAME_W, FRAME_H, [(0.0, rgb("#34442e")), (1.0, rgb("#182014"))])
    for plank in range(0, FRAME_W, 70):
        shade_area(canvas, plank, 0, plank + 2, 250, lambda x, y: ((0.08, 0.1, 0.06), 0.6))
    glow(canvas, 300, 60, 160, rgb("#f0d890"), 0.25)
    canvas.fill(Box(280, 290, 300, 26, 4), shaded("#5a3e24", 0.3, 0.3))
    # The radio set with its dials and grille, the antenna up the wall.
    canvas.fill(Capsule(372, 230, 420, 70, 2.5), solid("#2a2a22"))
    canvas.fill(Box(340, 232, 80, 44, 8), shaded("#606650", 0.35, 0.35))
    for dx in (-44, -16):
        canvas.fill(Circle(340 + dx, 222, 10), shaded("#c8c0a0", 0.4, 0.4))
        canvas.fill(Capsule(340 + dx, 222, 340 + dx + 5, 215, 1.3), solid("#282418"))
    for row in range(5):
        canvas.fill(Box(380, 212 + row * 8, 26, 1.5), solid("#2c3024"))
    canvas.fill(Circle(312, 252, 4), shaded("#ff6040", 0.2, 0.0))
    glow(canvas, 312, 252, 14, rgb("#ff6040"), 0.6)
    # The radio operator with his headset.
    canvas.fill(Box(150, 280, 60, 70, 24), shaded("#4a5a36", 0.3, 0.3))
    canvas.fill(Circle(150, 170, 36), shaded("#d8a47c", 0.3, 0.2))
    canvas.fill(Ellipse(150, 150, 40, 22), shaded("#3c3020", 0.2, 0.2))
    canvas.fill(Ring(150, 168, 40, 5), solid("#222018"))
    for ex in (138, 162):
        canvas.fill(Circle(ex, 176, 3.2), solid("#2a1c10"))
    canvas.fill(Capsule(142, 192, 158, 192, 1.6), solid("#8a4a36"))
    canvas.fill(Box(110, 172, 8, 14, 3), shaded("#3a3a30", 0.3, 0.3))
    canvas.fill(Box(190, 172, 8, 14, 3), shaded("#3a3a30", 0.3, 0.3))
    canvas.fill(Capsule(200, 260, 300, 250, 8), shaded("#4a5a36", 0.3, 0.3))
    # The scout's words in a speech bubble from the radio.
    canvas.fill(Box(440, 92, 104, 48, 14), shaded("#f4ebcd", 0.1, 0.25))
    canvas.fill(Polygon([(392, 190), (420, 130), (446, 136)]), solid("#f4ebcd"))
    small.draw_centred(canvas, "Enemy columns", 440, 64, rgb("#3c2a18"))
    small.draw_centred(canvas, "on the road!", 440, 92, rgb("#a0302a"))


def comics_build(canvas):
    vertical(canvas, 0, 0, FRAME_W, 200, [(0.0, rgb("#5c9ad8")), (1.0, rgb("#d8ecf6"))])
    vertical(canvas, 0, 200, FRAME_W, FRAME_H, [(0.0, rgb("#8a9a50")), (1.0, rgb("#56662e"))])
    canvas.fill(Ellipse(470, 60, 46, 14), solid("#f4f8fc"))
    canvas.fill(Ellipse(500, 52, 30, 12), solid("#f4f8fc"))
    canvas.fill(Ellipse(120, 90, 40, 11), solid("#eef4fa"))
    canvas.fill(Polygon([(0, 300), (180, 250), (330, 236), (560, 214), (560, 236), (340, 262), (200, 286), (0, 330)]), shaded("#c8b07a", 0.2, 0.2))
    # The new tower: a sandbagged base, a turret and its gun, the scaffold beside it.
    for bag in range(7):
        canvas.fill(Ellipse(214 + bag * 15, 258, 9, 6), shaded("#a08a5a", 0.4, 0.4))
    canvas.fill(Box(262, 226, 40, 24, 6), shaded("#6c705a", 0.35, 0.35))
    canvas.fill(Circle(262, 196, 26), shaded("#7e846a", 0.4, 0.4))
    canvas.fill(Capsule(262, 196, 332, 170, 7), shaded("#3e4032", 0.3, 0.3))
    for sx in (320, 350):
        canvas.fill(Box(sx, 220, 2.5, 40), solid("#7a5630"))
    canvas.fill(Box(335, 186, 20, 2.5), solid("#7a5630"))
    canvas.fill(Box(335, 222, 20, 2.5), solid("#7a5630"))
    figure(canvas, 178, 290, "#5e6a3a", "#4a5430", tool="hammer")
    figure(canvas, 392, 282, "#5e6a3a", "#4a5430", arm_up=True)
    canvas.fill(Box(404, 214, 12, 8, 2), shaded("#8a6a3a", 0.3, 0.3))
    for sx, sy in ((208, 236), (218, 226), (200, 226)):
        canvas.fill(star(sx, sy, 6, 2.4, 4), solid("#ffe070"))


def comics_hold(canvas):
    vertical(canvas, 0, 0, FRAME_W, 240, [(0.0, rgb("#3a1820")), (0.7, rgb("#b04a34")), (1.0, rgb("#e4844a"))])
    vertical(canvas, 0, 240, FRAME_W, FRAME_H, [(0.0, rgb("#3e3020")), (1.0, rgb("#201810"))])
    canvas.fill(Ellipse(120, 252, 200, 26), solid("#34281c"))
    canvas.fill(Ellipse(470, 250, 160, 18), solid("#34281c"))
    # Tanks on the horizon, their dust behind them.
    for tx in (330, 420, 500):
        canvas.fill(Ellipse(tx + 26, 226, 30, 10), solid("#9a6a4a", 0.55))
        canvas.fill(Ellipse(tx + 44, 220, 18, 7), solid("#9a6a4a", 0.35))
        canvas.fill(Box(tx, 232, 24, 8, 3), solid("#1c1412"))
        canvas.fill(Box(tx - 2, 222, 12, 6, 3), solid("#1c1412"))
        canvas.fill(Capsule(tx - 2, 222, tx - 28, 218, 2), solid("#1c1412"))
    # A tower in front fires; the commander raises his arm.
    canvas.fill(Box(150, 262, 40, 28, 6), shaded("#4a4a3a", 0.3, 0.3))
    canvas.fill(Circle(150, 230, 26), shaded("#5a5c48", 0.35, 0.35))
    canvas.fill(Capsule(150, 230, 226, 214, 7), shaded("#2c2c24", 0.3, 0.3))
    glow(canvas, 240, 211, 40, rgb("#ffd060"), 0.7)
    canvas.fill(star(240, 211, 18, 7, 6, 0.3), solid("#fff0a0"))
    figure(canvas, 290, 306, "#4e5a34", "#3c4628", arm_up=True)
    canvas.fill(Box(309, 234, 1.5, 26), solid("#2a2018"))
    canvas.fill(Polygon([(310, 208), (344, 216), (310, 226)]), solid("#c03a2a"))


def comics_background(canvas):
    w, h = canvas.w, canvas.h

    def shader(x, y):
        t = y / h
        base = mix(rgb("#1c1e26"), rgb("#2c2a2a"), t)
        dx, dy = (x - w / 2.0) / (w / 2.0), (y - h / 2.0) / (h / 2.0)
        dark = 1.0 - 0.45 * clamp01(dx * dx * 0.6 + dy * dy * 0.6)
        band = 0.04 * (1.0 if int((x + y) / 48.0) % 2 == 0 else 0.0)
        return tuple(clamp01(c * dark + band) for c in base), 1.0

    shade_area(canvas, 0, 0, w, h, shader)


def draw_comics():
    caption = BakedFont("sans_20")
    background = Canvas(1024, 768)
    comics_background(background)
    save(background, "data", "comics", "background.png")
    frames = [
        (comics_dawn, "Dawn at the border outpost. All is quiet... for now."),
        (lambda c: comics_radio(c, caption), "A scout's call crackles over the radio."),
        (comics_build, "The engineers raise the first towers."),
        (comics_hold, "The enemy is coming. Hold the line, commander!"),
    ]
    for index, (paint, text) in enumerate(frames, start=1):
        canvas = Canvas(FRAME_W, FRAME_H)
        paint(canvas)
        frame_border_and_caption(canvas, caption, text)
        save(canvas, "data", "comics", "frame_%d.png" % index)


# ---------------------------------------------------------------- trails


def draw_trails():
    canvas = Canvas(64, 32)

    def dot(x, y):
        r = math.hypot(x - 6.0, y - 6.0)
        cover = clamp01(5.0 - r)
        if cover <= 0.0:
            return None
        return (OUTLINE if r > 3.6 else rgb("#e8e0c8")), cover * 0.85

    shade_area(canvas, 0, 0, 12, 12, dot)
    for left, core, outer in ((16, rgb("#fff4c0"), rgb("#ff9a30")), (40, rgb("#e8fcff"), rgb("#40c8ff"))):
        def head(x, y, left=left, core=core, outer=outer):
            r = math.hypot(x - (left + 12.0), y - 12.0)
            if r >= 12.0:
                return None
            t = r / 12.0
            colour = mix(core, outer, clamp01(t * 1.6))
            return colour, clamp01(1.0 - t) ** 1.5 + (0.25 if r < 4.5 else 0.0)

        shade_area(canvas, left, 0, left + 24, 24, head)
    save(canvas, "data", "game", "textures", "trails.png")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", choices=("options", "comics", "trails"))
    args = parser.parse_args()
    for name, draw in (("options", draw_options), ("comics", draw_comics), ("trails", draw_trails)):
        if args.only in (None, name):
            draw()


if __name__ == "__main__":
    main()
