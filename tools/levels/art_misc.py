"""Everything else the levels show: trees and props, the base, the bridge, the
build-grid cells, the path point, bullets and the icons of perks and missions."""
import math

from noise import Random
from raster import Canvas, Tf, shaded, solid

import art_towers


def render(width, height, hotspot, items, halo=True):
    canvas = Canvas(width, height)
    canvas.draw(items(Tf(hotspot[0], hotspot[1])))
    canvas.hotspot = (int(round(hotspot[0])), int(round(hotspot[1])))
    if halo:
        canvas.halo()
    return canvas


# ---------------------------------------------------------------- props

def tree(radius, seed, leaf="#3f6a2a", light="#6f9a45"):
    """A broad-leaved crown of overlapping clumps with its shadow to the lower right."""
    rng = Random(seed)
    size = int(radius * 2 + 14)
    c = size * 0.5 - 3

    def items(t):
        out = [(t.circle(5, 6, radius * 0.95), solid("#000000", 0.28))]
        clumps = []
        for k in range(7):
            a = k * 0.9 + rng.uniform(-0.3, 0.3)
            d = radius * rng.uniform(0.35, 0.55)
            clumps.append((d * math.cos(a), d * math.sin(a), radius * rng.uniform(0.45, 0.6)))
        clumps.sort(key=lambda p: p[0] + p[1], reverse=True)
        for x, y, r in clumps:
            out.append((t.circle(x, y, r), shaded(leaf, 0.55, 0.45, 3.0)))
        out.append((t.circle(-radius * 0.15, -radius * 0.15, radius * 0.45), shaded(light, 0.5, 0.3, 3.0)))
        for k in range(5):
            x, y = rng.uniform(-0.5, 0.4) * radius, rng.uniform(-0.5, 0.4) * radius
            out.append((t.circle(x, y, radius * 0.12), solid("#8ab35a", 0.45)))
        return out
    return render(size, size, (c, c), items, halo=False)


def pine(radius, seed, snow=False):
    """A conifer from above: star-shaped tiers, darker at the tips, snow on top."""
    rng = Random(seed)
    size = int(radius * 2 + 14)
    c = size * 0.5 - 3
    needle = "#2f4f36" if not snow else "#3a5a44"

    def star(t, r, points, turn):
        pts = []
        for k in range(points * 2):
            a = turn + k * math.pi / points
            rr = r if k % 2 == 0 else r * 0.62
            pts.append((rr * math.cos(a), rr * math.sin(a)))
        return t.poly(pts)

    def items(t):
        out = [(t.circle(5, 6, radius * 0.9), solid("#1c2a3a" if snow else "#000000", 0.25))]
        for tier, k in enumerate((1.0, 0.74, 0.48)):
            turn = rng.uniform(0, 1)
            out.append((star(t, radius * k, 9, turn), shaded(needle, 0.5, 0.45, 2.5)))
            if snow:
                out.append((star(t, radius * k * 0.8, 9, turn + 0.1), solid("#e8eef4", 0.55 + 0.1 * tier)))
        out.append((t.circle(0, 0, radius * 0.12), shaded("#5a4030" if not snow else "#f2f6fa", 0.3, 0.2)))
        return out
    return render(size, size, (c, c), items, halo=False)


def bush(seed, snow=False):
    rng = Random(seed)

    def items(t):
        out = [(t.ellipse(3, 4, 13, 9), solid("#000000", 0.22))]
        for k in range(5):
            x, y = rng.uniform(-8, 8), rng.uniform(-5, 5)
            out.append((t.circle(x, y, rng.uniform(5, 7.5)), shaded("#4d7a33" if not snow else "#55705a", 0.5, 0.4)))
            if snow:
                out.append((t.circle(x - 1.5, y - 1.5, 3.5), solid("#eef3f7", 0.8)))
        return out
    return render(38, 30, (18, 14), items, halo=False)


