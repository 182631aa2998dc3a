"""The engineers: their posts, the figure that throws, and what it throws.

The figure is seen from above, facing +x (the throw's direction): it winds
up with the load behind it, swings it forward and lets go at THROW_FRAME.
Constructions lie across the road: the road runs along their +x axis, the
sprite's centre is its hotspot.
"""
import math

from art_towers import BLUE, OLIVE, OLIVE_DARK, SAND, STEEL, WOOD, render, sandbags
from raster import Tf, shaded, solid

RUST = "#7a4a2c"
RUST_LIGHT = "#9a6440"
WIRE = "#b9bcb4"
POST = "#6b5034"

# Frames of the throw and the one at which the load leaves the hands.
THROW_FRAMES = 6
THROW_FRAME = 3
THROW_FPS = 12


# ---------------------------------------------------------------- constructions

def hedgehog_beams(t, r, colour=RUST, light=RUST_LIGHT):
    """Three steel beams crossed at their middles, seen from above."""
    out = []
    for k in range(3):
        a = k * math.pi / 3 + math.pi / 6
        dx, dy = r * math.cos(a), r * math.sin(a)
        out.append((t.capsule(-dx, -dy, dx, dy, 2.2), shaded(colour, 0.45, 0.35, 1.2)))
        out.append((t.capsule(-dx * 0.8, -dy * 0.8, dx * 0.8, dy * 0.8, 0.7), solid(light, 0.8)))
    out.append((t.circle(0, 0, 2.6), shaded(STEEL, 0.5, 0.3, 1.0)))
    return out


def hedgehog(t):
    return hedgehog_beams(t, 11)


def barb_wire(t):
    """Posts on both road sides, the wire strung across the road between them."""
    out = []
    for y in (-19, 19):
        out.append((t.box(0, y, 2.2, 2.2, 0.6), shaded(POST, 0.4, 0.3)))
    for x in (-5, 5):
        out.append((t.capsule(x, -19, x, 19, 0.5), solid(WIRE, 0.9)))
    for k in range(9):
        y = -17 + k * 4.25
        out.append((t.capsule(-5, y, 5, y + 2.1, 0.5), solid(WIRE, 0.9)))
        out.append((t.capsule(-1, y - 1, 1, y + 1, 0.45), solid("#e0e2da", 0.9)))
    return out


def barb_hedgehog(t):
    out = [(t.ring(0, 0, 12, 0.6), solid(WIRE, 0.9))]
    for k in range(10):
        a = k * 2 * math.pi / 10
        x, y = 12 * math.cos(a), 12 * math.sin(a)
        out.append((t.capsule(x - 1.3, y - 1.3, x + 1.3, y + 1.3, 0.45), solid("#e0e2da", 0.9)))
    return out + hedgehog_beams(t, 11, "#5d4a3a", "#8a7058")


# name -> (size, drawing); the hotspot is the centre.
CONSTRUCTIONS = {
    "hedgehog": ((28, 28), hedgehog),
    "barb_wire": ((18, 46), barb_wire),
    "barb_hedgehog": ((30, 30), barb_hedgehog),
}


def construction_canvas(name):
    (w, h), draw = CONSTRUCTIONS[name]
    return render(w, h, (w / 2.0, h / 2.0), draw)


# ---------------------------------------------------------------- the figure

def load_drawing(load, t, x, y):
    """What the figure carries: a little hedgehog or a roll of wire."""
    if load == "barb_wire":
        return [(t.circle(x, y, 3.4), solid(WIRE, 0.9)), (t.circle(x, y, 1.8), solid(POST))]
    colour = "#5d4a3a" if load == "barb_hedgehog" else RUST
    px, py = t.pt(x, y)
    return hedgehog_beams(Tf(px, py, t.k * 0.42, t.angle), 10, colour)


def figure(t, frame, load):
    """The engineer's helmet, shoulders and throwing arm at one frame of the throw."""
    # The arm swings from behind (-x) over the shoulder to the front (+x).
    swing = [-2.4, -2.0, -1.0, 0.2, 0.5, 0.3][frame]
    shoulder = (0.0, 4.0)
    reach = 8.5
    hx = shoulder[0] + reach * math.cos(swing)
    hy = shoulder[1] + reach * math.sin(swing) * 0.6
    out = [(t.ellipse(0, 0, 4.2, 7.0), shaded("#56603a", 0.4, 0.3)),
           (t.capsule(0, -4.0, 4.0, -5.5, 1.5), shaded("#4b5530", 0.3, 0.2)),
           (t.capsule(shoulder[0], shoulder[1], hx, hy, 1.6), shaded("#4b5530", 0.35, 0.25))]
    if frame < THROW_FRAME:
        out += load_drawing(load, t, hx, hy)
    out += [(t.circle(0.5, 0, 4.0), shaded(OLIVE, 0.6, 0.4, 1.4)),
            (t.circle(0.5, 0, 1.1), solid(BLUE))]
    return out


def figure_frames(load):
    return [render(30, 30, (15, 15), lambda t, f=f: figure(t, f, load)) for f in range(THROW_FRAMES)]


# ---------------------------------------------------------------- posts

def post_base(t, colour):
    return [(t.circle(0, 0, 15), shaded(colour, 0.3, 0.2))] + sandbags(t, 17, 14)


def platform_field_engineer(t):
    out = post_base(t, "#5e4b34")
    for k in (-1, 1):
        out.append((t.box(-6, k * 8, 6, 1.6, 0.4), shaded(WOOD, 0.4, 0.3)))
    out += [(t.box(8, -7, 4, 4, 0.8), shaded(OLIVE_DARK, 0.4, 0.3)),
            (t.box(8, -7, 1.2, 4, 0.2), solid(SAND, 0.7))]
    return out + [(t.box(0, 13, 3, 1.2, 0.3), solid(BLUE))]


def platform_wire_engineer(t):
    out = post_base(t, "#5a4a36")
    for cx, cy in ((-7, -8), (-7, 8), (8, 8)):
        out += [(t.circle(cx, cy, 3.6), solid(WIRE, 0.85)), (t.circle(cx, cy, 2.0), solid(POST))]
    return out + [(t.box(0, 13, 3, 1.2, 0.3), solid(BLUE))]


def platform_sapper_post(t):
    out = [(t.box(0, 0, 19, 19, 2.5), shaded("#6a665c", 0.35, 0.35)),
           (t.box(0, 0, 15, 15, 2.0), shaded("#878378", 0.2, 0.2))]
    for cx, cy in ((-15, -15), (15, -15), (-15, 15), (15, 15)):
        out.append((t.circle(cx, cy, 2.2), shaded(STEEL, 0.4, 0.3)))
    out += [(t.capsule(-11, -9, -3, -9, 1.2), shaded(RUST, 0.4, 0.3)),
            (t.capsule(-7, -13, -7, -5, 1.2), shaded(RUST, 0.4, 0.3))]
    return out + [(t.box(0, 15.5, 3, 1.2, 0.3), solid(BLUE))]


# Tower name -> (platform size, hotspot, drawing, construction kind thrown).
ENGINEERS = {
    "field_engineer": ((46, 46), (23, 23), platform_field_engineer, "hedgehog"),
    "wire_engineer": ((46, 46), (23, 23), platform_wire_engineer, "barb_wire"),
    "sapper_post": ((46, 46), (23, 23), platform_sapper_post, "barb_hedgehog"),
}


def platform_canvas(name):
    size, hot, draw, _ = ENGINEERS[name]
    return render(size[0], size[1], hot, draw)
