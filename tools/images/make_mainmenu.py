#!/usr/bin/env python3
"""Draws the main menu's pictures into data/mainmenu/.

    make_mainmenu.py [FONTBAKER]

FONTBAKER is the font baker of tools/fontbaker (default
build/tools/fontbaker/fontbaker); it bakes DejaVu Sans Bold at 64 pixels into
a temporary folder for the logo's lettering, which the game itself does not
use. Rerunning gives the same files.

    background.png  1024 x 768, opaque: the battlefield at dusk, two
                    watchtowers sweeping the sky with their searchlights;
                    on an 800 x 600 screen the middle 800 x 600 shows
    logo.png         512 x 128: the name in gold letters with a dark rim
    logo_text.png    384 x  64: a crimson ribbon reading "TOWER DEFENCE"
    buttons.png      512 x 512: the buttons' faces and icons

buttons.png, at the rectangles mainmenu.xml names:

    play out          0   0  288 x 80   bright gold, the main button
    play pressed      0  88  288 x 80
    wide out          0 176  288 x 56   dark slate with a gold rim
    wide pressed      0 240  288 x 56
    small out         0 304  192 x 48   room for a caption beside the icon
    small pressed     0 360  192 x 48
    round out       296   0   60 x 60
    round pressed   360   0   60 x 60
    icons           296  72   32 x 32 each, left to right: mail, power,
                                person, trophy, gear, scroll, grid, play
"""
import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_splash import (BakedFont, Canvas, circle, coverage_of, covered, hex_colour, mix, polygon,  # noqa: E402
                         ring, rounded_rect)
from pngio import write_png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "data", "mainmenu")
FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
NAME = "BRAXWELL"

# ---------------------------------------------------------------- background

BG_W, BG_H = 1024, 768
SKY = [(0.00, "0b0820"), (0.30, "2a1648"), (0.55, "6a2a56"), (0.70, "b8484c"), (0.80, "ee8a44"), (0.86, "f8b860")]
SUN = (512.0, 612.0, 46.0)
TOWERS = [(196.0, 1), (846.0, -1)]  # x of each tower on its hill, and the way its beam leans


def sky_colour(t):
    for (t0, c0), (t1, c1) in zip(SKY, SKY[1:]):
        if t <= t1:
            return mix(hex_colour(c0), hex_colour(c1), (t - t0) / (t1 - t0))
    return hex_colour(SKY[-1][1])


def far_ridge(x):
    return 606 + 14 * math.sin(x / 53.0) + 8 * math.sin(x / 19.0 + 0.7) + 4 * math.sin(x / 7.3)


def mid_ridge(x):
    return 650 + 12 * math.sin(x / 71.0 + 2.0) + 6 * math.sin(x / 23.0 + 0.3)


def near_ridge(x):
    hills = sum(70 * math.exp(-((x - tx) / 120.0) ** 2) for tx, _ in TOWERS)
    return 712 - hills + 5 * math.sin(x / 29.0) + 3 * math.sin(x / 11.0 + 1.1)


def beam_strength(x, y, tower_x, lean):
    """A searchlight's cone from the lamp: bright along its axis, fading with distance."""
    lamp_x, lamp_y = tower_x, near_ridge(tower_x) - 78
    dx, dy = x - lamp_x, lamp_y - y
    if dy <= 0:
        return 0.0
    angle = math.atan2(dx, dy) - lean * 0.62
    spread = 0.055 + 0.02 * min(1.0, dy / 500.0)
    across = max(0.0, 1.0 - abs(angle) / spread)
    fade = max(0.0, 1.0 - math.hypot(dx, dy) / 820.0)
    return across * across * fade * 0.30


def stars():
    state, points = 4242, []
    for _ in range(150):
        state = (state * 214013 + 2531011) & 0xFFFFFFFF
        sx = (state >> 16) % BG_W
        state = (state * 214013 + 2531011) & 0xFFFFFFFF
        sy = (state >> 16) % 380
        state = (state * 214013 + 2531011) & 0xFFFFFFFF
        points.append((sx + 0.5, sy + 0.5, 0.5 + ((state >> 16) % 100) / 110.0))
    return points


