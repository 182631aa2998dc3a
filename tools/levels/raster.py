"""Sprites drawn from simple shapes by signed distance, with soft edges.

A shape answers the signed distance of a pixel centre to its outline (negative
inside); the coverage 0.5 - distance, clamped to [0, 1], gives one pixel of
anti-aliasing at any scale. A paint colours the covered pixels. Canvases keep
premultiplied floats and turn into straight 8-bit RGBA at the end.
"""
import math


def rgb(hex_text):
    """'#rrggbb' to a float triple."""
    value = int(hex_text.lstrip("#"), 16)
    return ((value >> 16) / 255.0, ((value >> 8) & 255) / 255.0, (value & 255) / 255.0)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def scale_colour(c, k):
    return tuple(max(0.0, min(1.0, v * k)) for v in c)


# ---------------------------------------------------------------- shapes

class Shape:
    """Base: a bounding box in pixels (x0, y0, x1, y1) and a signed distance."""

    def bounds(self):
        raise NotImplementedError

    def sdf(self, x, y):
        raise NotImplementedError


class Circle(Shape):
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r

    def bounds(self):
        return (self.cx - self.r, self.cy - self.r, self.cx + self.r, self.cy + self.r)

    def sdf(self, x, y):
        return math.hypot(x - self.cx, y - self.cy) - self.r


class Ring(Shape):
    """An annulus of the given radius (its middle line) and width."""

    def __init__(self, cx, cy, r, width):
        self.cx, self.cy, self.r, self.w = cx, cy, r, width * 0.5

    def bounds(self):
        e = self.r + self.w
        return (self.cx - e, self.cy - e, self.cx + e, self.cy + e)

    def sdf(self, x, y):
        return abs(math.hypot(x - self.cx, y - self.cy) - self.r) - self.w