def rock(seed, snow=False):
    rng = Random(seed)

    def items(t):
        pts = []
        for k in range(9):
            a = k * 2 * math.pi / 9
            r = rng.uniform(11, 15)
            pts.append((r * math.cos(a) * 1.2, r * math.sin(a) * 0.9))
        out = [(t.poly([(x + 3, y + 3) for x, y in pts]), solid("#000000", 0.25)),
               (t.poly(pts), shaded("#8a8780", 0.6, 0.45, 2.5)),
               (t.poly([(x * 0.5 - 3, y * 0.5 - 3) for x, y in pts]), solid("#a9a69e", 0.6))]
        if snow:
            out.append((t.poly([(x * 0.7 - 2, y * 0.6 - 3) for x, y in pts]), shaded("#eef3f7", 0.3, 0.1)))
        return out
    return render(42, 34, (20, 16), items, halo=False)


def crates(snow=False):
    def items(t):
        out = [(t.box(x + 2, y + 2, 7, 6, 1), solid("#000000", 0.25)) for x, y in ((-7, -4), (7, -4), (0, 7))]
        for x, y in ((-7, -4), (7, -4), (0, 7)):
            out.append((t.box(x, y, 7, 6, 1), shaded("#8a6a44", 0.45, 0.4)))
            out.append((t.box(x, y, 5, 0.6), solid("#5a4128", 0.8)))
            if snow:
                out.append((t.box(x - 1, y - 2, 5.5, 3, 1), solid("#eef3f7", 0.85)))
        return out
    return render(36, 30, (17, 14), items, halo=False)


def camp_flag(frame):
    def items(t):
        return [(t.ellipse(2, 1, 4, 2), solid("#000000", 0.25))] + art_towers.flag(t, frame)
    return render(20, 28, (3, 25), items, halo=False)


PROP_NAMES = ["tree_large", "tree_small", "bush", "rock", "crates", "camp_flag"]


def props(world):
    """The objects of a world's levels: (name, frames) in template order (PROP_NAMES)."""
    snow = world == 1
    if snow:
        big, small = pine(30, 11, True), pine(21, 12, True)
    else:
        big, small = tree(30, 11), tree(20, 12, "#466f2d", "#78a24c")
    return [
        ("tree_large", [big]),
        ("tree_small", [small]),
        ("bush", [bush(13, snow)]),
        ("rock", [rock(14, snow)]),
        ("crates", [crates(snow)]),
        ("camp_flag", [camp_flag(f) for f in range(4)]),
    ]


# ---------------------------------------------------------------- base and bridge

def base(world, ruined):
    """The headquarters bunker; its roof carries a tower place (the ring)."""
    snow = world == 1
    rng = Random(40 + world)

    def items(t):
        out = [(t.ellipse(4, 5, 54, 46), solid("#000000", 0.25))]
        bag = "#b49e6d" if not snow else "#c9c3b0"
        for k in range(26):
            a = k * 2 * math.pi / 26
            x, y = 50 * math.cos(a), 42 * math.sin(a)
            if ruined and rng.next() < 0.35:
                continue
            out.append((t.ellipse(x, y, 6, 3.6, a + math.pi / 2), shaded(bag, 0.45, 0.35, 1.5)))
        if ruined:
            out += [(t.box(0, 0, 34, 27, 6), shaded("#4b4843", 0.3, 0.3)),
                    (t.poly([(-30, -20), (10, -26), (28, -6), (12, 24), (-24, 20)]), shaded("#34312d", 0.3, 0.3)),
                    (t.circle(-8, 4, 12), shaded("#1d1b19", 0.2, 0.2))]
            for k in range(14):
                x, y = rng.uniform(-38, 38), rng.uniform(-30, 30)
                out.append((t.box(x, y, rng.uniform(2, 5), rng.uniform(1.5, 4), 0.8, rng.uniform(0, 3)),
                            shaded("#7a766e", 0.4, 0.3)))
            return out
        roof = "#8e9089" if not snow else "#c4c9cc"
        out += [(t.box(0, 0, 36, 29, 6), shaded(roof, 0.4, 0.4, 3)),
                (t.box(0, 0, 30, 23, 4), shaded(roof, 0.15, 0.15)),
                (t.box(-22, -16, 5, 4, 1), shaded("#5a5c56", 0.3, 0.3)),
                (t.box(22, 16, 6, 3, 1), shaded("#5a5c56", 0.3, 0.3)),
                (t.ring(0, -12 + 12, 14, 2.4), solid(art_towers.BLUE, 0.9)),
                (t.box(-26, 18, 3, 6, 0.8), solid(art_towers.BLUE, 0.9))]
        if snow:
            out.append((t.box(-12, -14, 14, 6, 3), solid("#f2f5f8", 0.7)))
        return out
    return render(120, 104, (60, 52), items)