def background():
    star_map = {}
    for sx, sy, brightness in stars():
        for yy in range(int(sy) - 2, int(sy) + 3):
            for xx in range(int(sx) - 2, int(sx) + 3):
                c = coverage_of(math.hypot(xx + 0.5 - sx, yy + 0.5 - sy) - 0.8) * brightness
                star_map[(xx, yy)] = max(star_map.get((xx, yy), 0.0), c)
    far, mid, near = ([f(x + 0.5) for x in range(BG_W)] for f in (far_ridge, mid_ridge, near_ridge))
    far_c, mid_c, near_c = hex_colour("3b1d3e"), hex_colour("24112a"), hex_colour("0e0710")
    sun_c, glow_c, beam_c = hex_colour("ffe6a8"), hex_colour("ffc070"), hex_colour("fff2c0")
    sx, sy, sr = SUN
    pixels = bytearray()
    for y in range(BG_H):
        py = y + 0.5
        base = sky_colour(py / BG_H)
        for x in range(BG_W):
            px = x + 0.5
            c = base
            d = math.hypot(px - sx, py - sy)
            c = mix(c, glow_c, max(0.0, 1.0 - d / 330.0) ** 2 * 0.55)
            c = mix(c, sun_c, coverage_of(d - sr))
            star = star_map.get((x, y), 0.0) * max(0.0, 1.0 - py / 420.0)
            if star > 0.0:
                c = mix(c, hex_colour("fff8e8"), star)
            for tower_x, lean in TOWERS:
                b = beam_strength(px, py, tower_x, lean)
                if b > 0.0:
                    c = mix(c, beam_c, b)
            c = mix(c, far_c, coverage_of(far[x] - py))
            c = mix(c, mid_c, coverage_of(mid[x] - py))
            c = mix(c, near_c, coverage_of(near[x] - py))
            # A soft vignette keeps the eye on the middle.
            v = math.hypot((px - BG_W / 2) / (BG_W * 0.62), (py - BG_H * 0.45) / (BG_H * 0.7))
            shade = 1.0 - 0.45 * max(0.0, v - 0.45) ** 1.5
            pixels += bytes(int(round(max(0.0, min(1.0, c[i] * shade)) * 255)) for i in range(3)) + b"\xff"
    canvas = Canvas(BG_W, BG_H)
    canvas.pixels = [[pixels[i] / 255.0, pixels[i + 1] / 255.0, pixels[i + 2] / 255.0, 1.0] for i in range(0, len(pixels), 4)]
    for tower_x, _ in TOWERS:
        watchtower(canvas, tower_x, near_ridge(tower_x))
    return canvas


def watchtower(canvas, x, ground):
    dark = hex_colour("0e0710")
    legs = polygon([(x - 20, ground + 6), (x - 11, ground - 64), (x + 11, ground - 64), (x + 20, ground + 6)])
    cabin = rounded_rect(x - 18, ground - 88, x + 18, ground - 62, 2)
    roof = polygon([(x - 24, ground - 86), (x, ground - 102), (x + 24, ground - 86)])
    box = (int(x) - 30, int(ground) - 110, int(x) + 30, int(ground) + 8)
    for shape in (legs, cabin, roof):
        canvas.fill(lambda px, py: dark, covered(shape), box)
    # The struts show as the sky between them.
    for k in range(3):
        top, bottom = ground - 58 + k * 20, ground - 42 + k * 20
        w_top, w_bottom = 11 + 9 * (k * 20 + 6) / 70, 11 + 9 * (k * 20 + 22) / 70
        hole = polygon([(x - w_top + 5, top), (x + w_top - 5, top), (x, (top + bottom) / 2)])
        hole2 = polygon([(x - w_bottom + 5, bottom), (x + w_bottom - 5, bottom), (x, (top + bottom) / 2)])
        for h in (hole, hole2):
            canvas.fill(lambda px, py: hex_colour("3a1c38"), covered(h), box)
    lamp = circle(x, ground - 76, 6)
    canvas.fill(lambda px, py: mix(hex_colour("ffffff"), hex_colour("ffe08a"), math.hypot(px - x, py - ground + 76) / 6), covered(lamp), box)
    canvas.fill(lambda px, py: hex_colour("fff0b0", 0.35), covered(circle(x, ground - 76, 12)), box)


# ---------------------------------------------------------------- lettering


def bake_font(fontbaker, folder):
    stem = os.path.join(folder, "sans_bold_64")
    subprocess.run([fontbaker, FONT_FILE, "64", "32-126", stem + ".fnt", stem + ".png"], check=True, capture_output=True)
    return BakedFont(stem)


def outlined_text(canvas, font, text, centre_x, top, scale, shade, outline, width, spacing=0.0, shadow=None):
    """Text with a rim: the glyphs stamped in the outline colour around a circle, then the face."""
    left = centre_x - font.measure(text, scale, spacing) / 2.0
    if shadow is not None:
        font.draw(canvas, text, left + 3, top + 5, scale, lambda x, y: shadow, spacing)
    steps = 16
    for k in range(steps):
        a = 2 * math.pi * k / steps
        font.draw(canvas, text, left + width * math.cos(a), top + width * math.sin(a), scale, lambda x, y: outline, spacing)
    font.draw(canvas, text, left, top, scale, shade, spacing)


