"""The animated parts enemy units carry: the spinning propellers of the
aircraft, seen from above.

The levels generator (tools/levels/generate.py) packs each part's frames as
one strip of the world's units sheet and names them under the unit's
"animations" node with the point of the unit they are mounted at; the game
turns a part with its unit and loops its frames. Seen from above, a blade
turning across the nose shows only its length along y, so the frames step
the three blades through a third of a turn and loop without a jump. Shapes
are drawn at pixel centres, so every run gives the same pixels.
"""
import math

from raster import Canvas, Tf, shaded, solid

FRAMES = 4
BLADES = 3
HUB = "#3c3c3a"
BLADE = "#2a2a28"
BLUR = "#d8d8d0"


def propeller_frame(radius, frame):
    """One frame of a three-blade propeller of the radius, its hub at the hotspot."""
    width = 8
    height = int(math.ceil(radius)) * 2 + 4
    canvas = Canvas(width, height)
    cx, cy = width / 2.0, height / 2.0
    t = Tf(cx, cy)
    items = [(t.ellipse(0, 0, 1.4, radius), solid(BLUR, 0.28))]
    turn = 2.0 * math.pi / BLADES
    angle = 0.35 + frame * turn / FRAMES
    for k in range(BLADES):
        a = angle + k * turn
        items.append((t.capsule(0, 0, 0.9 * math.cos(a), radius * math.sin(a), 0.8), solid(BLADE, 0.75)))
    items.append((t.circle(0, 0, 1.5), shaded(HUB, 0.3, 0.1)))
    canvas.draw(items)
    canvas.hotspot = (int(round(cx)), int(round(cy)))
    return canvas


def parts():
    """Every part: name -> its frames, one strip each."""
    return {
        "propeller_small": [propeller_frame(9.5, f) for f in range(FRAMES)],
        "propeller_large": [propeller_frame(10.0, f) for f in range(FRAMES)],
    }
