"""The player's towers: a platform that stays put and a gun that turns (+x).

Platforms are round or square and symmetric, since they never turn; each gun
is drawn around its pivot. Olive guns and blue markings set the player's side
apart from the grey or white enemy.
"""
import math

from raster import Canvas, Tf, shaded, solid

OLIVE = "#5c6a38"
OLIVE_DARK = "#3e4826"
STEEL = "#3b3f3a"
CONCRETE = "#8e9089"
SAND = "#b49e6d"
BLUE = "#2f6db5"
WOOD = "#8a6a44"


def render(width, height, hotspot, items, halo=True, scale=1.0):
    canvas = Canvas(width, height)
    canvas.draw(items(Tf(hotspot[0], hotspot[1], scale)))
    canvas.hotspot = (int(round(hotspot[0])), int(round(hotspot[1])))
    if halo:
        canvas.halo()
    return canvas


def sandbags(t, radius, count, size=3.6, colour=SAND):
    out = []
    for k in range(count):
        a = k * 2 * math.pi / count
        out.append((t.ellipse(radius * math.cos(a), radius * math.sin(a), size, size * 0.62, a + math.pi / 2),
                    shaded(colour, 0.45, 0.35, 1.5)))
    return out


def octagon(t, r, paint):
    pts = [(r * math.cos(k * math.pi / 4 + math.pi / 8), r * math.sin(k * math.pi / 4 + math.pi / 8)) for k in range(8)]
    return (t.poly(pts), paint)


# ---------------------------------------------------------------- platforms

def platform_nest(t):
    return ([(t.circle(0, 0, 15), shaded("#5e4b34", 0.3, 0.2))]
            + sandbags(t, 17, 14) + [(t.circle(0, 0, 3), solid(BLUE, 0.9))])


def platform_twin(t):
    return ([(t.circle(0, 0, 17), shaded("#6a5439", 0.3, 0.2))]
            + sandbags(t, 19.5, 16, 3.4) + sandbags(t, 14, 12, 2.8, "#a48f60")
            + [(t.box(0, 0, 2.5, 2.5, 0.5), solid(BLUE))])


def platform_sniper(t):
    out = [(t.box(0, 0, 19, 19, 2.5), shaded(WOOD, 0.4, 0.35))]
    for k in range(-3, 4):
        out.append((t.box(k * 5.4, 0, 0.5, 18.5), solid("#5a4128", 0.6)))
    for cx, cy in ((-16, -16), (16, -16), (-16, 16), (16, 16)):
        out.append((t.circle(cx, cy, 3), shaded("#4a3520", 0.4, 0.3)))
    return out


def platform_radar(t, big=False):
    r = 27 if big else 25
    out = [(t.box(0, 0, r, r, 7), shaded(CONCRETE, 0.35, 0.35, 2.5)),
           (t.box(0, 0, r - 5, r - 5, 5), shaded("#9a9c95", 0.2, 0.15))]
    out.append((t.ring(0, 0, 13, 2.2), solid(BLUE, 0.85)))
    if big:
        for k in (-1, 1):
            out.append((t.box(0, k * 19, 14, 1.2), solid("#f0f0e8", 0.8)))
    for cx, cy in ((-r + 5, -r + 5), (r - 5, -r + 5), (-r + 5, r - 5), (r - 5, r - 5)):
        out.append((t.circle(cx, cy, 1.6), solid("#4d4f4a")))
    return out


def platform_gun(t, big=False):
    r = 28 if big else 26
    out = [octagon(t, r, shaded(CONCRETE, 0.35, 0.35, 2.5)),
           octagon(t, r - 6, shaded("#a2a49c", 0.2, 0.2))]
    if big:
        out.append((t.ring(0, 0, r - 3, 2.0), solid("#6f716b", 0.8)))
    for k in range(8):
        a = k * math.pi / 4 + math.pi / 8
        out.append((t.circle((r - 3) * math.cos(a), (r - 3) * math.sin(a), 1.4), solid("#5a5c56")))
    out.append((t.box(0, r - 8, 6, 1.5), solid(BLUE, 0.85)))
    return out


def platform_rockets(t):
    out = [(t.box(0, 0, 26, 22, 4), shaded(CONCRETE, 0.35, 0.35, 2.5)),
           (t.box(0, 0, 21, 17, 3), shaded("#a2a49c", 0.2, 0.2))]
    for cx, cy in ((-19, -15), (-19, 15), (19, -15), (19, 15)):
        out.append((t.box(cx, cy, 4, 3, 0.8), shaded(WOOD, 0.4, 0.3)))
    out.append((t.box(0, 18, 6, 1.5), solid(BLUE, 0.85)))
    return out


