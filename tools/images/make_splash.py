#!/usr/bin/env python3
"""Draws the two splash images, data/splash/studio.png and data/splash/title.png.

Both are 512 x 256 with alpha: rounded cards painted from gradients and
anti-aliased shapes, with the name set in the game's baked DejaVu Sans Bold
font (data/fonts/sans_bold_32.*). The studio card shows an emblem beside the
name; the title card a tower with its searchlight on a hill at dusk.
Rerunning gives the same files.
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngio import read_png, write_png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WIDTH, HEIGHT = 512, 256
NAME = "BRAXWELL"


# ---------------------------------------------------------------- canvas


class Canvas:
    """Straight (not premultiplied) RGBA floats, 0 to 1."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def blend(self, x, y, colour, coverage):
        if coverage <= 0.0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        a = min(1.0, coverage) * (colour[3] if len(colour) > 3 else 1.0)
        p = self.pixels[y * self.width + x]
        out_a = a + p[3] * (1.0 - a)
        if out_a <= 0.0:
            return
        for i in range(3):
            p[i] = (colour[i] * a + p[i] * p[3] * (1.0 - a)) / out_a
        p[3] = out_a

    def fill(self, shade, coverage=lambda x, y: 1.0, box=None):
        """Paints shade(x, y) -> colour wherever coverage(x, y) is above 0."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                c = coverage(x + 0.5, y + 0.5)
                if c > 0.0:
                    self.blend(x, y, shade(x + 0.5, y + 0.5), c)

    def rgba_bytes(self):
        out = bytearray()
        for p in self.pixels:
            out += bytes(int(round(max(0.0, min(1.0, v)) * 255)) for v in p)
        return out


def hex_colour(text, alpha=1.0):
    return (int(text[0:2], 16) / 255.0, int(text[2:4], 16) / 255.0, int(text[4:6], 16) / 255.0, alpha)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def coverage_of(distance):
    """Pixel coverage of a signed distance (negative inside)."""
    return max(0.0, min(1.0, 0.5 - distance))


def rounded_rect(x0, y0, x1, y1, radius):
    def sdf(x, y):
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        inside = x0 + radius <= x <= x1 - radius or y0 + radius <= y <= y1 - radius
        d = math.hypot(x - cx, y - cy) - radius
        if inside and x0 <= x <= x1 and y0 <= y <= y1:
            d = -min(x - x0, x1 - x, y - y0, y1 - y)
        return d
    return sdf


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def polygon(points):
    """Signed distance to a simple polygon."""
    def sdf(x, y):
        d = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            d = min(d, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -d if inside else d
    return sdf


def ring(sdf, width):
    return lambda x, y: abs(sdf(x, y)) - width / 2.0


def covered(sdf):
    return lambda x, y: coverage_of(sdf(x, y))


# ---------------------------------------------------------------- the baked font


class BakedFont:
    """The game's bitmap font: ranges of codes to glyph cells of one texture."""

    def __init__(self, stem):
        self.tex_w, self.tex_h, self.rgba = read_png(stem + ".png")
        data = open(stem + ".fnt", "rb").read()
        magic, count = struct.unpack_from("<II", data, 0)
        if magic != 0x666F6E74:
            raise ValueError("not a font file: " + stem)
        at, self.ranges = 8, []
        for _ in range(count):
            self.ranges.append(struct.unpack_from("<HHH", data, at))
            at += 6
        (glyphs,) = struct.unpack_from("<I", data, at)
        at += 4
        self.glyphs = [struct.unpack_from("<5f", data, at + 20 * i) for i in range(glyphs)]

    def glyph(self, char):
        code = ord(char)
        for first, last, first_glyph in self.ranges:
            if first <= code <= last:
                return self.glyphs[first_glyph + code - first]
        raise KeyError(char)

    def alpha_at(self, u, v):
        """Bilinear coverage of the texture at pixel coordinates."""
        x0, y0 = int(math.floor(u - 0.5)), int(math.floor(v - 0.5))
        fx, fy = u - 0.5 - x0, v - 0.5 - y0
        total = 0.0
        for dy, wy in ((0, 1.0 - fy), (1, fy)):
            for dx, wx in ((0, 1.0 - fx), (1, fx)):
                x, y = x0 + dx, y0 + dy
                if 0 <= x < self.tex_w and 0 <= y < self.tex_h:
                    total += self.rgba[(y * self.tex_w + x) * 4 + 3] / 255.0 * wx * wy
        return total

    def measure(self, text, scale, spacing=0.0):
        return sum(self.glyph(c)[4] * self.tex_w * scale + spacing for c in text) - spacing

    def cell_height(self, text, scale):
        g = self.glyph(text[0])
        return (g[3] - g[1]) * self.tex_h * scale

    def draw(self, canvas, text, left, top, scale, shade, spacing=0.0):
        """Glyph cells from (left, top), each coloured by shade(x, y). The
        texture's v runs from its bottom row up, as the renderer reads it."""
        x = left
        for char in text:
            u0, v0, u1, v1, advance = self.glyph(char)
            cell_w, cell_h = (u1 - u0) * self.tex_w, (v1 - v0) * self.tex_h
            box = (int(x) - 1, int(top) - 1, int(x + cell_w * scale) + 2, int(top + cell_h * scale) + 2)

            def cover(px, py, x=x, u0=u0, v1=v1, cell_w=cell_w, cell_h=cell_h):
                cu, cv = (px - x) / scale, (py - top) / scale
                if not (0.0 <= cu <= cell_w and 0.0 <= cv <= cell_h):
                    return 0.0
                return self.alpha_at(u0 * self.tex_w + cu, (1.0 - v1) * self.tex_h + cv)

            canvas.fill(shade, cover, box)
            x += advance * self.tex_w * scale + spacing


