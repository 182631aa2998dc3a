"""Enemy units seen from above, facing +x (the game turns them to their heading).

Each drawing is a list of (shape, paint) in design units around the sprite's
hotspot; `render` turns it into a canvas with a soft dark halo, so a unit
reads on grass and on snow alike. Bodies and turrets are separate sprites: a
turret is a cannon that turns on its own.
"""
import math

from raster import Canvas, Tf, shaded, solid


class Scheme:
    """The colours of one world's enemy army."""

    def __init__(self, hull, dark, light, patch, uniform, helmet, cover, glass="#3b5b78"):
        self.hull, self.dark, self.light, self.patch = hull, dark, light, patch
        self.cover = cover
        self.uniform, self.helmet, self.glass = uniform, helmet, glass
        self.track = "#2b2a27"
        self.accent = "#b5342b"
        self.steel = "#45494c"


GREY_ARMY = Scheme(hull="#6f7477", dark="#41464a", light="#989ea2", patch="#5d6366",
                   uniform="#77735c", helmet="#5a5e52", cover="#7c7657")
WHITE_ARMY = Scheme(hull="#c8ccca", dark="#7f8584", light="#e6e9e7", patch="#8f9694",
                    uniform="#d3d6d2", helmet="#e2e5e1", cover="#d9dbd6")


def render(width, height, hotspot, items, halo=True):
    canvas = Canvas(width, height)
    canvas.draw(items(Tf(hotspot[0], hotspot[1])))
    canvas.hotspot = (int(round(hotspot[0])), int(round(hotspot[1])))
    if halo:
        canvas.halo()
    return canvas


# ---------------------------------------------------------------- infantry

def rifleman(s, frame):
    """A walking soldier: boots swing with the frame, the rifle is the cannon."""
    def items(t):
        swing = math.sin(frame * math.pi / 2.0) * 3.2
        return [
            (t.ellipse(swing, -3.4, 3.2, 2.0), shaded("#2f2b24", 0.2, 0.2)),
            (t.ellipse(-swing, 3.4, 3.2, 2.0), shaded("#2f2b24", 0.2, 0.2)),
            (t.box(-4.6, 0, 2.6, 4.4, 1.2), shaded("#4d4a3a", 0.3, 0.3)),      # pack
            (t.box(-0.5, 0, 4.2, 7.4, 3.6), shaded(s.uniform, 0.4, 0.3)),
            (t.box(-0.5, -5.8, 1.2, 1.6, 0.5), solid(s.accent, 0.9)),           # armband
            (t.capsule(0.5, -5.6, 6.0, -1.6, 1.5), shaded(s.uniform, 0.3, 0.2)),
            (t.capsule(0.5, 5.6, 5.0, 2.4, 1.5), shaded(s.uniform, 0.3, 0.2)),
            (t.circle(0.8, 0, 4.0), shaded(s.helmet, 0.6, 0.4, 1.6)),
        ]
    return render(26, 20, (12, 10), items)


def rifle(s):
    def items(t):
        return [
            (t.capsule(-2, 0, 11, 0, 1.1), shaded("#2c2a26", 0.3, 0.1)),
            (t.box(-2.5, 0, 2.2, 1.5, 0.6), shaded("#6b4f31", 0.3, 0.2)),
        ]
    return render(18, 6, (5, 3), items, halo=False)


# ---------------------------------------------------------------- vehicles

def tracks(t, s, hw, y, hh, frame):
    """A track seen from above, its links shifted by the frame."""
    out = [(t.box(0, y, hw, hh, 1.2), shaded(s.track, 0.2, 0.3))]
    step = 3.0
    x = -hw + 1.5 + (frame % 2) * step * 0.5
    while x < hw - 1.0:
        out.append((t.box(x, y, 0.5, hh - 0.8), solid("#55524b", 0.9)))
        x += step
    return out