def platform_pit(t):
    return ([(t.circle(0, 0, 20), shaded("#4a3b2a", 0.2, 0.2)),
             (t.circle(0, 0, 13), shaded("#3a2e21", 0.1, 0.1))]
            + sandbags(t, 22, 18, 3.6) + [(t.box(0, 21.5, 5, 1.4), solid(BLUE))])


def platform_flame(t):
    out = [(t.circle(0, 0, 25), shaded(CONCRETE, 0.35, 0.35, 2.5)),
           (t.circle(0, 0, 19), shaded("#a09b92", 0.2, 0.2))]
    for cx in (-15, 15):
        out.append((t.circle(cx, 15, 5), shaded("#9c3b24", 0.5, 0.35)))
        out.append((t.circle(cx - 1.5, 13.5, 1.5), solid("#e0b080", 0.7)))
    out.append((t.box(0, -21, 6, 1.5), solid(BLUE, 0.85)))
    return out


def platform_howitzer(t):
    return ([(t.circle(0, 0, 27), shaded("#6d5a3e", 0.3, 0.3)),
             octagon(t, 21, shaded(CONCRETE, 0.35, 0.35, 2.0))]
            + sandbags(t, 25, 22, 3.3)
            + [(t.box(0, -16, 6, 1.5), solid(BLUE, 0.85))])


def platform_bunker(t):
    """A squat concrete pillbox with firing slits, for the close-range shotgun."""
    out = [octagon(t, 25, shaded("#7c7e77", 0.35, 0.35, 2.5)),
           octagon(t, 19, shaded("#9a9c95", 0.25, 0.2))]
    for k in range(4):
        a = k * math.pi / 2
        out.append((t.box(22 * math.cos(a), 22 * math.sin(a), 1.2 if k % 2 == 0 else 5,
                          5 if k % 2 == 0 else 1.2, 0.4), solid("#2a2c28", 0.9)))
    out.append((t.box(0, 14, 6, 1.5), solid(BLUE, 0.85)))
    return out


def platform_rail(t):
    """A round pad of dark steel ringed by the rail gun's blue capacitor coils."""
    out = [(t.circle(0, 0, 28), shaded("#50544f", 0.35, 0.35, 2.5)),
           (t.circle(0, 0, 21), shaded("#6d716b", 0.25, 0.2))]
    for k in range(10):
        a = k * math.pi / 5
        out.append((t.circle(24.5 * math.cos(a), 24.5 * math.sin(a), 2.4), shaded("#3d8ee0", 0.6, 0.3, 1.2)))
    out.append((t.ring(0, 0, 14, 1.6), solid(BLUE, 0.85)))
    return out


# ---------------------------------------------------------------- guns

def gunner(t, x, y):
    return [(t.box(x - 1, y, 3.2, 5.4, 2.6), shaded("#56603a", 0.4, 0.3)),
            (t.circle(x, y, 3.6), shaded("#4b5530", 0.6, 0.4, 1.4))]


def gun_mg(t):
    return (gunner(t, -7, 0)
            + [(t.box(0, 0, 4, 2.6, 1), shaded(STEEL, 0.4, 0.3)),
               (t.capsule(3, 0, 17, 0, 1.1), shaded("#2a2c28", 0.3, 0.1)),
               (t.box(1, 4, 2.2, 1.6, 0.5), shaded(OLIVE, 0.4, 0.2))])


def gun_twin(t):
    return (gunner(t, -8, 0)
            + [(t.box(0, 0, 4.5, 4.5, 1.2), shaded(STEEL, 0.4, 0.3)),
               (t.capsule(3, -2.4, 19, -2.4, 1.1), shaded("#2a2c28", 0.3, 0.1)),
               (t.capsule(3, 2.4, 19, 2.4, 1.1), shaded("#2a2c28", 0.3, 0.1)),
               (t.box(0, 0, 1.6, 1.6, 0.4), solid(BLUE))])


def gun_sniper(t):
    return [(t.ellipse(-8, 0, 8, 3.4), shaded("#56603a", 0.4, 0.3)),
            (t.capsule(-12, -3, -12, 3, 1.5), shaded("#3e4828", 0.3, 0.2)),
            (t.circle(-2, 0, 3.3), shaded("#4b5530", 0.6, 0.4, 1.4)),
            (t.capsule(-1, 0, 24, 0, 0.9), shaded("#2a2c28", 0.3, 0.1)),
            (t.box(6, 0, 2.2, 1.2, 0.5), shaded("#1d1e1b", 0.3, 0.1))]


