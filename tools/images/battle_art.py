"""Pictures of the battlefield that fade out on the ground, and the bars over
it: the tracks that vehicles leave, the burnt-out wrecks and scorch marks of
destroyed units, the enemies' health bar, and the towers' health, experience
and reload bars with the upgrade icon.

The levels generator (tools/levels/generate.py) packs them into one sheet and
writes "game/dissolvings.xml" and "game/healthbar.xml" with their rectangles;
it puts tools/levels on the module path for the shared rasteriser. Pictures
face +x, as units do (the game turns them to the unit's heading), and are
drawn from shapes at pixel centres, so every run gives the same pixels.
"""
from raster import Canvas, Tf, shaded, solid

SOOT = "#1c1a18"
ASH = "#3b3632"
EMBER = "#7a4424"
MUD = "#4a3a2a"


def canvas(width, height, items, hotspot=None):
    c = Canvas(width, height)
    cx, cy = hotspot if hotspot is not None else (width / 2.0, height / 2.0)
    c.draw(items(Tf(cx, cy)))
    c.hotspot = (int(round(cx)), int(round(cy)))
    return c


# ---------------------------------------------------------------- tracks

def track_pair(half_gap, width, length, links):
    """Two tread marks side by side, with cross links; faint, as pressed earth is."""
    def items(t):
        out = []
        for y in (-half_gap, half_gap):
            out.append((t.box(0, y, length / 2.0, width / 2.0, 0.8), solid(MUD, 0.55)))
            if links:
                x = -length / 2.0 + 1.5
                while x < length / 2.0 - 0.5:
                    out.append((t.box(x, y, 0.5, width / 2.0 - 0.6), solid(SOOT, 0.35)))
                    x += 3.0
        return out
    size_y = int(2 * (half_gap + width)) + 4
    return canvas(int(length) + 4, size_y, items)


def wheel_line(length):
    def items(t):
        return [(t.box(0, 0, length / 2.0, 1.4, 0.6), solid(MUD, 0.5))]
    return canvas(int(length) + 4, 7, items)


# ---------------------------------------------------------------- wrecks

def scorch(t, rx, ry):
    """A soft burnt patch under a wreck: rings that fade outwards."""
    return [
        (t.ellipse(0, 0, rx, ry), solid(SOOT, 0.25)),
        (t.ellipse(0, 0, rx * 0.8, ry * 0.8), solid(SOOT, 0.3)),
        (t.ellipse(0, 0, rx * 0.55, ry * 0.6), solid(SOOT, 0.35)),
    ]


def soldier_remains():
    def items(t):
        return scorch(t, 9, 7) + [
            (t.ellipse(-1, 0, 4.0, 3.2), shaded("#4a4636", 0.2, 0.3)),
            (t.capsule(1, -3, 6, -1.5, 1.2), shaded("#4a4636", 0.2, 0.2)),
            (t.circle(-1.5, 0, 2.6), shaded("#3c3e36", 0.3, 0.3, 1.2)),
            (t.capsule(-6, 3, 3, 5, 0.6), solid("#23211e", 0.8)),
        ]
    return canvas(22, 18, items)


def hull_wreck(length, width, turret):
    """A burnt hull of the unit's size: dark plates, a charred hatch, embers."""
    def items(t):
        hl, hw = length / 2.0, width / 2.0
        out = scorch(t, hl + 5, hw + 5)
        out += [
            (t.box(0, -hw + 2.5, hl, 2.5, 1.0), shaded(SOOT, 0.2, 0.3)),
            (t.box(0, hw - 2.5, hl, 2.5, 1.0), shaded(SOOT, 0.2, 0.3)),
            (t.box(0, 0, hl - 2, hw - 3, 2.5), shaded(ASH, 0.35, 0.35)),
            (t.box(-hl * 0.45, hw * 0.2, hl * 0.25, hw * 0.35, 1.5), shaded(SOOT, 0.2, 0.2)),
            (t.circle(hl * 0.35, -hw * 0.3, 2.2), solid(EMBER, 0.85)),
            (t.circle(-hl * 0.2, -hw * 0.45, 1.4), solid("#8a5a2c", 0.7)),
        ]
        if turret:
            out += [
                (t.capsule(2, 0, 2 + turret * 1.8, 3, 1.6), shaded("#2a2826", 0.2, 0.2)),
                (t.circle(0, 0, turret), shaded("#332f2b", 0.4, 0.4, 2.0)),
                (t.circle(-1.5, -1.5, turret * 0.3), solid(SOOT, 0.9)),
            ]
        return out
    return canvas(int(length) + 14, int(width) + 14, items)


def bike_wreck():
    def items(t):
        return scorch(t, 16, 9) + [
            (t.ellipse(-12, 1, 5.5, 2.4), shaded("#1f1e1c", 0.2, 0.2)),
            (t.ellipse(12, -1, 5.5, 2.2), shaded("#1f1e1c", 0.2, 0.2)),
            (t.capsule(-12, 1, 12, -1, 1.8), shaded(ASH, 0.3, 0.2)),
            (t.box(-1, 0, 5, 3.5, 1.5, 0.3), shaded("#2e2b27", 0.3, 0.3)),
            (t.circle(3, 2, 1.6), solid(EMBER, 0.8)),
        ]
    return canvas(44, 26, items)