def centred_text(canvas, font, text, centre_x, top, scale, shade, shadow=None, spacing=0.0):
    left = centre_x - font.measure(text, scale, spacing) / 2.0
    if shadow is not None:
        font.draw(canvas, text, left + 2, top + 3, scale, lambda x, y: shadow, spacing)
    font.draw(canvas, text, left, top, scale, shade, spacing)


# ---------------------------------------------------------------- the studio card


def studio(font):
    c = Canvas(WIDTH, HEIGHT)
    card = rounded_rect(4, 4, WIDTH - 4, HEIGHT - 4, 22)
    top, bottom = hex_colour("0e1a2c"), hex_colour("1d3d4f")
    glow = hex_colour("3a8a96")

    def background(x, y):
        base = mix(top, bottom, y / HEIGHT)
        g = max(0.0, 1.0 - math.hypot(x - 120, y - 128) / 190.0)
        return mix(base, glow, g * g * 0.55)

    c.fill(background, covered(card))
    gold, dark_gold = hex_colour("f0c75e"), hex_colour("9c7424")
    c.fill(lambda x, y: mix(gold, dark_gold, y / HEIGHT), covered(ring(card, 3.0)))

    # The emblem: a hexagon shield with a watchtower inside it.
    cx, cy, r = 120.0, 128.0, 78.0
    hexagon = polygon([(cx + r * math.cos(math.pi / 6 + k * math.pi / 3), cy + r * math.sin(math.pi / 6 + k * math.pi / 3))
                       for k in range(6)])
    c.fill(lambda x, y: mix(hex_colour("243e52"), hex_colour("0f2030"), (y - cy + r) / (2 * r)), covered(hexagon),
           (30, 40, 210, 216))
    c.fill(lambda x, y: mix(gold, dark_gold, (y - cy + r) / (2 * r)), covered(ring(hexagon, 6.0)), (30, 40, 210, 216))
    tower = [(cx - 22, cy + 44), (cx - 16, cy - 18), (cx - 28, cy - 18), (cx - 28, cy - 38), (cx - 18, cy - 38),
             (cx - 18, cy - 30), (cx - 6, cy - 30), (cx - 6, cy - 38), (cx + 6, cy - 38), (cx + 6, cy - 30),
             (cx + 18, cy - 30), (cx + 18, cy - 38), (cx + 28, cy - 38), (cx + 28, cy - 18), (cx + 16, cy - 18),
             (cx + 22, cy + 44)]
    c.fill(lambda x, y: mix(hex_colour("f6dc8c"), hex_colour("c89a38"), (y - cy + 40) / 84.0), covered(polygon(tower)),
           (80, 80, 160, 180))
    c.fill(lambda x, y: hex_colour("1a2c3c"), covered(rounded_rect(cx - 6, cy - 6, cx + 6, cy + 14, 6)), (100, 110, 140, 150))
    c.fill(lambda x, y: hex_colour("e0553a"), covered(polygon([(cx - 1, cy - 38), (cx - 1, cy - 64), (cx + 22, cy - 57),
                                                               (cx + 1, cy - 50), (cx + 1, cy - 38)])), (100, 55, 150, 100))

    light, warm = hex_colour("fff2c4"), hex_colour("e9b446")
    centred_text(c, font, NAME, 350, 78, 1.35, lambda x, y: mix(light, warm, (y - 82) / 46.0),
                 shadow=hex_colour("06101a", 0.8), spacing=1.0)
    c.fill(lambda x, y: gold, covered(rounded_rect(236, 138, 464, 141, 1.5)))
    centred_text(c, font, "GAMES", 350, 150, 0.62, lambda x, y: hex_colour("a9d6d8"), spacing=9.0)
    return c