def bike(s, frame):
    def items(t):
        spin = "#3a3a38" if frame == 0 else "#1f1f1e"
        return [
            (t.ellipse(-12, 0, 6.0, 2.6), shaded("#222120", 0.2, 0.2)),
            (t.ellipse(13, 0, 6.0, 2.4), shaded("#222120", 0.2, 0.2)),
            (t.box(-12 + (2 if frame else -2), 0, 0.6, 1.6), solid(spin)),
            (t.box(13 + (2 if frame else -2), 0, 0.6, 1.6), solid(spin)),
            (t.capsule(-12, 0, 13, 0, 2.0), shaded(s.dark, 0.3, 0.2)),
            (t.box(-1, 0, 5.5, 3.8, 1.5), shaded(s.hull, 0.4, 0.3)),
            (t.capsule(8, -6, 8, 6, 1.0), shaded("#2c2a26", 0.2, 0.1)),
            (t.ellipse(-3, 0, 4.4, 6.2), shaded(s.uniform, 0.4, 0.3)),
            (t.capsule(-2, -5, 7, -5.5, 1.4), shaded(s.uniform, 0.3, 0.2)),
            (t.capsule(-2, 5, 7, 5.5, 1.4), shaded(s.uniform, 0.3, 0.2)),
            (t.circle(-2, 0, 3.7), shaded(s.helmet, 0.55, 0.35, 1.5)),
            (t.box(-9, 0, 1.2, 2.5, 0.5), solid(s.accent)),
        ]
    return render(44, 22, (22, 11), items)


def light_tank(s, frame):
    def items(t):
        out = tracks(t, s, 22, -12.5, 4.6, frame) + tracks(t, s, 22, 12.5, 4.6, frame)
        out += [
            (t.box(0, 0, 19.5, 9.8, 2.5), shaded(s.hull, 0.45, 0.35)),
            (t.poly([(12, -8), (19, -6), (19, 6), (12, 8)]), shaded(s.light, 0.3, 0.2)),
            (t.box(-10, 0, 1.6, 9.8), solid(s.accent, 0.9)),
            (t.box(-16, -4, 2.2, 2.2, 0.5), shaded(s.dark, 0.2, 0.2)),
            (t.box(-16, 4, 2.2, 2.2, 0.5), shaded(s.dark, 0.2, 0.2)),
            (t.ellipse(4, -7, 5, 1.6), solid(s.patch, 0.8)),
        ]
        return out
    return render(50, 36, (25, 18), items)


def light_turret(s):
    def items(t):
        return [
            (t.capsule(6, 0, 21, 0, 1.8), shaded(s.steel, 0.3, 0.2)),
            (t.box(21, 0, 1.8, 2.6, 0.5), shaded(s.dark, 0.2, 0.2)),
            (t.circle(0, 0, 8.5), shaded(s.hull, 0.55, 0.4, 2.0)),
            (t.circle(-2.5, -2.5, 2.6), shaded(s.dark, 0.4, 0.3)),
            (t.circle(-2.5, -2.5, 1.2), solid(s.light)),
        ]
    return render(38, 22, (13, 11), items)


def heavy_tank(s, frame):
    def items(t):
        out = tracks(t, s, 29, -16.5, 5.6, frame) + tracks(t, s, 29, 16.5, 5.6, frame)
        out += [
            (t.box(0, -13.5, 26, 2.0, 0.8), shaded(s.dark, 0.2, 0.2)),
            (t.box(0, 13.5, 26, 2.0, 0.8), shaded(s.dark, 0.2, 0.2)),
            (t.box(0, 0, 25, 12.5, 3.0), shaded(s.hull, 0.45, 0.35)),
            (t.poly([(16, -10), (25, -7), (25, 7), (16, 10)]), shaded(s.light, 0.3, 0.2)),
            (t.box(-14, 0, 2.0, 12.5), solid(s.accent, 0.9)),
            (t.box(-21, 0, 2.5, 8, 0.6), shaded(s.dark, 0.2, 0.3)),
            (t.ellipse(8, 8, 6, 2), solid(s.patch, 0.8)),
            (t.ellipse(-4, -8, 5, 2.2), solid(s.patch, 0.8)),
        ]
        return out
    return render(64, 46, (32, 23), items)


