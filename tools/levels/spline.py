"""The curve the game builds from a path's base points, for painting roads.

Like the game, the base points get two mirrored end points (2*P0 - P1 in front,
2*Pn - Pn-1 behind) and every run of four is a uniform cubic B-spline segment,
so the painted road lies exactly under the units that follow it.
"""
import math


def control_points(points):
    if len(points) < 3:
        raise ValueError("a path needs at least 3 base points")
    (x0, y0), (x1, y1) = points[0], points[1]
    (xa, ya), (xb, yb) = points[-2], points[-1]
    return [(2 * x0 - x1, 2 * y0 - y1)] + list(points) + [(2 * xb - xa, 2 * yb - ya)]


def _point(c0, c1, c2, c3, u):
    u2, u3 = u * u, u * u * u
    b0 = (1 - u) ** 3
    b1 = 3 * u3 - 6 * u2 + 4
    b2 = -3 * u3 + 3 * u2 + 3 * u + 1
    b3 = u3
    return ((b0 * c0[0] + b1 * c1[0] + b2 * c2[0] + b3 * c3[0]) / 6.0,
            (b0 * c0[1] + b1 * c1[1] + b2 * c2[1] + b3 * c3[1]) / 6.0)


def polyline(points, steps=32):
    """The curve as a polyline with `steps` points per segment, end included."""
    c = control_points(points)
    out = []
    for k in range(len(c) - 3):
        for i in range(steps):
            out.append(_point(c[k], c[k + 1], c[k + 2], c[k + 3], i / steps))
    out.append(_point(c[-4], c[-3], c[-2], c[-1], 1.0))
    return out


def resample(line, spacing):
    """Points along a polyline about `spacing` apart (the last point kept)."""
    out = [line[0]]
    carry = 0.0
    for (ax, ay), (bx, by) in zip(line, line[1:]):
        length = math.hypot(bx - ax, by - ay)
        at = spacing - carry
        while at <= length:
            t = at / length
            out.append((ax + (bx - ax) * t, ay + (by - ay) * t))
            at += spacing
        carry = length - (at - spacing)
    if out[-1] != line[-1]:
        out.append(line[-1])
    return out


def length(line):
    return sum(math.hypot(bx - ax, by - ay) for (ax, ay), (bx, by) in zip(line, line[1:]))


def nearest(line, x, y):
    """(distance, index) of the polyline point nearest to (x, y)."""
    best, index = None, 0
    for i, (px, py) in enumerate(line):
        d = (px - x) ** 2 + (py - y) ** 2
        if best is None or d < best:
            best, index = d, i
    return math.sqrt(best), index


def distance_to(line, x, y):
    """Distance from (x, y) to the polyline's segments."""
    best = None
    for (ax, ay), (bx, by) in zip(line, line[1:]):
        dx, dy = bx - ax, by - ay
        l2 = dx * dx + dy * dy
        t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / l2))
        ex, ey = ax + dx * t - x, ay + dy * t - y
        d = ex * ex + ey * ey
        if best is None or d < best:
            best = d
    return math.sqrt(best)