def bridge(world):
    """A timber bridge for a road running along x, rails on both sides."""
    snow = world == 1

    def items(t):
        out = [(t.box(3, 4, 56, 26, 2), solid("#000000", 0.3))]
        out.append((t.box(0, 0, 56, 24, 2), shaded("#7d5f3c" if not snow else "#6f6a62", 0.3, 0.3)))
        for k in range(-13, 14):
            out.append((t.box(k * 4.2, 0, 0.5, 23), solid("#4a3522", 0.55)))
        for y in (-23, 23):
            out.append((t.box(0, y, 56, 2.6, 1.2), shaded("#5a4128" if not snow else "#58524a", 0.5, 0.3)))
            for k in range(-3, 4):
                out.append((t.box(k * 16, y, 2.4, 3.4, 0.8), shaded("#3e2c1a", 0.4, 0.3)))
            if snow:
                out.append((t.box(0, y - 1, 55, 1.2, 0.6), solid("#f2f5f8", 0.85)))
        return out
    return render(118, 60, (59, 30), items, halo=False)


# ---------------------------------------------------------------- build grid

def cells():
    """Five 64-pixel cell frames, each in a 66-pixel slot with a clear gutter:
    0 refused, 1 small platforms, 2 every platform, 3 and 4 the same two
    while nothing is being placed (kept faint, they show all the time).

    The anti-tank lesson makes the cells of frame 4 glow, which adds a green
    to their colour: the frame holds a dark shade over the whole cell, so
    that the glow has a colour to lift and an area to show on (white
    brackets alone, already at full colour, would show no glow at all)."""
    frames = []
    # (fill colour, fill alpha, bracket colour, bracket alpha)
    styles = [("#d23a2a", 0.32, "#d23a2a", 0.8), ("#d8c23a", 0.26, "#d8c23a", 0.8),
              ("#52c23a", 0.26, "#52c23a", 0.8), ("#ffffff", 0.0, "#ffffff", 0.16),
              (FRAME_4_FILL, FRAME_4_FILL_ALPHA, "#ffffff", 0.24)]
    for fill_colour, fill, edge_colour, edge in styles:
        canvas = Canvas(66, 66)
        t = Tf(32, 32)
        items = []
        if fill:
            items.append((t.box(0, 0, 29, 29, 5), solid(fill_colour, fill)))
            items.append((t.box(0, 0, 30, 30, 6), solid(fill_colour, 0.0)))
        # Corner brackets mark the place without covering the ground.
        for sx in (-1, 1):
            for sy in (-1, 1):
                items.append((t.box(sx * 26, sy * 29, 5, 1.1, 0.5), solid(edge_colour, edge)))
                items.append((t.box(sx * 29, sy * 26, 1.1, 5, 0.5), solid(edge_colour, edge)))
        canvas.draw(items)
        frames.append(canvas)
    return frames


FRAME_4_FILL = "#587f3e"
FRAME_4_FILL_ALPHA = 0.3