def gun_radar(t, big=False):
    k = 1.25 if big else 1.0
    return [(t.box(-2 * k, 0, 3 * k, 3 * k, 1), shaded(STEEL, 0.4, 0.3)),
            (t.capsule(-2 * k, 0, 5 * k, 0, 1.2 * k), shaded(STEEL, 0.3, 0.2)),
            (t.poly([(5 * k, -15 * k), (9 * k, -9 * k), (10 * k, 0), (9 * k, 9 * k), (5 * k, 15 * k),
                     (7 * k, 8 * k), (7.6 * k, 0), (7 * k, -8 * k)]), shaded("#d8dcd6", 0.5, 0.4, 1.5)),
            (t.circle(11 * k, 0, 1.6 * k), solid(BLUE)),
            (t.circle(-2 * k, 0, 1.5 * k), solid(BLUE))]


def gun_field(t, big=False):
    k = 1.2 if big else 1.0
    return [(t.capsule(-4 * k, -3 * k, -15 * k, -8 * k, 1.6 * k), shaded(OLIVE_DARK, 0.3, 0.2)),
            (t.capsule(-4 * k, 3 * k, -15 * k, 8 * k, 1.6 * k), shaded(OLIVE_DARK, 0.3, 0.2)),
            (t.capsule(0, 0, 27 * k, 0, 2.0 * k), shaded(STEEL, 0.3, 0.2)),
            (t.box(27 * k, 0, 2.0 * k, 2.8 * k, 0.6), shaded("#2a2c28", 0.2, 0.2)),
            (t.poly([(2 * k, -10 * k), (6 * k, -9 * k), (7 * k, 0), (6 * k, 9 * k), (2 * k, 10 * k),
                     (0, 0)]), shaded(OLIVE, 0.5, 0.4, 1.5)),
            (t.box(-2 * k, 0, 4 * k, 4 * k, 1.2), shaded(OLIVE, 0.4, 0.3))]


def gun_rockets(t):
    out = [(t.circle(0, 0, 9), shaded(OLIVE_DARK, 0.4, 0.3))]
    out.append((t.box(6, 0, 15, 11, 1.5), shaded(OLIVE, 0.4, 0.35)))
    for k in range(-2, 3):
        y = k * 4.2
        out.append((t.capsule(-6, y, 20, y, 1.4), shaded("#8c8f86", 0.4, 0.2)))
        out.append((t.circle(21, y, 1.5), solid("#c03a2a")))
    return out


def gun_shotgun(t):
    """A gunner behind a short, wide double-barrelled piece."""
    return (gunner(t, -9, 0)
            + [(t.box(0, 0, 5, 5, 1.2), shaded(STEEL, 0.4, 0.3)),
               (t.capsule(3, -2.2, 14, -2.2, 1.9), shaded("#2a2c28", 0.3, 0.1)),
               (t.capsule(3, 2.2, 14, 2.2, 1.9), shaded("#2a2c28", 0.3, 0.1)),
               (t.box(-1, 0, 1.5, 1.5, 0.3), solid(BLUE))])


def gun_rail(t):
    """Two long parallel rails with coils along them and a glowing breech."""
    out = [(t.box(-4, 0, 9, 8, 2), shaded(STEEL, 0.45, 0.35)),
           (t.capsule(0, -3.2, 34, -3.2, 1.3), shaded("#8c8f86", 0.4, 0.2)),
           (t.capsule(0, 3.2, 34, 3.2, 1.3), shaded("#8c8f86", 0.4, 0.2))]
    for x in (6, 13, 20, 27):
        out.append((t.box(x, 0, 1.4, 4.8, 0.4), shaded("#3d8ee0", 0.6, 0.3)))
    out.append((t.circle(-4, 0, 3), solid("#9fd4ff", 0.9)))
    return out


def gun_mortar(t):
    return (gunner(t, -9, 5)
            + [(t.circle(0, 0, 5.5), shaded(STEEL, 0.4, 0.3)),
               (t.capsule(0, 0, 11, 0, 3.0), shaded(OLIVE_DARK, 0.4, 0.3)),
               (t.circle(11, 0, 2.2), solid("#151614")),
               (t.capsule(6, -2, 3, -7, 0.8), shaded(STEEL, 0.2, 0.1)),
               (t.capsule(6, 2, 3, 7, 0.8), shaded(STEEL, 0.2, 0.1))])