def logo(font):
    c = Canvas(512, 128)
    light, gold, deep = hex_colour("fff4c8"), hex_colour("f2c24e"), hex_colour("b9741e")

    def face(x, y):
        t = (y - 22) / 70.0
        return mix(light, gold, t * 2.0) if t < 0.5 else mix(gold, deep, (t - 0.5) * 2.0)

    outlined_text(c, font, NAME, 256, 18, 1.12, face, hex_colour("2a1406"), 4.0, spacing=3.0, shadow=hex_colour("000000", 0.55))
    # A thin highlight across the upper half of the letters.
    return c


def logo_text(small_font):
    c = Canvas(384, 64)
    crimson, dark = hex_colour("b8262e"), hex_colour("6e1018")
    # Folded ends behind the band.
    for side in (1, -1):
        cx = 192 + side * 166
        tail = polygon([(cx - side * 26, 18), (cx + side * 22, 18), (cx + side * 10, 34), (cx + side * 22, 52), (cx - side * 26, 52)])
        c.fill(lambda x, y: dark, covered(tail))
    band = polygon([(36, 10), (348, 10), (340, 44), (44, 44)])
    c.fill(lambda x, y: mix(hex_colour("d84040"), crimson, (y - 10) / 34.0), covered(band))
    c.fill(lambda x, y: hex_colour("ffd27a", 0.9), covered(ring(band, 2.0)))
    left = 192 - small_font.measure("TOWER DEFENCE", 0.72, 5.0) / 2.0
    small_font.draw(c, "TOWER DEFENCE", left + 1, 12, 0.72, lambda x, y: hex_colour("3a0808", 0.8), 5.0)
    small_font.draw(c, "TOWER DEFENCE", left, 10, 0.72, lambda x, y: hex_colour("fff0d8"), 5.0)
    return c


# ---------------------------------------------------------------- buttons


def face(canvas, box, radius, top, bottom, rim, pressed, highlight=True):
    x0, y0, w, h = box
    x1, y1 = x0 + w - 1, y0 + h - 1
    shape = rounded_rect(x0 + 1.5, y0 + 1.5, x1 - 0.5, y1 - 0.5, radius)
    region = (x0, y0, x0 + w, y0 + h)
    # A shadow under the raised face; a pressed face sits lower without it.
    if not pressed:
        low = rounded_rect(x0 + 1.5, y0 + 4.5, x1 - 0.5, y1 - 0.5, radius)
        canvas.fill(lambda x, y: hex_colour("000000", 0.45), covered(low), region)
        shape = rounded_rect(x0 + 1.5, y0 + 1.5, x1 - 0.5, y1 - 3.5, radius)
    else:
        shape = rounded_rect(x0 + 1.5, y0 + 3.5, x1 - 0.5, y1 - 0.5, radius)
    span = max(1.0, h - 4.0)
    a, b = (bottom, top) if pressed else (top, bottom)
    canvas.fill(lambda x, y: mix(a, b, (y - y0) / span), covered(shape), region)
    if highlight and not pressed:
        gloss = rounded_rect(x0 + 6, y0 + 5, x1 - 6, y0 + h * 0.42, radius * 0.6)
        canvas.fill(lambda x, y: hex_colour("ffffff", 0.16 * (1.0 - (y - y0 - 5) / (h * 0.4))), covered(gloss), region)
    canvas.fill(lambda x, y: rim, covered(ring(shape, 2.4)), region)


def round_face(canvas, cx, cy, r, pressed):
    shape = circle(cx, cy + (2 if pressed else 0), r)
    region = (int(cx - r - 4), int(cy - r - 4), int(cx + r + 5), int(cy + r + 6))
    if not pressed:
        canvas.fill(lambda x, y: hex_colour("000000", 0.45), covered(circle(cx, cy + 3, r)), region)
    top, bottom = hex_colour("3a3450"), hex_colour("181428")
    a, b = (bottom, top) if pressed else (top, bottom)
    canvas.fill(lambda x, y: mix(a, b, (y - cy + r) / (2 * r)), covered(shape), region)
    canvas.fill(lambda x, y: hex_colour("e8b850"), covered(ring(shape, 2.6)), region)