def path_point():
    canvas = Canvas(2, 2)
    canvas.draw([(Tf(1, 1).box(0, 0, 1, 1), solid("#3a2a18", 0.16))])
    canvas.hotspot = (1, 1)
    return canvas


# ---------------------------------------------------------------- bullets

def bullet(kind):
    def tracer(length, colour):
        return lambda t: [(t.capsule(-length, 0, 0, 0, 1.3), solid(colour, 0.45)),
                          (t.capsule(-length * 0.4, 0, 1, 0, 0.9), solid("#fff6c0"))]

    def shell(length, radius, body, tip):
        return lambda t: [(t.capsule(-length, 0, length - radius, 0, radius), shaded(body, 0.5, 0.3, 1.0)),
                          (t.circle(length - radius, 0, radius * 0.8), shaded(tip, 0.4, 0.2))]

    table = {
        "mg": ((12, 4), (10, 2), tracer(8, "#ffb830")),
        "sniper": ((14, 4), (12, 2), tracer(10, "#fff0a0")),
        "enemy_small": ((10, 4), (8, 2), tracer(6, "#ff6a40")),
        "shell": ((14, 8), (7, 4), shell(5, 2.3, "#c9a24a", "#5a5d58")),
        "heavy_shell": ((16, 10), (8, 5), shell(6, 3.0, "#c9a24a", "#4a4d48")),
        "enemy_shell": ((14, 8), (7, 4), shell(5, 2.3, "#8a8d88", "#c0392b")),
        "rocket": ((24, 10), (12, 5), lambda t: [
            (t.capsule(-16, 0, -9, 0, 2.2), solid("#ffb040", 0.5)),
            (t.poly([(-9, -4), (-6, 0), (-9, 4)]), shaded("#4a4d48", 0.3, 0.2)),
            (t.capsule(-8, 0, 7, 0, 2.2), shaded("#a7aaa2", 0.5, 0.3, 1.0)),
            (t.circle(7, 0, 2.0), solid("#c03a2a"))]),
        "bomb": ((14, 14), (7, 7), lambda t: [
            (t.circle(0, 0, 4.6), shaded("#3b3f3a", 0.6, 0.3, 1.5)),
            (t.capsule(-6, 0, -3, 0, 1.4), shaded("#5a5d58", 0.3, 0.2))]),
        "aerial_bomb": ((20, 12), (10, 6), lambda t: [
            (t.ellipse(1, 0, 7, 3.6), shaded("#4a4d48", 0.6, 0.3, 1.5)),
            (t.poly([(-6, 0), (-9, -4), (-9, 4)]), shaded("#3b3f3a", 0.3, 0.2)),
            (t.box(3, 0, 0.6, 3.4), solid("#c0392b"))]),
        # A spread of pellets flying out from the muzzle.
        "buckshot": ((14, 12), (7, 6), lambda t: [
            (t.circle(x, y, 1.1), solid("#ffd27a", 0.9)) for x, y in
            ((-4, 0), (-1, -3), (-1, 3), (2, -1.5), (2, 1.5), (5, -4), (5, 0), (5, 4))]),
        # The rail gun's slug: a bright bolt with a blue glow.
        "rail": ((26, 8), (13, 4), lambda t: [
            (t.capsule(-11, 0, 11, 0, 3.0), solid("#3d8ee0", 0.45)),
            (t.capsule(-9, 0, 10, 0, 1.4), solid("#d8f0ff", 0.95))]),
        "fireball": ((16, 16), (8, 8), lambda t: [
            (t.circle(0, 0, 6.5), solid("#e0601c", 0.6)),
            (t.circle(0.5, 0, 4.2), solid("#f59a2a", 0.85)),
            (t.circle(1, 0, 2.2), solid("#ffe27a", 0.95))]),
        "flame": ((22, 18), (11, 9), lambda t: [
            (t.ellipse(-2, 0, 9, 6.5), solid("#e0601c", 0.55)),
            (t.ellipse(0, 0, 6, 4.2), solid("#f59a2a", 0.75)),
            (t.ellipse(2, 0, 3, 2.2), solid("#ffe27a", 0.9))]),
    }
    size, hot, draw = table[kind]
    return render(size[0], size[1], hot, draw, halo=False)


