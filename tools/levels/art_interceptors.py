"""The player's interceptors seen from above, facing +x: a green fighter with
light roundels, its two guns and the shadow strip the game tints itself.

Drawn like the enemy units (see art_units): design units around the hotspot,
a soft halo so the plane reads over any ground.
"""
import math

from art_units import render
from raster import shaded, solid

GREEN = "#4f6b3a"
DARK_GREEN = "#34482a"
LIGHT_GREEN = "#7f9a5c"
ROUNDEL = "#e9e4cf"
ROUNDEL_CORE = "#2f5f9a"
GLASS = "#9fc4dc"


def propeller(t, x, y, r, frame):
    """A spinning propeller: a faint disc, three blades at the frame's angle and the hub."""
    out = [(t.ellipse(x, y, 1.4, r), solid("#d8d8d0", 0.28))]
    angle = 0.35 + frame * 1.2
    for k in range(3):
        a = angle + k * 2.0944
        out.append((t.capsule(x, y, x + 0.9 * math.cos(a), y + r * math.sin(a), 0.8), solid("#2a2a28", 0.75)))
    out.append((t.circle(x, y, 1.5), shaded("#3c3c3a", 0.3, 0.1)))
    return out


def interceptor(frame=0):
    def items(t):
        out = [
            (t.poly([(7, -2), (7, 2), (3, 21), (-4, 21), (-3, 2), (-3, -2), (-4, -21), (3, -21)]),
             shaded(GREEN, 0.45, 0.35)),
            (t.poly([(-15, -1), (-13, -9), (-18, -9), (-20, -1), (-20, 1), (-18, 9), (-13, 9), (-15, 1)]),
             shaded(DARK_GREEN, 0.4, 0.3)),
            (t.capsule(-19, 0, 17, 0, 3.8), shaded(LIGHT_GREEN, 0.45, 0.35)),
            (t.circle(0, -14, 3.0), solid(ROUNDEL)),
            (t.circle(0, -14, 1.4), solid(ROUNDEL_CORE)),
            (t.circle(0, 14, 3.0), solid(ROUNDEL)),
            (t.circle(0, 14, 1.4), solid(ROUNDEL_CORE)),
            (t.ellipse(5, 0, 4.0, 2.2), shaded(GLASS, 0.6, 0.2)),
        ]
        return out + propeller(t, 21.5, 0, 8.5, frame)
    return render(48, 46, (24, 23), items)


def gun():
    def items(t):
        return [(t.capsule(-2, 0, 6, 0, 0.9), shaded("#202020", 0.3, 0.1))]
    return render(12, 4, (4, 2), items, halo=False)


def sprites():
    return {
        "interceptor": [interceptor(0)],
        "interceptor_gun": [gun()],
    }
