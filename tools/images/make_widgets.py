#!/usr/bin/env python3
"""Draws the widget atlas, data/gui/widgets.png (512 x 512, with alpha), and
data/gui/white.png (8 x 8 opaque white, for the fade and tinted fills).

Rows above y 256 hold the buttons' and other widgets' pieces, at the
rectangles the widget layouts name:

    button out        0   0  128 x 48   rounded face, radius 12
    button pressed    0  48  128 x 48   the same face pushed in
    button disabled   0  96  128 x 48   greyed out
    check box off   128   0   32 x 32
    check box on    160   0   32 x 32   with a green tick
    panel           192   0   30 x 30   nine-slice: 10 x 10 corners, edges
                                        and centre even along their repeat
    spinner strip     0 144  128 x 32   four 32 x 32 frames, a bright arc
                                        of dots a quarter turn further each
    slider thumb    224   0   32 x 32   a gold knob, its centre at (16, 16)
    scroll left     256   0   32 x 32   round button, arrow pointing left
    scroll right    288   0   32 x 32   round button, arrow pointing right
    slider track    224  40  240 x 16   a sunken groove; its ends are rounded,
                                        its middle even along its length
    page dots       128  64   32 x 16   two 16 x 16 frames: the current page's
                                        gold dot, then any other page's dim one
    empty slot      168  64   72 x 72   a hero slot with no tower: a sunken
                                        tile with a faint plus
    hero frame      248  64  112 x 56   two 56 x 56 frames around a 48 x 48
                                        hero icon (4 pixels of border): gold,
                                        then grey
    rank icons      368  64   72 x 24   three 24 x 24 frames: a badge with one,
                                        two and three chevrons
    extra slots     144 144  216 x 72   three 72 x 72 faces of a hero slot for
                                        sale: a star (priced in stars), a coin
                                        (priced in coins), each above the
                                        place of the price (from y 40), then
                                        the grey locked face with a padlock

Rows from y 256 hold the overlays' pieces, at the rectangles the layouts name:

    pop-up panel    0 256  80 x 96   left 24, middle 32, right 24
    hint bubble    80 256  40 x 64   left 12, middle 16, right 12
    arrow up      120 256  24 x 14   tip at the top middle
    arrow down    120 272  24 x 14   tip at the bottom middle
    disc          144 256  64 x 64   the radial bar's texture
    medal         208 256  48 x 48
    star          256 256  48 x 48
    coin          304 256  48 x 48
    bar fill        0 352 400 x 20
    bar frame       0 376 408 x 28

Each piece is one function (draw_*), so pieces of other widgets join as
functions of their own. Every piece is drawn from coverage functions at
pixel centres, so rerunning gives the same file.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngio import write_png  # noqa: E402

WIDTH, HEIGHT = 512, 512

OUTLINE = (40, 34, 18)
GOLD = (222, 184, 76)
GOLD_LIGHT = (255, 226, 140)
PARCHMENT = (244, 235, 205)
INK = (72, 52, 30)


class Canvas:
    """Straight RGBA pixels as floats 0..1, composited with "over"."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def blend(self, x, y, colour, alpha):
        if alpha <= 0.0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        alpha = min(alpha, 1.0)
        p = self.pixels[y * self.width + x]
        out = alpha + p[3] * (1.0 - alpha)
        for i in range(3):
            c = colour[i] / 255.0
            p[i] = (c * alpha + p[i] * p[3] * (1.0 - alpha)) / out if out > 0 else 0.0
        p[3] = out

    def paint(self, left, top, width, height, shader):
        """shader(u, v) -> (colour, alpha) or None, with u, v the pixel centre inside the area."""
        for y in range(height):
            for x in range(width):
                result = shader(x + 0.5, y + 0.5)
                if result is not None:
                    self.blend(left + x, top + y, result[0], result[1])

    def rgba(self):
        out = bytearray()
        for p in self.pixels:
            out += bytes(int(round(max(0.0, min(1.0, c)) * 255)) for c in p)
        return out