BULLET_SPRITES = ["mg", "sniper", "enemy_small", "shell", "heavy_shell", "enemy_shell",
                  "rocket", "bomb", "aerial_bomb", "flame", "buckshot", "rail", "fireball"]


# ---------------------------------------------------------------- obstacles

def obstacle(kind):
    """What a dead unit may leave on a road: a coil of barbed wire or a steel hedgehog."""
    if kind == "wire":
        def draw(t):
            out = [(t.capsule(-18, -3, 18, -3, 0.7), solid("#5a5d58", 0.9)),
                   (t.capsule(-18, 3, 18, 3, 0.7), solid("#5a5d58", 0.9))]
            for k in range(7):
                x = -18 + k * 6
                out.append((t.ring(x, 0, 3.4, 0.6), solid("#8c8f86", 0.95)))
            for x in (-20, 20):
                out.append((t.box(x, 0, 1.2, 5, 0.3), shaded("#6a5439", 0.3, 0.2)))
            return out
        return render(44, 12, (22, 6), draw, halo=False)

    def draw(t):
        out = []
        for a in (0.0, math.pi / 3, 2 * math.pi / 3):
            dx, dy = 11 * math.cos(a), 11 * math.sin(a)
            out.append((t.capsule(-dx, -dy, dx, dy, 2.2), shaded("#4a4d48", 0.5, 0.3, 1.2)))
        out.append((t.circle(0, 0, 2.6), shaded("#6d716b", 0.4, 0.3)))
        return out
    return render(26, 26, (13, 13), draw)


# ---------------------------------------------------------------- icons

def badge(size, inner, ring="#b08d4a", back="#26384a"):
    """A round medal with a drawing inside: the look of every icon."""
    canvas = Canvas(size, size)
    t = Tf(size * 0.5, size * 0.5, size / 48.0)
    canvas.draw([(t.circle(0, 0, 22.5), shaded(back, 0.5, 0.0)),
                  (t.ring(0, 0, 21.5, 2.4), shaded(ring, 0.6, 0.3, 1.0))])
    inner(canvas)
    return canvas


def greyed(canvas):
    """The disabled look: grey and dimmer."""
    out = Canvas(canvas.w, canvas.h)
    for i in range(canvas.w * canvas.h):
        grey = (canvas.r[i] * 0.3 + canvas.g[i] * 0.59 + canvas.b[i] * 0.11) * 0.7
        out.r[i] = out.g[i] = out.b[i] = grey
        out.a[i] = canvas.a[i]
    return out


def perk_icon(tower_name, size=48):
    def inner(canvas):
        icon = art_towers.tower_icon(tower_name, int(size * 0.8))
        off = (size - icon.w) // 2
        over(canvas, icon, off, off)
    normal = badge(size, inner)
    return [normal, greyed(normal)]


def over(canvas, top, ox, oy):
    """Draws one canvas over another (premultiplied source-over)."""
    for y in range(top.h):
        for x in range(top.w):
            i = y * top.w + x
            a = top.a[i]
            if a <= 0.0:
                continue
            j = (oy + y) * canvas.w + ox + x
            keep = 1.0 - a
            canvas.r[j] = canvas.r[j] * keep + top.r[i]
            canvas.g[j] = canvas.g[j] * keep + top.g[i]
            canvas.b[j] = canvas.b[j] * keep + top.b[i]
            canvas.a[j] = canvas.a[j] * keep + a