def gun_flame(t):
    return (gunner(t, -8, 0)
            + [(t.ellipse(-8, 0, 3.0, 6.0), shaded("#9c3b24", 0.5, 0.35)),
               (t.capsule(-3, 0, 17, 0, 1.8), shaded(STEEL, 0.4, 0.2)),
               (t.box(17, 0, 2, 2.6, 0.5), shaded("#2a2c28", 0.2, 0.2)),
               (t.circle(19.5, 0, 1.2), solid("#f0a040"))])


def gun_howitzer(t):
    return [(t.capsule(-4, -4, -20, -10, 2.0), shaded(OLIVE_DARK, 0.3, 0.2)),
            (t.capsule(-4, 4, -20, 10, 2.0), shaded(OLIVE_DARK, 0.3, 0.2)),
            (t.capsule(0, 0, 32, 0, 2.8), shaded(STEEL, 0.3, 0.2)),
            (t.box(32, 0, 3.0, 3.6, 0.6), shaded("#2a2c28", 0.2, 0.2)),
            (t.box(0, 0, 7, 6, 2), shaded(OLIVE, 0.45, 0.35)),
            (t.box(2, 0, 1.5, 1.5, 0.3), solid(BLUE))]


def flag(t, frame):
    """A blue flag on a pole; the pole's foot is the hotspot."""
    out = [(t.capsule(0, 0, 0, -22, 0.8), shaded("#3a3a36", 0.3, 0.1))]
    pts = []
    for i in range(7):
        x = i * 2.2
        pts.append((x, -22 + 1.6 * math.sin(i * 0.9 - frame * 1.57)))
    for i in range(6, -1, -1):
        x = i * 2.2
        pts.append((x, -13 + 1.6 * math.sin(i * 0.9 - frame * 1.57)))
    out.append((t.poly(pts), shaded(BLUE, 0.4, 0.3, 1.2)))
    out.append((t.circle(0, -22.5, 1.2), solid("#d8c070")))
    return out


# ---------------------------------------------------------------- heads

# The head sits on the gun's pivot and never turns, so it is round: a swivel
# cap, a hub or a cupola with the player's blue marking at its centre.

def head_cap(t, r, colour, rivets=0, dot=1.3):
    out = [(t.circle(0, 0, r), shaded(colour, 0.55, 0.4, 1.4)),
           (t.ring(0, 0, r - 1.2, 0.7), solid("#1e201c", 0.35))]
    for k in range(rivets):
        a = k * 2 * math.pi / rivets
        out.append((t.circle((r - 1.9) * math.cos(a), (r - 1.9) * math.sin(a), 0.55), solid("#c8cabf", 0.8)))
    out.append((t.circle(0, 0, dot), solid(BLUE)))
    return out


def head_hub(t, r):
    """The radar's hub: a pale dome with a dark band."""
    return [(t.circle(0, 0, r), shaded("#c9ccc4", 0.6, 0.45, 1.5)),
            (t.ring(0, 0, r * 0.62, 0.9), solid("#50534d", 0.7)),
            (t.circle(0, 0, r * 0.3), solid(BLUE))]


def head_cupola(t, r):
    """A commander's cupola: an olive dome with a vision ring and a hatch."""
    return [(t.circle(0, 0, r), shaded(OLIVE, 0.55, 0.45, 1.6)),
            (t.ring(0, 0, r - 1.6, 0.8), solid("#1d1f19", 0.55)),
            (t.box(-r * 0.25, 0, r * 0.35, r * 0.45, 0.8), shaded(OLIVE_DARK, 0.4, 0.3)),
            (t.circle(r * 0.35, 0, 1.3), solid(BLUE))]


# name -> (radius, drawing)
HEADS = {
    "rifle_nest": (3.6, lambda t, r: head_cap(t, r, STEEL, 0, 1.1)),
    "twin_mg_nest": (4.2, lambda t, r: head_cap(t, r, STEEL, 4, 1.2)),
    "sniper_post": (3.4, lambda t, r: head_cap(t, r, "#4b5530", 0, 1.0)),
    "radar_post": (5.5, head_hub),
    "airfield_control": (6.5, head_hub),
    "field_gun": (6.0, head_cupola),
    "heavy_gun": (7.0, head_cupola),
    "rocket_battery": (5.5, lambda t, r: head_cap(t, r, OLIVE_DARK, 6, 1.4)),
    "mortar_pit": (4.0, lambda t, r: head_cap(t, r, STEEL, 4, 1.2)),
    "flame_tower": (4.5, lambda t, r: head_cap(t, r, "#9c3b24", 5, 1.3)),
    "howitzer": (7.0, head_cupola),
    "shotgun_bunker": (4.4, lambda t, r: head_cap(t, r, STEEL, 6, 1.2)),
    "rail_gun": (6.0, head_hub),
}