def icon(canvas, index, draw):
    x0, y0 = 296 + (index % 6) * 36, 72 + (index // 6) * 36
    draw(canvas, x0, y0, (x0, y0, x0 + 32, y0 + 32))


CREAM = hex_colour("fff0d0")


def icon_mail(c, x, y, box):
    body = rounded_rect(x + 4, y + 8, x + 28, y + 24, 2)
    c.fill(lambda px, py: CREAM, covered(body), box)
    flap = polygon([(x + 5, y + 9), (x + 27, y + 9), (x + 16, y + 18)])
    c.fill(lambda px, py: hex_colour("7a5a30"), covered(ring(flap, 1.6)), box)


def icon_power(c, x, y, box):
    arc = lambda px, py: abs(math.hypot(px - x - 16, py - y - 17) - 9) - 1.6
    gap = lambda px, py: 0.0 if (py < y + 14 and abs(px - x - 16) < 5) else 1.0
    c.fill(lambda px, py: CREAM, lambda px, py: coverage_of(arc(px, py)) * gap(px, py), box)
    c.fill(lambda px, py: CREAM, covered(rounded_rect(x + 14.5, y + 4, x + 17.5, y + 17, 1.5)), box)


def icon_person(c, x, y, box):
    c.fill(lambda px, py: CREAM, covered(circle(x + 16, y + 11, 6)), box)
    c.fill(lambda px, py: CREAM, covered(rounded_rect(x + 6, y + 19, x + 26, y + 30, 6)), box)


def icon_trophy(c, x, y, box):
    cup = polygon([(x + 8, y + 5), (x + 24, y + 5), (x + 22, y + 16), (x + 16, y + 20), (x + 10, y + 16)])
    c.fill(lambda px, py: hex_colour("ffd45a"), covered(cup), box)
    for side in (-1, 1):
        c.fill(lambda px, py: hex_colour("ffd45a"),
               covered(ring(circle(x + 16 + side * 9, y + 10, 4), 1.6)), box)
    c.fill(lambda px, py: hex_colour("ffd45a"), covered(rounded_rect(x + 14.5, y + 19, x + 17.5, y + 25, 0.5)), box)
    c.fill(lambda px, py: hex_colour("ffd45a"), covered(rounded_rect(x + 10, y + 25, x + 22, y + 28, 1)), box)


def icon_gear(c, x, y, box):
    cx, cy = x + 16, y + 16

    def teeth(px, py):
        a = math.atan2(py - cy, px - cx)
        r = 10.5 + 2.5 * (1 if math.cos(a * 8) > 0.2 else -1) * 0.7
        return math.hypot(px - cx, py - cy) - r

    c.fill(lambda px, py: CREAM, lambda px, py: coverage_of(teeth(px, py)) * (1.0 - coverage_of(math.hypot(px - cx, py - cy) - 4.5)), box)


def icon_scroll(c, x, y, box):
    c.fill(lambda px, py: CREAM, covered(rounded_rect(x + 7, y + 5, x + 25, y + 27, 3)), box)
    for k in range(4):
        c.fill(lambda px, py: hex_colour("7a5a30"), covered(rounded_rect(x + 10, y + 9 + k * 4.5, x + 22 - (k == 3) * 5, y + 10.6 + k * 4.5, 0.6)), box)


def icon_grid(c, x, y, box):
    for k in range(4):
        gx, gy = x + 6 + (k % 2) * 11, y + 6 + (k // 2) * 11
        c.fill(lambda px, py: CREAM, covered(rounded_rect(gx, gy, gx + 9, gy + 9, 2)), box)


def icon_play(c, x, y, box):
    c.fill(lambda px, py: hex_colour("3a1a06"), covered(polygon([(x + 9, y + 5), (x + 27, y + 16), (x + 9, y + 27)])), box)


def buttons():
    c = Canvas(512, 512)
    gold_top, gold_bottom, gold_rim = hex_colour("ffd870"), hex_colour("d8801e"), hex_colour("5a2a06")
    slate_top, slate_bottom, slate_rim = hex_colour("3c3656"), hex_colour("1a1630"), hex_colour("e8b850")
    face(c, (0, 0, 288, 80), 20, gold_top, gold_bottom, gold_rim, False)
    face(c, (0, 88, 288, 80), 20, hex_colour("f0c058"), hex_colour("c06a14"), gold_rim, True)
    face(c, (0, 176, 288, 56), 16, slate_top, slate_bottom, slate_rim, False)
    face(c, (0, 240, 288, 56), 16, hex_colour("322c4a"), hex_colour("141026"), slate_rim, True)
    face(c, (0, 304, 192, 48), 14, slate_top, slate_bottom, slate_rim, False)
    face(c, (0, 360, 192, 48), 14, hex_colour("322c4a"), hex_colour("141026"), slate_rim, True)
    round_face(c, 326, 29, 26, False)
    round_face(c, 390, 29, 26, True)
    for index, draw in enumerate((icon_mail, icon_power, icon_person, icon_trophy, icon_gear, icon_scroll, icon_grid, icon_play)):
        icon(c, index, draw)
    return c


def main():
    fontbaker = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "tools", "fontbaker", "fontbaker")
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as folder:
        big = bake_font(fontbaker, folder)
    small = BakedFont(os.path.join(ROOT, "data", "fonts", "sans_bold_32"))
    for name, canvas in (("logo.png", logo(big)), ("logo_text.png", logo_text(small)), ("buttons.png", buttons()),
                         ("background.png", background())):
        write_png(os.path.join(OUT, name), canvas.width, canvas.height, canvas.rgba_bytes())


if __name__ == "__main__":
    main()