def rank_frames(size):
    """Sub-level badges: one, two and three chevrons."""
    frames = []
    for level in range(3):
        canvas = Canvas(size, size)
        t = Tf(size * 0.5, size * 0.5, size / 24.0)
        items = [(t.box(0, 0, 11, 11, 3), shaded("#26384a", 0.4, 0.2))]
        for k in range(level + 1):
            y = (k - level * 0.5) * 5.0 + 2.0
            items.append((t.poly([(-7, y), (0, y - 5), (7, y), (7, y + 2.4), (0, y - 2.6), (-7, y + 2.4)]),
                          shaded("#e0b84a", 0.5, 0.2, 1.0)))
        canvas.draw(items)
        frames.append(canvas)
    return frames


MISSION_COLOURS = {"leaf": "#3f7a34", "flake": "#3a6a9a", "star": "#8a2f2a"}
# The rim of a won mission by its grade (states 2 to 5): bronze, silver, gold, bright gold.
GRADE_RIMS = {2: "#b0703a", 3: "#c8ccd4", 4: "#e0b840", 5: "#fff0a0"}


def mission_icon(kind):
    """Mission buttons, one frame per mission state: 0 closed (a grey shield
    with a padlock), 1 open (the shield in the world's colour), 2 to 5 won
    (the shield with a rim of its grade, 5 with a glint). The world's sign
    stays faint: the selection writes the mission's number over it; a final
    mission carries a star instead. The hotspot is the shield's centre."""
    frames = []
    for state in range(6):
        canvas = Canvas(56, 56)
        canvas.hotspot = (28, 28)
        t = Tf(28, 28)
        shield = [(-20, -22), (20, -22), (20, 2), (0, 24), (-20, 2)]
        colour = "#5a5e66" if state == 0 else MISSION_COLOURS[kind]
        items = [(t.poly([(x + 2, y + 3) for x, y in shield]), solid("#000000", 0.3))]
        if state >= 2:
            items.append((t.poly([(x * 1.16, y * 1.14 + 0.5) for x, y in shield]), shaded(GRADE_RIMS[state], 0.5, 0.2, 1.0)))
        items += [(t.poly(shield), shaded(colour, 0.5, 0.35, 2.5)),
                  (t.poly([(x * 0.82, y * 0.82 - 1) for x, y in shield]), solid("#ffffff", 0.12))]
        if state == 0:
            items += [(t.circle(0, -5, 7), solid("#c8ccd4", 0.9)), (t.circle(0, -5, 4), solid("#5a5e66", 1.0)),
                      (t.poly([(-9, -3), (9, -3), (9, 11), (-9, 11)]), shaded("#c8ccd4", 0.4, 0.3, 1.0))]
        elif kind == "leaf":
            items += [(t.ellipse(0, -2, 7, 12, 0.6), shaded("#9ccc6a", 0.5, 0.3, alpha=0.4)),
                      (t.capsule(-6, 9, 5, -12, 0.9), solid("#2d5a22", 0.4))]
        elif kind == "flake":
            for k in range(3):
                a = k * math.pi / 3
                items.append((t.capsule(-12 * math.cos(a), -12 * math.sin(a) - 1, 12 * math.cos(a), 12 * math.sin(a) - 1, 1.6),
                              solid("#e8f2fa", 0.4)))
            items.append((t.circle(0, -1, 3), solid("#e8f2fa", 0.4)))
        else:
            pts = []
            for k in range(10):
                a = -math.pi / 2 + k * math.pi / 5
                r = 13 if k % 2 == 0 else 5.5
                pts.append((r * math.cos(a), r * math.sin(a) - 1))
            items.append((t.poly(pts), shaded("#f0c850", 0.5, 0.3, 1.5)))
        if state == 5:
            items.append((t.circle(13, -15, 3.5), solid("#fffbe0", 0.9)))
        canvas.draw(items)
        canvas.halo()
        frames.append(canvas)
    return frames