def head_canvas(name):
    r, draw = HEADS[name]
    side = int(math.ceil(2 * r)) + 4
    return render(side, side, (side / 2.0, side / 2.0), lambda t: draw(t, r))


# Tower sprite parts: name -> (size, hotspot, drawing); the guns face +x.
PLATFORMS = {
    "rifle_nest": ((46, 46), (23, 23), platform_nest),
    "twin_mg_nest": ((48, 48), (24, 24), platform_twin),
    "sniper_post": ((46, 46), (23, 23), platform_sniper),
    "radar_post": ((56, 56), (28, 28), platform_radar),
    "airfield_control": ((60, 60), (30, 30), lambda t: platform_radar(t, True)),
    "field_gun": ((58, 58), (29, 29), platform_gun),
    "heavy_gun": ((62, 62), (31, 31), lambda t: platform_gun(t, True)),
    "rocket_battery": ((58, 52), (29, 26), platform_rockets),
    "mortar_pit": ((54, 54), (27, 27), platform_pit),
    "flame_tower": ((56, 56), (28, 28), platform_flame),
    "howitzer": ((62, 62), (31, 31), platform_howitzer),
    "shotgun_bunker": ((56, 56), (28, 28), platform_bunker),
    "rail_gun": ((62, 62), (31, 31), platform_rail),
}

GUNS = {
    "rifle_nest": ((30, 14), (12, 7), gun_mg),
    "twin_mg_nest": ((34, 16), (13, 8), gun_twin),
    "sniper_post": ((42, 12), (17, 6), gun_sniper),
    "radar_post": ((30, 34), (8, 17), lambda t: gun_radar(t)),
    "airfield_control": ((36, 42), (9, 21), lambda t: gun_radar(t, True)),
    "field_gun": ((50, 24), (19, 12), lambda t: gun_field(t)),
    "heavy_gun": ((58, 28), (22, 14), lambda t: gun_field(t, True)),
    "rocket_battery": ((36, 26), (11, 13), gun_rockets),
    "mortar_pit": ((30, 24), (14, 12), gun_mortar),
    "flame_tower": ((36, 16), (14, 8), gun_flame),
    "howitzer": ((62, 26), (24, 13), gun_howitzer),
    "shotgun_bunker": ((30, 16), (14, 8), gun_shotgun),
    "rail_gun": ((48, 16), (14, 8), gun_rail),
}


def platform_canvas(name):
    size, hot, draw = PLATFORMS[name]
    return render(size[0], size[1], hot, draw)


# The hand guns read better a little larger than their platforms' scale.
GUN_SCALE = {"rifle_nest": 1.25, "twin_mg_nest": 1.2, "sniper_post": 1.15, "mortar_pit": 1.2, "flame_tower": 1.2,
             "shotgun_bunker": 1.2}


def gun_canvas(name):
    size, hot, draw = GUNS[name]
    k = GUN_SCALE.get(name, 1.0)
    return render(int(math.ceil(size[0] * k)), int(math.ceil(size[1] * k)), (hot[0] * k, hot[1] * k), draw,
                  scale=k)


def flag_frames():
    return [render(18, 26, (2, 24), lambda t, f=f: flag(t, f), halo=False) for f in range(4)]


def tower_icon(name, size):
    """The tower seen from above, platform and gun (an engineer's figure), fitted into a square."""
    import art_engineers  # it draws with this module's helpers
    if name in art_engineers.ENGINEERS:
        psize, _, pdraw, load = art_engineers.ENGINEERS[name]
        def gdraw(t):
            return art_engineers.figure(t, 0, load)
    else:
        psize, _, pdraw = PLATFORMS[name]
        _, _, gdraw = GUNS[name]
    k = size / (max(psize) + 8.0)
    canvas = Canvas(size, size)
    centre = size * 0.5
    canvas.draw(pdraw(Tf(centre, centre, k)))
    canvas.draw(gdraw(Tf(centre, centre, k, -math.pi / 4)))
    return canvas