class Ellipse(Shape):
    def __init__(self, cx, cy, rx, ry, angle=0.0):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry
        self.c, self.s = math.cos(angle), math.sin(angle)

    def bounds(self):
        e = max(self.rx, self.ry)
        return (self.cx - e, self.cy - e, self.cx + e, self.cy + e)

    def sdf(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        lx, ly = dx * self.c + dy * self.s, -dx * self.s + dy * self.c
        k = math.hypot(lx / self.rx, ly / self.ry)
        return (k - 1.0) * min(self.rx, self.ry)


class Box(Shape):
    """A rectangle of half sizes hw, hh, corner radius r, turned by angle."""

    def __init__(self, cx, cy, hw, hh, r=0.0, angle=0.0):
        self.cx, self.cy, self.hw, self.hh = cx, cy, hw, hh
        self.r = min(r, hw, hh)
        self.c, self.s = math.cos(angle), math.sin(angle)

    def bounds(self):
        e = math.hypot(self.hw, self.hh)
        return (self.cx - e, self.cy - e, self.cx + e, self.cy + e)

    def sdf(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        lx, ly = abs(dx * self.c + dy * self.s), abs(-dx * self.s + dy * self.c)
        qx, qy = lx - self.hw + self.r, ly - self.hh + self.r
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - self.r


class Capsule(Shape):
    """A segment from a to b thickened by radius r."""

    def __init__(self, ax, ay, bx, by, r):
        self.ax, self.ay, self.bx, self.by, self.r = ax, ay, bx, by, r
        self.dx, self.dy = bx - ax, by - ay
        self.l2 = self.dx * self.dx + self.dy * self.dy

    def bounds(self):
        return (min(self.ax, self.bx) - self.r, min(self.ay, self.by) - self.r,
                max(self.ax, self.bx) + self.r, max(self.ay, self.by) + self.r)

    def sdf(self, x, y):
        px, py = x - self.ax, y - self.ay
        t = 0.0 if self.l2 == 0 else max(0.0, min(1.0, (px * self.dx + py * self.dy) / self.l2))
        return math.hypot(px - self.dx * t, py - self.dy * t) - self.r


class Polygon(Shape):
    """Any simple polygon (points in order)."""

    def __init__(self, points):
        self.p = list(points)

    def bounds(self):
        xs = [p[0] for p in self.p]
        ys = [p[1] for p in self.p]
        return (min(xs), min(ys), max(xs), max(ys))

    def sdf(self, x, y):
        p = self.p
        d = None
        inside = False
        j = len(p) - 1
        for i in range(len(p)):
            ax, ay = p[j]
            bx, by = p[i]
            ex, ey = ax - bx, ay - by
            wx, wy = x - bx, y - by
            l2 = ex * ex + ey * ey
            t = 0.0 if l2 == 0 else max(0.0, min(1.0, (wx * ex + wy * ey) / l2))
            qx, qy = wx - ex * t, wy - ey * t
            dd = qx * qx + qy * qy
            if d is None or dd < d:
                d = dd
            if (by > y) != (ay > y) and x < (ax - bx) * (y - by) / (ay - by) + bx:
                inside = not inside
            j = i
        d = math.sqrt(d)
        return -d if inside else d


class Union(Shape):
    def __init__(self, *shapes):
        self.shapes = shapes

    def bounds(self):
        b = [s.bounds() for s in self.shapes]
        return (min(v[0] for v in b), min(v[1] for v in b), max(v[2] for v in b), max(v[3] for v in b))

    def sdf(self, x, y):
        return min(s.sdf(x, y) for s in self.shapes)


class Cut(Shape):
    """A shape with another one taken out of it."""

    def __init__(self, shape, hole):
        self.shape, self.hole = shape, hole

    def bounds(self):
        return self.shape.bounds()

    def sdf(self, x, y):
        return max(self.shape.sdf(x, y), -self.hole.sdf(x, y))


# ---------------------------------------------------------------- transform

class Tf:
    """Maps design units to pixels: scale, turn by angle, then move by (ox, oy).

    Sprites are drawn once in design units and rendered at any size and
    heading through it (unit icons reuse unit drawings, for example)."""

    def __init__(self, ox=0.0, oy=0.0, scale=1.0, angle=0.0):
        self.ox, self.oy, self.k = ox, oy, scale
        self.angle = angle
        self.c, self.s = math.cos(angle), math.sin(angle)

    def pt(self, x, y):
        return (self.ox + (x * self.c - y * self.s) * self.k, self.oy + (x * self.s + y * self.c) * self.k)

    def circle(self, x, y, r):
        px, py = self.pt(x, y)
        return Circle(px, py, r * self.k)

    def ring(self, x, y, r, w):
        px, py = self.pt(x, y)
        return Ring(px, py, r * self.k, w * self.k)

    def ellipse(self, x, y, rx, ry, angle=0.0):
        px, py = self.pt(x, y)
        return Ellipse(px, py, rx * self.k, ry * self.k, angle + self.angle)

    def box(self, x, y, hw, hh, r=0.0, angle=0.0):
        px, py = self.pt(x, y)
        return Box(px, py, hw * self.k, hh * self.k, r * self.k, angle + self.angle)

    def capsule(self, ax, ay, bx, by, r):
        pa, pb = self.pt(ax, ay), self.pt(bx, by)
        return Capsule(pa[0], pa[1], pb[0], pb[1], r * self.k)

    def poly(self, points):
        return Polygon([self.pt(x, y) for x, y in points])


# ---------------------------------------------------------------- paints

class Paint:
    """A colour with an optional top-left light and a darker rim.

    light: how much lighter the top-left corner of the shape's box is than
    the bottom-right; rim: how much darker the outermost `rim_px` pixels are."""

    def __init__(self, colour, light=0.0, rim=0.0, rim_px=2.0, alpha=1.0):
        self.colour = colour
        self.light, self.rim, self.rim_px, self.alpha = light, rim, rim_px, alpha


def solid(hex_text, alpha=1.0):
    return Paint(rgb(hex_text), alpha=alpha)


def shaded(hex_text, light=0.35, rim=0.35, rim_px=2.0, alpha=1.0):
    return Paint(rgb(hex_text), light, rim, rim_px, alpha)


# ---------------------------------------------------------------- canvas

class Canvas:
    """Premultiplied float RGBA pixels."""

    def __init__(self, width, height):
        self.w, self.h = width, height
        n = width * height
        self.r, self.g, self.b, self.a = [0.0] * n, [0.0] * n, [0.0] * n, [0.0] * n
        self.hotspot = None

    def fill(self, shape, paint):
        x0, y0, x1, y1 = shape.bounds()
        ix0, iy0 = max(0, int(math.floor(x0 - 1))), max(0, int(math.floor(y0 - 1)))
        ix1, iy1 = min(self.w, int(math.ceil(x1 + 1))), min(self.h, int(math.ceil(y1 + 1)))
        if ix0 >= ix1 or iy0 >= iy1:
            return
        cx, cy = (x0 + x1) * 0.5, (y0 + y1) * 0.5
        hx, hy = max(0.5, (x1 - x0) * 0.5), max(0.5, (y1 - y0) * 0.5)
        cr, cg, cb = paint.colour
        light, rim, rim_px, alpha = paint.light, paint.rim, paint.rim_px, paint.alpha
        sdf = shape.sdf
        R, G, B, A = self.r, self.g, self.b, self.a
        w = self.w
        for y in range(iy0, iy1):
            py = y + 0.5
            v = (py - cy) / hy
            row = y * w
            for x in range(ix0, ix1):
                px = x + 0.5
                d = sdf(px, py)
                cov = 0.5 - d
                if cov <= 0.0:
                    continue
                if cov > 1.0:
                    cov = 1.0
                k = 1.0
                if light:
                    k += light * 0.5 * (-(px - cx) / hx - v)
                if rim and -d < rim_px:
                    k *= 1.0 - rim * (1.0 - max(0.0, -d) / rim_px)
                a = cov * alpha
                i = row + x
                keep = 1.0 - a
                R[i] = R[i] * keep + min(1.0, cr * k) * a
                G[i] = G[i] * keep + min(1.0, cg * k) * a
                B[i] = B[i] * keep + min(1.0, cb * k) * a
                A[i] = A[i] * keep + a

    def draw(self, items):
        for shape, paint in items:
            self.fill(shape, paint)

    def halo(self, radius=1, strength=0.45, colour=(0.05, 0.05, 0.04)):
        """A soft dark outline under what is drawn, so sprites read on any ground."""
        w, h = self.w, self.h
        A = self.a
        grown = [0.0] * (w * h)
        for y in range(h):
            for x in range(w):
                best = 0.0
                for dy in range(-radius, radius + 1):
                    yy = y + dy
                    if yy < 0 or yy >= h:
                        continue
                    row = yy * w
                    for dx in range(-radius, radius + 1):
                        xx = x + dx
                        if 0 <= xx < w and A[row + xx] > best:
                            best = A[row + xx]
                grown[y * w + x] = best
        cr, cg, cb = colour
        for i in range(w * h):
            s = grown[i] * strength
            keep = 1.0 - A[i]
            # The shadow goes under: what is drawn keeps its colour.
            self.r[i] += cr * s * keep
            self.g[i] += cg * s * keep
            self.b[i] += cb * s * keep
            self.a[i] += s * keep

    def blit(self, other, ox, oy):
        """Copies another canvas in at (ox, oy), replacing what is there."""
        for y in range(other.h):
            src = y * other.w
            dst = (oy + y) * self.w + ox
            self.r[dst:dst + other.w] = other.r[src:src + other.w]
            self.g[dst:dst + other.w] = other.g[src:src + other.w]
            self.b[dst:dst + other.w] = other.b[src:src + other.w]
            self.a[dst:dst + other.w] = other.a[src:src + other.w]

    def multiply_alpha(self, k):
        for i in range(self.w * self.h):
            self.r[i] *= k
            self.g[i] *= k
            self.b[i] *= k
            self.a[i] *= k

    def rgba_bytes(self):
        """Straight 8-bit RGBA; fully transparent pixels are black."""
        out = bytearray(self.w * self.h * 4)
        for i in range(self.w * self.h):
            a = self.a[i]
            if a <= 0.0005:
                continue
            o = i * 4
            out[o] = min(255, int(self.r[i] / a * 255.0 + 0.5))
            out[o + 1] = min(255, int(self.g[i] / a * 255.0 + 0.5))
            out[o + 2] = min(255, int(self.b[i] / a * 255.0 + 0.5))
            out[o + 3] = min(255, int(a * 255.0 + 0.5))
        return bytes(out)