# ---------------------------------------------------------------- the title card


def title(font):
    c = Canvas(WIDTH, HEIGHT)
    card = rounded_rect(4, 4, WIDTH - 4, HEIGHT - 4, 22)
    stops = [(0.0, hex_colour("140c2e")), (0.45, hex_colour("4a2458")), (0.72, hex_colour("b64a4a")),
             (0.86, hex_colour("f29a48"))]

    def sky(x, y):
        t = y / HEIGHT
        colour = stops[-1][1]
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t0 <= t <= t1:
                colour = mix(c0, c1, (t - t0) / (t1 - t0))
                break
        sun = max(0.0, 1.0 - math.hypot(x - 360, y - 214) / 120.0)
        return mix(colour, hex_colour("ffd27a"), sun * sun * 0.7)

    c.fill(sky, covered(card))
    c.fill(lambda x, y: hex_colour("ffe3a0"), covered(circle(360, 214, 30)), (320, 180, 400, 250))

    # Stars in the upper sky, placed by a small fixed generator.
    state = 12345
    for _ in range(40):
        state = (state * 214013 + 2531011) & 0xFFFFFFFF
        sx = 20 + (state >> 16) % 470
        state = (state * 214013 + 2531011) & 0xFFFFFFFF
        sy = 14 + (state >> 16) % 70
        c.fill(lambda x, y: hex_colour("fff6e0", 0.8), covered(circle(sx + 0.5, sy + 0.5, 0.9)), (sx - 2, sy - 2, sx + 3, sy + 3))

    # The searchlight's beam, behind the hills.
    beam = polygon([(132, 150), (138, 146), (300, 40), (250, 24)])
    c.fill(lambda x, y: hex_colour("fff0b0", 0.22 * max(0.0, 1.0 - math.hypot(x - 135, y - 148) / 230.0) + 0.04), covered(beam),
           (120, 10, 320, 160))

    far = lambda x: 200 + 10 * math.sin(x / 37.0) + 6 * math.sin(x / 13.0 + 1.3)
    near = lambda x: 222 - 34 * math.exp(-((x - 140) / 70.0) ** 2) + 5 * math.sin(x / 21.0)
    c.fill(lambda x, y: hex_colour("3a1e3c"), lambda x, y: coverage_of(far(x) - y) * coverage_of(card(x, y)))
    c.fill(lambda x, y: hex_colour("140a18"), lambda x, y: coverage_of(near(x) - y) * coverage_of(card(x, y)))

    # The tower on the hill: a tapering body, a platform and the lamp.
    body = polygon([(124, 196), (128, 160), (142, 160), (146, 196)])
    platform = rounded_rect(118, 148, 152, 160, 2)
    c.fill(lambda x, y: hex_colour("140a18"), covered(body), (110, 140, 160, 200))
    c.fill(lambda x, y: hex_colour("140a18"), covered(platform), (110, 140, 160, 165))
    c.fill(lambda x, y: hex_colour("fff3c0"), covered(circle(136, 147, 5)), (128, 138, 146, 156))

    light, warm = hex_colour("ffffff"), hex_colour("ffd690")
    centred_text(c, font, NAME, WIDTH / 2, 34, 1.5, lambda x, y: mix(light, warm, (y - 40) / 50.0),
                 shadow=hex_colour("12081c", 0.85), spacing=2.0)
    centred_text(c, font, "TOWER DEFENCE", WIDTH / 2, 100, 0.62, lambda x, y: hex_colour("ffe7c2"),
                 shadow=hex_colour("12081c", 0.7), spacing=6.0)
    c.fill(lambda x, y: mix(hex_colour("ffe7c2"), hex_colour("f29a48"), (y - 4) / HEIGHT), covered(ring(card, 3.0)))
    return c


def main():
    font = BakedFont(os.path.join(ROOT, "data", "fonts", "sans_bold_32"))
    folder = os.path.join(ROOT, "data", "splash")
    os.makedirs(folder, exist_ok=True)
    for name, draw in (("studio.png", studio), ("title.png", title)):
        write_png(os.path.join(folder, name), WIDTH, HEIGHT, draw(font).rgba_bytes())


if __name__ == "__main__":
    main()