def crater():
    def items(t):
        return scorch(t, 20, 17) + [
            (t.ellipse(0, 0, 11, 9), shaded("#2b241c", 0.4, 0.4, 3.0)),
            (t.ellipse(1, 1, 6, 5), solid(SOOT, 0.9)),
            (t.circle(-9, 6, 2), solid("#5a4a3a", 0.8)),
            (t.circle(10, -5, 1.6), solid("#5a4a3a", 0.8)),
        ]
    return canvas(48, 42, items)


# ---------------------------------------------------------------- health bar

BAR_W, BAR_H = 26, 6


def corner_anchored(c):
    """The bar is placed by its top-left corner, and its fill is cut from the left."""
    c.hotspot = (0, 0)
    return c


def bar_back():
    """A dark frame; the fill is drawn over it at the same corner."""
    def items(t):
        return [
            (t.box(0, 0, BAR_W / 2.0, BAR_H / 2.0, 1.0), solid("#141414", 0.85)),
            (t.box(0, 0, BAR_W / 2.0 - 1, BAR_H / 2.0 - 1), solid("#3a1612", 0.9)),
        ]
    return corner_anchored(canvas(BAR_W, BAR_H, items))


def bar_fore():
    """The fill: a lit red strip inset by one pixel, so the frame shows around it."""
    def items(t):
        return [
            (t.box(0, 0, BAR_W / 2.0 - 1, BAR_H / 2.0 - 1), shaded("#e0402c", 0.5, 0.0)),
            (t.box(0, -1, BAR_W / 2.0 - 1, 0.5), solid("#ff9a7a", 0.7)),
        ]
    return corner_anchored(canvas(BAR_W, BAR_H, items))


# ---------------------------------------------------------------- tower bars

TOWER_BAR_W = 30


def framed_bar(width, height, back):
    """A dark frame around a sunken groove; the fill is drawn over it at the same corner."""
    def items(t):
        return [
            (t.box(0, 0, width / 2.0, height / 2.0, 1.0), solid("#141414", 0.85)),
            (t.box(0, 0, width / 2.0 - 1, height / 2.0 - 1), solid(back, 0.9)),
        ]
    return corner_anchored(canvas(width, height, items))


def lit_fill(width, height, colour, shine):
    """A lit strip inset by one pixel, with a bright line along its top."""
    def items(t):
        out = [(t.box(0, 0, width / 2.0 - 1, height / 2.0 - 1), shaded(colour, 0.5, 0.0))]
        if height > 4:
            out.append((t.box(0, -1, width / 2.0 - 1, 0.5), solid(shine, 0.7)))
        return out
    return corner_anchored(canvas(width, height, items))


def upgrade_icon():
    """A gold arrow on a dark disc, up and to the right of the tower that may go up a level."""
    def items(t):
        return [
            (t.circle(0, 0, 6.5), shaded("#1f2a36", 0.4, 0.3, 1.2)),
            (t.ring(0, 0, 6.0, 0.9), solid("#e0b84a", 0.9)),
            (t.poly([(0, -4.5), (4, 0), (1.6, 0), (1.6, 4), (-1.6, 4), (-1.6, 0), (-4, 0)]),
             shaded("#f2cf5a", 0.6, 0.3, 1.0)),
        ]
    c = canvas(14, 14, items)
    # Drawn at the tower's centre: the hotspot puts it by the platform's upper right corner.
    c.hotspot = (-12, 34)
    return c


def tower_bars():
    """name -> the tower bars' pictures: health, experience, the top level's experience, reload."""
    return {
        "tower_bar_back": framed_bar(TOWER_BAR_W, 6, "#12300f"),
        "tower_bar_fore": lit_fill(TOWER_BAR_W, 6, "#4cc23a", "#b6f59a"),
        "experience_bar_back": framed_bar(TOWER_BAR_W, 5, "#101c30"),
        "experience_bar_fore": lit_fill(TOWER_BAR_W, 5, "#3f8ce0", "#a8d2ff"),
        "experience_max_bar_fore": lit_fill(TOWER_BAR_W, 5, "#e0b02c", "#fff0a0"),
        "reload_bar_back": framed_bar(24, 4, "#2e2410"),
        "reload_bar_fore": lit_fill(24, 4, "#f08c28", "#ffd090"),
        "icon_upgrade": upgrade_icon(),
    }


# ---------------------------------------------------------------- catalogue

def tracks():
    """name -> picture of the marks each vehicle leaves."""
    return {
        "track_light": track_pair(12.5, 8, 10, True),
        "track_heavy": track_pair(16.5, 10, 10, True),
        "track_gun": track_pair(14.5, 9, 10, True),
        "track_wheels": track_pair(9.5, 3, 10, False),
        "track_bike": wheel_line(10),
    }


def wrecks():
    """name -> picture left where a unit was destroyed."""
    return {
        "wreck_soldier": soldier_remains(),
        "wreck_bike": bike_wreck(),
        "wreck_light_tank": hull_wreck(44, 34, 8.5),
        "wreck_heavy_tank": hull_wreck(58, 44, 11),
        "wreck_assault_gun": hull_wreck(52, 38, 0),
        "wreck_truck": hull_wreck(50, 24, 0),
        "crater": crater(),
    }


def health_bar():
    return {"bar_back": bar_back(), "bar_fore": bar_fore()}