def heavy_turret(s):
    def items(t):
        return [
            (t.capsule(8, 0, 30, 0, 2.5), shaded(s.steel, 0.3, 0.2)),
            (t.box(30, 0, 2.6, 3.4, 0.6), shaded(s.dark, 0.2, 0.2)),
            (t.box(0, 0, 11.5, 10.5, 5.0), shaded(s.hull, 0.55, 0.4, 2.0)),
            (t.circle(-4, -4, 3.0), shaded(s.dark, 0.4, 0.3)),
            (t.circle(-4, 4.5, 2.0), shaded(s.dark, 0.4, 0.3)),
            (t.box(-11, 0, 1.2, 8, 0.5), solid(s.accent)),
        ]
    return render(50, 28, (17, 14), items)


def assault_gun(s, frame):
    def items(t):
        out = tracks(t, s, 26, -14.5, 5.0, frame) + tracks(t, s, 26, 14.5, 5.0, frame)
        out += [
            (t.box(0, 0, 23, 11, 2.5), shaded(s.hull, 0.45, 0.35)),
            (t.box(-15, 0, 5, 9, 1.5), shaded(s.dark, 0.3, 0.3)),
            (t.box(-6, 0, 1.6, 11), solid(s.accent, 0.9)),
            (t.ellipse(12, -6, 5, 2), solid(s.patch, 0.8)),
        ]
        return out
    return render(58, 40, (29, 20), items)


def assault_cannon(s):
    """The casemate and long gun of the assault gun; it never turns."""
    def items(t):
        return [
            (t.capsule(8, 0, 36, 0, 2.6), shaded(s.steel, 0.3, 0.2)),
            (t.box(36, 0, 3.0, 3.6, 0.6), shaded(s.dark, 0.2, 0.2)),
            (t.poly([(-12, -10), (6, -8), (11, -4), (11, 4), (6, 8), (-12, 10)]), shaded(s.hull, 0.5, 0.4, 2.0)),
            (t.box(-6, -4, 2.5, 2.5, 0.8), shaded(s.dark, 0.3, 0.3)),
        ]
    return render(56, 24, (16, 12), items)


def truck(s, frame):
    def items(t):
        return [
            (t.box(-11, -12.5, 3.2, 1.6, 0.8), solid("#1e1e1c")),
            (t.box(-11, 12.5, 3.2, 1.6, 0.8), solid("#1e1e1c")),
            (t.box(16, -11.5, 3.2, 1.6, 0.8), solid("#1e1e1c")),
            (t.box(16, 11.5, 3.2, 1.6, 0.8), solid("#1e1e1c")),
            (t.box(17, 0, 8, 10.5, 2.5), shaded(s.hull, 0.45, 0.35)),
            (t.box(21.5, 0, 2.0, 8.5, 0.8), shaded(s.glass, 0.5, 0.2)),
            (t.box(-8, 0, 18, 12.5, 3.5), shaded(s.cover, 0.45, 0.35)),
            (t.box(-14, 0, 0.7, 12.5), solid("#000000", 0.18)),
            (t.box(-6, 0, 0.7, 12.5), solid("#000000", 0.18)),
            (t.box(2, 0, 0.7, 12.5), solid("#000000", 0.18)),
            (t.box(-8, 0, 4, 4, 0.5), solid(s.accent, 0.9)),
        ]
    return render(58, 30, (29, 15), items)


def truck_wreck(s):
    def items(t):
        return [
            (t.box(17, 0, 8, 10.5, 2.5), shaded("#2e2b28", 0.3, 0.3)),
            (t.box(-8, 0, 18, 12.5, 3.5), shaded("#3b3631", 0.3, 0.3)),
            (t.box(-10, -2, 9, 6, 2), shaded("#1b1917", 0.2, 0.2)),
            (t.circle(6, 5, 3.0), solid("#5a3a22", 0.8)),
            (t.circle(-15, -7, 2.2), solid("#6e6356", 0.8)),
        ]
    return render(58, 30, (29, 15), items)


# ---------------------------------------------------------------- aircraft