def clamp01(value):
    return max(0.0, min(1.0, value))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def rounded_box_distance(u, v, width, height, radius):
    """Signed distance from a point to a rounded rectangle (negative inside)."""
    qx = abs(u - width / 2.0) - (width / 2.0 - radius)
    qy = abs(v - height / 2.0) - (height / 2.0 - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def framed_shader(width, height, radius, layers, fill):
    """Concentric bands from the outside in: layers = [(thickness, colour)], then fill(u, v) -> colour or None."""

    def shader(u, v):
        d = rounded_box_distance(u, v, width, height, radius)
        cover = clamp01(0.5 - d)
        if cover <= 0.0:
            return None
        depth = -d
        for thickness, colour in layers:
            if depth < thickness:
                return colour, cover
            depth -= thickness
        colour = fill(u, v)
        return (colour, cover) if colour is not None else None

    return shader


BUTTON_W, BUTTON_H, BUTTON_RADIUS = 128, 48, 12
CHECK_SIZE = 32
PANEL_SIZE = 30
FRAME = 32


def vertical(top, bottom, height):
    """A fill whose colour runs from top to bottom over the height."""
    return lambda u, v: mix(top, bottom, clamp01(v / height))


def glossy(fill, height, strength):
    """The fill with a soft light over its upper part, fading out towards the middle."""

    def shader(u, v):
        colour = fill(u, v)
        light = strength * clamp01(1.0 - v / (height * 0.5))
        return mix(colour, (255, 255, 255), light)

    return shader


def inner_shadow(fill, depth):
    """The fill darkened near the top, as if pushed in."""

    def shader(u, v):
        colour = fill(u, v)
        return mix(colour, (0, 0, 0), 0.35 * clamp01(1.0 - v / depth))

    return shader


def draw_button_faces(canvas):
    bands = [(2.0, OUTLINE), (2.0, GOLD), (1.0, (70, 90, 40))]
    out = glossy(vertical((128, 178, 74), (56, 96, 32), BUTTON_H), BUTTON_H, 0.35)
    pressed = inner_shadow(vertical((52, 90, 30), (96, 140, 58), BUTTON_H), 10.0)
    grey = vertical((168, 168, 160), (112, 112, 106), BUTTON_H)
    faces = (
        (0, bands, out),
        (48, [(2.0, OUTLINE), (2.0, (176, 140, 56)), (1.0, (40, 60, 24))], pressed),
        (96, [(2.0, (72, 72, 68)), (2.0, (150, 150, 142)), (1.0, (96, 96, 90))], grey),
    )
    for top, layers, fill in faces:
        canvas.paint(0, top, BUTTON_W, BUTTON_H, framed_shader(BUTTON_W, BUTTON_H, BUTTON_RADIUS, layers, fill))


def segment_distance(u, v, ax, ay, bx, by):
    ex, ey = bx - ax, by - ay
    t = clamp01(((u - ax) * ex + (v - ay) * ey) / (ex * ex + ey * ey))
    return math.hypot(u - ax - t * ex, v - ay - t * ey)


def tick_shader(box):
    """The box with a green tick over it: a thick two-stroke line with a dark rim."""

    def shader(u, v):
        d = min(segment_distance(u, v, 8.0, 16.5, 13.5, 22.5), segment_distance(u, v, 13.5, 22.5, 24.5, 9.0))
        if d < 4.0:
            cover = clamp01(4.5 - d)
            return (OUTLINE if d > 2.6 else mix((150, 220, 90), (60, 140, 40), clamp01(v / 26.0))), cover
        return box(u, v)

    return shader


def draw_check_boxes(canvas):
    box = framed_shader(CHECK_SIZE, CHECK_SIZE, 6, [(2.0, OUTLINE), (1.5, GOLD)], vertical(PARCHMENT, (214, 200, 160), CHECK_SIZE))
    canvas.paint(128, 0, CHECK_SIZE, CHECK_SIZE, box)
    canvas.paint(160, 0, CHECK_SIZE, CHECK_SIZE, tick_shader(box))


def draw_panel(canvas):
    # A radius below the 10-pixel corner keeps the edge pieces even along their length.
    layers = [(2.0, OUTLINE), (2.0, GOLD), (1.0, (30, 34, 18))]
    canvas.paint(192, 0, PANEL_SIZE, PANEL_SIZE, framed_shader(PANEL_SIZE, PANEL_SIZE, 9, layers, lambda u, v: (52, 60, 34)))


def spinner_shader(head):
    """Eight dots on a ring; the dot at head is brightest and the three behind it fade out."""

    def shader(u, v):
        best = None
        for i in range(8):
            angle = i * math.pi / 4.0
            cx, cy = 16.0 + 10.5 * math.sin(angle), 16.0 - 10.5 * math.cos(angle)
            cover = clamp01(3.6 - math.hypot(u - cx, v - cy))
            if cover <= 0.0:
                continue
            behind = (head - i) % 8
            glow = max(0.0, 1.0 - behind / 4.0)
            colour = mix((96, 84, 52), GOLD_LIGHT, glow)
            best = (colour, cover * (0.45 + 0.55 * glow))
        return best

    return shader


def draw_spinner_strip(canvas):
    for frame in range(4):
        canvas.paint(frame * FRAME, 144, FRAME, FRAME, spinner_shader(frame * 2))


THUMB, SCROLL_BUTTON = 32, 32
TRACK_W, TRACK_H = 240, 16


def draw_slider_thumb(canvas):
    def shader(u, v):
        r = math.hypot(u - 16.0, v - 16.0)
        cover = clamp01(14.5 - r)
        if cover <= 0.0:
            return None
        if r > 12.0:
            return OUTLINE, cover
        # Lit from the top left, a dimple in the middle.
        light = clamp01(0.5 + ((16.0 - u) + (16.0 - v)) / 30.0)
        colour = mix(GOLD, GOLD_LIGHT, light)
        if r < 4.5:
            colour = mix(colour, OUTLINE, 0.35 * clamp01(4.5 - r))
        return colour, cover

    canvas.paint(224, 0, THUMB, THUMB, shader)


def arrow_button_shader(points_left):
    """A round green button with a parchment arrow."""

    def shader(u, v):
        r = math.hypot(u - 16.0, v - 16.0)
        cover = clamp01(15.5 - r)
        if cover <= 0.0:
            return None
        if r > 13.5:
            return OUTLINE, cover
        if r > 12.0:
            return GOLD, cover
        along = u if points_left else 32.0 - u          # 0 at the left edge for a left arrow
        tip, base = 9.0, 22.0
        half = 7.0 * (along - tip) / (base - tip)
        inside = tip <= along <= base and abs(v - 16.0) <= half
        if inside:
            edge = min(half - abs(v - 16.0), along - tip, base - along)
            return (OUTLINE if edge < 1.2 else PARCHMENT), cover
        return mix((128, 178, 74), (56, 96, 32), clamp01(v / 30.0)), cover

    return shader


def draw_scroll_buttons(canvas):
    canvas.paint(256, 0, SCROLL_BUTTON, SCROLL_BUTTON, arrow_button_shader(True))
    canvas.paint(288, 0, SCROLL_BUTTON, SCROLL_BUTTON, arrow_button_shader(False))


def draw_slider_track(canvas):
    def fill(u, v):
        # Darker at the top, as if sunken.
        return mix((30, 26, 14), (92, 80, 48), clamp01(v / TRACK_H))

    canvas.paint(224, 40, TRACK_W, TRACK_H, framed_shader(TRACK_W, TRACK_H, 8, [(2.0, OUTLINE), (1.0, GOLD)], fill))


def draw_popup_panel(canvas):
    def body(u, v):
        t = v / 96.0
        shade = mix((104, 118, 56), (58, 66, 30), t)
        if 9.0 <= v < 11.0:
            shade = mix(shade, (150, 162, 92), 0.6)
        return shade

    canvas.paint(0, 256, 80, 96, framed_shader(80, 96, 14, [(2.0, OUTLINE), (3.0, GOLD), (1.0, (90, 76, 30))], body))


def draw_bubble(canvas):
    canvas.paint(80, 256, 40, 64, framed_shader(40, 64, 10, [(2.0, INK)], lambda u, v: PARCHMENT))


def triangle_shader(tip_at_top):
    """An arrow 24 x 14 whose two slanted edges are outlined; its wide end (2 rows) overlaps the bubble's outline."""
    half_base, height = 12.0, 14.0

    def shader(u, v):
        along = v if tip_at_top else height - v          # 0 at the tip
        half = half_base * along / height                 # half width of the triangle at this row
        edge = half - abs(u - 12.0)                        # distance inside from the slanted edges
        cover = clamp01(edge + 0.5) * clamp01(along + 0.5)
        if cover <= 0.0:
            return None
        slant = edge * height / math.hypot(height, half_base)
        colour = INK if slant < 1.6 and along < height - 2.0 else PARCHMENT
        return colour, cover

    return shader


def draw_arrows(canvas):
    canvas.paint(120, 256, 24, 14, triangle_shader(True))
    canvas.paint(120, 272, 24, 14, triangle_shader(False))


def draw_disc(canvas):
    def shader(u, v):
        r = math.hypot(u - 32.0, v - 32.0)
        cover = clamp01(31.5 - r)
        if cover <= 0.0:
            return None
        if r > 29.0:
            return (96, 96, 96), cover
        light = 1.0 - 0.25 * (r / 29.0) ** 2
        return mix((150, 150, 150), (255, 255, 255), light), cover

    canvas.paint(144, 256, 64, 64, shader)


def star_points(cx, cy, outer, inner):
    """The ten corners of a five-pointed star with its top point up."""
    points = []
    for i in range(10):
        radius = outer if i % 2 == 0 else inner
        angle = i * math.pi / 5
        points.append((cx + radius * math.sin(angle), cy - radius * math.cos(angle)))
    return points


def polygon_distance(u, v, points):
    """Signed distance to a polygon's edges (negative inside, even-odd rule)."""
    best, inside = float("inf"), False
    for i, (ax, ay) in enumerate(points):
        bx, by = points[(i + 1) % len(points)]
        ex, ey = bx - ax, by - ay
        t = clamp01(((u - ax) * ex + (v - ay) * ey) / (ex * ex + ey * ey))
        best = min(best, math.hypot(u - ax - t * ex, v - ay - t * ey))
        if (ay > v) != (by > v) and u < ax + (v - ay) * ex / ey:
            inside = not inside
    return -best if inside else best


STAR = star_points(24.0, 25.0, 22.0, 9.5)


def draw_icons(canvas):
    def medal(u, v):
        r = math.hypot(u - 24.0, v - 28.0)
        ribbon = abs(u - 24.0) < 7.0 - v * 0.1 and v < 14.0
        if ribbon:
            return ((170, 40, 36) if abs(u - 24.0) > 2.0 else (240, 230, 220)), 1.0
        cover = clamp01(17.5 - r)
        if cover <= 0.0:
            return None
        if r > 15.0:
            return OUTLINE, cover
        if r > 12.0:
            return GOLD, cover
        return mix(GOLD_LIGHT, GOLD, r / 12.0), cover

    def star(u, v):
        d = polygon_distance(u, v, STAR)
        cover = clamp01(0.5 - d)
        if cover <= 0.0:
            return None
        return (OUTLINE if d > -2.0 else mix(GOLD_LIGHT, GOLD, clamp01((v - 6.0) / 36.0))), cover

    def coin(u, v):
        r = math.hypot(u - 24.0, v - 24.0)
        cover = clamp01(20.5 - r)
        if cover <= 0.0:
            return None
        if r > 18.5:
            return OUTLINE, cover
        if 12.0 < r < 14.0:
            return (150, 116, 40), cover
        return mix((255, 214, 96), (200, 150, 50), clamp01((u + v) / 96.0)), cover

    canvas.paint(208, 256, 48, 48, medal)
    canvas.paint(256, 256, 48, 48, star)
    canvas.paint(304, 256, 48, 48, coin)


def draw_bar(canvas):
    def fill(u, v):
        t = v / 20.0
        colour = mix((132, 214, 84), (36, 104, 28), t)
        if 3.0 <= v < 5.0:
            colour = mix(colour, (230, 255, 200), 0.45)
        # Only the left end is rounded: the bar is cut from the left by the progress.
        d = rounded_box_distance(u, v, 40.0, 20.0, 6.0) if u < 20.0 else -1.0
        return colour, clamp01(0.5 - d)

    canvas.paint(0, 352, 400, 20, fill)
    canvas.paint(0, 376, 408, 28, framed_shader(408, 28, 9, [(2.0, OUTLINE), (3.0, GOLD), (1.0, OUTLINE)], lambda u, v: None))


DOT = 16
SLOT = 72
HERO_FRAME = 56
RANK = 24


def draw_page_dots(canvas):
    def dot(current):
        def shader(u, v):
            r = math.hypot(u - 8.0, v - 8.0)
            radius = 6.5 if current else 4.5
            cover = clamp01(radius + 0.5 - r)
            if cover <= 0.0:
                return None
            if r > radius - 1.5:
                return OUTLINE, cover * (1.0 if current else 0.7)
            if current:
                return mix(GOLD_LIGHT, GOLD, clamp01((u + v - 6.0) / 12.0)), cover
            return (150, 140, 112), cover * 0.7

        return shader

    canvas.paint(128, 64, DOT, DOT, dot(True))
    canvas.paint(128 + DOT, 64, DOT, DOT, dot(False))


def draw_empty_slot(canvas):
    def fill(u, v):
        colour = mix((28, 32, 18), (64, 72, 40), clamp01(v / SLOT))
        # A faint plus in the middle: the slot waits for a tower.
        arm = max(abs(u - 36.0), abs(v - 36.0)) < 14.0 and min(abs(u - 36.0), abs(v - 36.0)) < 2.5
        return mix(colour, PARCHMENT, 0.3) if arm else colour

    layers = [(2.0, OUTLINE), (2.0, (140, 118, 60)), (1.0, (20, 22, 12))]
    canvas.paint(168, 64, SLOT, SLOT, framed_shader(SLOT, SLOT, 10, layers, fill))


def draw_hero_frames(canvas):
    # The middle stays clear: the hero icon shows through it.
    gold = [(1.5, OUTLINE), (2.0, GOLD_LIGHT), (1.5, GOLD), (1.0, OUTLINE)]
    grey = [(1.5, (60, 60, 56)), (2.0, (200, 200, 192)), (1.5, (140, 140, 132)), (1.0, (60, 60, 56))]
    for frame, layers in enumerate((gold, grey)):
        canvas.paint(248 + frame * HERO_FRAME, 64, HERO_FRAME, HERO_FRAME,
                     framed_shader(HERO_FRAME, HERO_FRAME, 8, layers, lambda u, v: None))


SMALL_STAR = star_points(36.0, 21.0, 13.0, 5.5)


def extra_slot_shader(symbol, locked):
    """A slot face with a gold rim (grey when locked) and a symbol over its fill."""
    top, bottom = ((92, 92, 86), (58, 58, 54)) if locked else ((78, 92, 46), (40, 48, 22))
    rim = (150, 150, 142) if locked else GOLD

    def fill(u, v):
        colour = mix(top, bottom, clamp01(v / SLOT))
        painted = symbol(u, v)
        if painted is None:
            return colour
        ink, cover = painted
        return mix(colour, ink, cover)

    layers = [(2.0, OUTLINE), (2.0, rim), (1.0, (20, 22, 12))]
    return framed_shader(SLOT, SLOT, 10, layers, fill)


def small_star(u, v):
    d = polygon_distance(u, v, SMALL_STAR)
    cover = clamp01(0.5 - d)
    if cover <= 0.0:
        return None
    return (OUTLINE if d > -1.5 else mix(GOLD_LIGHT, GOLD, clamp01((v - 8.0) / 24.0))), cover


def small_coin(u, v):
    r = math.hypot(u - 36.0, v - 21.0)
    cover = clamp01(12.5 - r)
    if cover <= 0.0:
        return None
    if r > 11.0:
        return OUTLINE, cover
    if 7.0 < r < 8.5:
        return (150, 116, 40), cover
    return mix((255, 214, 96), (200, 150, 50), clamp01((u - 24.0 + v - 9.0) / 48.0)), cover


def padlock(u, v):
    # The body: a rounded box 26 x 20 below the middle; the shackle: a ring's upper half above it.
    body = rounded_box_distance(u - 23.0, v - 34.0, 26.0, 20.0, 3.0)
    if body < 0.5:
        keyhole = math.hypot(u - 36.0, v - 42.0) < 2.5 or (abs(u - 36.0) < 1.0 and 42.0 <= v < 48.0)
        colour = (40, 40, 38) if keyhole or body > -1.5 else mix((214, 214, 206), (150, 150, 142), clamp01((v - 34.0) / 20.0))
        return colour, clamp01(0.5 - body)
    if v < 35.0:
        ring = abs(math.hypot(u - 36.0, v - 34.0) - 8.5)
        if ring < 3.0:
            return ((40, 40, 38) if ring > 2.0 else (190, 190, 182)), clamp01(3.0 - ring)
    return None


def draw_extra_slots(canvas):
    for index, (symbol, locked) in enumerate(((small_star, False), (small_coin, False), (padlock, True))):
        canvas.paint(144 + index * SLOT, 144, SLOT, SLOT, extra_slot_shader(symbol, locked))


def rank_shader(chevrons):
    """A round badge with `chevrons` gold chevrons pointing up, stacked about its middle."""

    def shader(u, v):
        r = math.hypot(u - 12.0, v - 12.0)
        cover = clamp01(11.5 - r)
        if cover <= 0.0:
            return None
        if r > 10.0:
            return OUTLINE, cover
        for i in range(chevrons):
            tip = 12.0 - 1.75 - (chevrons - 1) * 2.5 + i * 5.0
            d = min(segment_distance(u, v, 6.0, tip + 3.5, 12.0, tip), segment_distance(u, v, 12.0, tip, 18.0, tip + 3.5))
            if d < 2.2:
                return (OUTLINE if d > 1.4 else GOLD_LIGHT), cover
        return mix((70, 104, 46), (36, 58, 24), clamp01(v / 22.0)), cover

    return shader


def draw_rank_icons(canvas):
    for frame in range(3):
        canvas.paint(368 + frame * RANK, 64, RANK, RANK, rank_shader(frame + 1))


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = os.path.join(root, "data", "gui")
    os.makedirs(folder, exist_ok=True)
    canvas = Canvas(WIDTH, HEIGHT)
    draw_button_faces(canvas)
    draw_check_boxes(canvas)
    draw_panel(canvas)
    draw_spinner_strip(canvas)
    draw_slider_thumb(canvas)
    draw_scroll_buttons(canvas)
    draw_slider_track(canvas)
    draw_popup_panel(canvas)
    draw_bubble(canvas)
    draw_arrows(canvas)
    draw_disc(canvas)
    draw_icons(canvas)
    draw_bar(canvas)
    draw_page_dots(canvas)
    draw_empty_slot(canvas)
    draw_hero_frames(canvas)
    draw_rank_icons(canvas)
    draw_extra_slots(canvas)
    write_png(os.path.join(folder, "widgets.png"), WIDTH, HEIGHT, canvas.rgba())
    write_png(os.path.join(folder, "white.png"), 8, 8, bytes([255] * (8 * 8 * 4)))


if __name__ == "__main__":
    main()