# The propellers are animated parts of their own (tools/images/unit_parts_art.py),
# mounted at the noses and engines drawn here.

def fighter(s):
    def items(t):
        out = [
            (t.poly([(8, -2), (8, 2), (4, 25), (-4, 25), (-3, 2), (-3, -2), (-4, -25), (4, -25)]),
             shaded(s.hull, 0.45, 0.35)),
            (t.box(0, -23, 3.8, 2.0, 1.0), solid(s.accent)),
            (t.box(0, 23, 3.8, 2.0, 1.0), solid(s.accent)),
            (t.poly([(-17, -1), (-15, -10), (-20, -10), (-23, -1), (-23, 1), (-20, 10), (-15, 10), (-17, 1)]),
             shaded(s.hull, 0.4, 0.3)),
            (t.capsule(-22, 0, 19, 0, 4.2), shaded(s.light, 0.45, 0.35)),
            (t.ellipse(6, 0, 4.6, 2.5), shaded(s.glass, 0.6, 0.2)),
            (t.ellipse(-6, 10, 4, 1.6), solid(s.patch, 0.8)),
        ]
        return out
    return render(56, 54, (28, 27), items)


def bomber(s):
    def items(t):
        out = [
            (t.poly([(10, -3), (10, 3), (6, 40), (-3, 40), (-4, 3), (-4, -3), (-3, -40), (6, -40)]),
             shaded(s.hull, 0.45, 0.35)),
            (t.box(1.5, -37.5, 4.5, 2.2, 1.0), solid(s.accent)),
            (t.box(1.5, 37.5, 4.5, 2.2, 1.0), solid(s.accent)),
            (t.poly([(-28, -1), (-26, -15), (-33, -15), (-36, -1), (-36, 1), (-33, 15), (-26, 15), (-28, 1)]),
             shaded(s.hull, 0.4, 0.3)),
            (t.capsule(-35, 0, 31, 0, 6.2), shaded(s.light, 0.45, 0.35)),
            (t.ellipse(27, 0, 5.0, 4.0), shaded(s.glass, 0.6, 0.2)),
            (t.ellipse(14, 0, 4.0, 2.8), shaded(s.glass, 0.6, 0.2)),
            (t.ellipse(3, -17, 8.5, 3.3), shaded(s.dark, 0.4, 0.3)),
            (t.ellipse(3, 17, 8.5, 3.3), shaded(s.dark, 0.4, 0.3)),
            (t.ellipse(-14, -6, 5, 2), solid(s.patch, 0.8)),
            (t.ellipse(-5, 26, 6, 2), solid(s.patch, 0.8)),
        ]
        return out
    return render(84, 86, (42, 43), items)


def aircraft_gun(s):
    def items(t):
        return [(t.capsule(-3, 0, 6, 0, 1.1), shaded("#242424", 0.3, 0.1))]
    return render(12, 4, (4, 2), items, halo=False)


def bomb_bay(s):
    def items(t):
        return [(t.box(0, 0, 4, 2.5, 1.0), shaded(s.dark, 0.3, 0.2))]
    return render(10, 7, (5, 3), items, halo=False)


# ---------------------------------------------------------------- the roster

# Every sprite of an army: name -> its frames; the sheet gets one strip each.
def sprites(s):
    out = {
        "rifleman": [rifleman(s, f) for f in range(4)],
        "rifle": [rifle(s)],
        "scout_bike": [bike(s, f) for f in range(2)],
        "light_tank": [light_tank(s, f) for f in range(2)],
        "light_turret": [light_turret(s)],
        "heavy_tank": [heavy_tank(s, f) for f in range(2)],
        "heavy_turret": [heavy_turret(s)],
        "assault_gun": [assault_gun(s, f) for f in range(2)],
        "assault_cannon": [assault_cannon(s)],
        "supply_truck": [truck(s, 0)],
        "truck_wreck": [truck_wreck(s)],
        "fighter": [fighter(s)],
        "bomber": [bomber(s)],
        "aircraft_gun": [aircraft_gun(s)],
        "bomb_bay": [bomb_bay(s)],
    }
    return out
