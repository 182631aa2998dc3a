"""Level backgrounds painted as palette images, and the build masks.

A background is a field of materials (grass, road, ruts, water ...) each with
a ramp of sixteen shades; every pixel picks a material and a shade from noise
and from its distance to the roads, trails and river, and the shade is
ordered-dithered onto the ramp. Palette images of this kind stay small.
"""
import math

from noise import ValueNoise, grain_table, hash2, smoothstep

SHADES = 16
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
BAYER = [[(v + 0.5) / 16.0 for v in row] for row in BAYER]


def ramp(colour, cool=(0.0, 0.02, 0.06)):
    """Sixteen shades of a material, dark to light; the shadows lean cool."""
    out = []
    for q in range(SHADES):
        t = q / (SHADES - 1.0)
        k = 0.56 + 0.78 * t
        shade = []
        for channel, shift in zip(colour, cool):
            v = channel * k + shift * (1.0 - t) * 0.5
            v = v + (1.0 - v) * 0.12 * t * t
            shade.append(max(0, min(255, int(v * 255.0 + 0.5))))
        out.append(tuple(shade))
    return out


def palette(materials):
    out = []
    for colour in materials:
        out.extend(ramp(colour))
    return out


class DistanceField:
    """Distance to the nearest of some polylines, kept only near them."""

    def __init__(self, width, height, reach):
        self.w, self.h, self.reach = width, height, reach
        self.d = [1e9] * (width * height)

    def add(self, line, segment=14.0):
        from spline import resample
        points = resample(line, segment)
        reach = self.reach
        w, h, field = self.w, self.h, self.d
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            dx, dy = bx - ax, by - ay
            l2 = dx * dx + dy * dy or 1e-9
            x0 = max(0, int(min(ax, bx) - reach))
            x1 = min(w, int(max(ax, bx) + reach) + 2)
            y0 = max(0, int(min(ay, by) - reach))
            y1 = min(h, int(max(ay, by) + reach) + 2)
            for y in range(y0, y1):
                py = y + 0.5 - ay
                row = y * w
                for x in range(x0, x1):
                    px = x + 0.5 - ax
                    t = (px * dx + py * dy) / l2
                    if t < 0.0:
                        t = 0.0
                    elif t > 1.0:
                        t = 1.0
                    ex, ey = px - dx * t, py - dy * t
                    d2 = ex * ex + ey * ey
                    i = row + x
                    if d2 < field[i] * field[i]:
                        field[i] = math.sqrt(d2)


class Scene:
    """What a world's ground shows, in level pixels (frame + offset)."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.roads = []        # polylines of main paths
        self.trails = []       # polylines of satellite paths
        self.river = None      # polyline
        self.river_half = 26.0
        self.craters = []      # (x, y, r)
        self.pads = []         # (x, y, half size)
        self.shade_spots = []  # (x, y, r): darker ground under trees
        self.bridge_span = []  # (x0, x1, y0, y1): water painted shallow under the bridge


class Summer:
    """Materials and rules of a green world."""
    materials = [
        (0.38, 0.55, 0.24),  # 0 grass
        (0.58, 0.61, 0.32),  # 1 dry meadow
        (0.29, 0.43, 0.18),  # 2 dark grass
        (0.60, 0.47, 0.31),  # 3 dirt road
        (0.42, 0.32, 0.21),  # 4 ruts
        (0.56, 0.54, 0.34),  # 5 trail
        (0.76, 0.68, 0.49),  # 6 sand bank
        (0.24, 0.43, 0.55),  # 7 water
        (0.36, 0.28, 0.19),  # 8 crater earth
        (0.60, 0.60, 0.57),  # 9 concrete
        (0.92, 0.90, 0.80),  # 10 white flowers
        (0.88, 0.75, 0.25),  # 11 yellow flowers
        (0.48, 0.48, 0.27),  # 12 road shoulder
        (0.35, 0.50, 0.30),  # 13 wet bank grass
        (0.66, 0.56, 0.38),  # 14 sacking
    ]
    grass, meadow, dark, road, rut, trail, sand, water, crater, concrete = range(10)
    flower_a, flower_b, shoulder, wet, sacking = 10, 11, 12, 13, 14
    frozen = False


class Winter:
    """Materials and rules of a snow world."""
    materials = [
        (0.86, 0.89, 0.93),  # 0 snow
        (0.78, 0.83, 0.90),  # 1 drifts
        (0.70, 0.76, 0.84),  # 2 blue shade under trees
        (0.55, 0.51, 0.46),  # 3 slush road
        (0.37, 0.34, 0.31),  # 4 ruts
        (0.80, 0.79, 0.77),  # 5 trodden trail
        (0.78, 0.80, 0.82),  # 6 bank snow
        (0.62, 0.80, 0.88),  # 7 ice
        (0.43, 0.38, 0.34),  # 8 crater earth
        (0.62, 0.64, 0.66),  # 9 concrete
        (0.44, 0.56, 0.64),  # 10 ice cracks
        (0.50, 0.52, 0.55),  # 11 stones
        (0.68, 0.66, 0.62),  # 12 road shoulder
        (0.74, 0.82, 0.87),  # 13 frosted bank
        (0.60, 0.55, 0.47),  # 14 sacking
    ]
    grass, meadow, dark, road, rut, trail, sand, water, crater, concrete = range(10)
    flower_a, flower_b, shoulder, wet, sacking = 10, 11, 12, 13, 14
    frozen = True


def paint(scene, style, seed):
    """Returns (palette, indices) of the painted background."""
    w, h = scene.width, scene.height
    roads = DistanceField(w, h, 30)
    for line in scene.roads:
        roads.add(line)
    trails = DistanceField(w, h, 16)
    for line in scene.trails:
        trails.add(line)
    river = DistanceField(w, h, scene.river_half + 18)
    if scene.river:
        river.add(scene.river)

    large = ValueNoise(w, h, 170, seed + 1)
    middle = ValueNoise(w, h, 56, seed + 2)
    small = ValueNoise(w, h, 17, seed + 3)
    patches = ValueNoise(w, h, 120, seed + 4)
    edge = ValueNoise(w, h, 14, seed + 5)
    # A light grain: it lifts the flat areas, and more of it only costs bytes.
    grain = [v * 0.5 for v in grain_table(128, seed + 6)]

    craters = [(x, y, r, r * r) for x, y, r in scene.craters]
    spots = [(x, y, r * r) for x, y, r in scene.shade_spots]
    out = bytearray(w * h)
    s = style
    frozen = style.frozen
    half_river = scene.river_half
    for y in range(h):
        n_large, n_mid, n_small = large.row(y), middle.row(y), small.row(y)
        n_patch, n_edge = patches.row(y), edge.row(y)
        bayer = BAYER[y & 3]
        grain_row = (y & 127) * 128
        row = y * w
        near_spots = [sp for sp in spots if abs(sp[1] - y) * abs(sp[1] - y) < sp[2]]
        near_craters = [c for c in craters if abs(c[1] - y) < c[2]]
        for x in range(w):
            i = row + x
            g = grain[grain_row + (x & 127)]
            jag = (n_edge[x] - 0.5) * 2.5
            material, shade = ground(s, x, y, n_large[x], n_mid[x], n_small[x], n_patch[x], g, frozen)
            for sx, sy, r2 in near_spots:
                if (x - sx) * (x - sx) + (y - sy) * (y - sy) < r2 * (0.85 + 0.3 * n_edge[x]):
                    material, shade = s.dark, 0.42 + 0.25 * (n_mid[x] - 0.5) + 0.05 * g
                    break

            rd = river.d[i]
            if rd < half_river + 16:
                material, shade = banks(s, x, y, rd, half_river + jag * 0.8, jag, n_small[x], n_mid[x], g,
                                        frozen, material, shade)
            td = trails.d[i]
            if td < 12:
                material, shade = trail(s, td, 8.0 + jag * 0.6, n_small[x], g, material, shade)
            d = roads.d[i]
            if d < 30:
                material, shade = road(s, d, 21.0 + jag, n_mid[x], n_small[x], g, material, shade)
            for crater in near_craters:
                material, shade = crater_mark(s, x, y, crater, n_edge[x], g, material, shade)
            for pad in scene.pads:
                material, shade = pad_mark(s, x, y, pad, g, material, shade)

            q = int(shade * (SHADES - 1) + bayer[x & 3])
            if q < 0:
                q = 0
            elif q >= SHADES:
                q = SHADES - 1
            out[i] = material * SHADES + q
    return palette(style.materials), out


def banks(s, x, y, rd, rw, jag, ns, nm, g, frozen, material, shade):
    """The river by its distance rd from the mid-stream line: water, sand, wet grass."""
    if rd < rw:
        return water(s, x, y, rd / rw, ns, nm, g, frozen)
    if rd < rw + 6:
        return s.sand, 0.55 + 0.2 * (ns - 0.5) + 0.04 * g
    if rd < rw + 10 + jag:
        return s.wet, 0.45 + 0.2 * (ns - 0.5) + 0.05 * g
    return material, shade


def trail(s, td, tw, ns, g, material, shade):
    """A footpath of half width tw, darker at its edges."""
    if td < tw:
        return s.trail, 0.5 + 0.18 * (ns - 0.5) + 0.06 * g - 0.12 * smoothstep(tw - 3, tw, td)
    return material, shade


def road(s, d, hw, nm, ns, g, material, shade):
    """A road of half width hw: worn surface, two wheel ruts, a soft shoulder."""
    if d < hw:
        if abs(d - 8.5) < 2.3 + 0.6 * (ns - 0.5):
            return s.rut, 0.5 + 0.15 * (ns - 0.5) + 0.05 * g
        surface = 0.55 + 0.2 * (nm - 0.5) + 0.12 * (ns - 0.5) + 0.05 * g
        return s.road, surface - 0.16 * smoothstep(hw - 4.0, hw, d)
    if d < hw + 4.5:
        return s.shoulder, 0.5 + 0.2 * (ns - 0.5) + 0.05 * g
    return material, shade


def crater_mark(s, x, y, crater, n_edge, g, material, shade):
    """A shell hole: a dark pit inside a lighter rim of thrown-up earth."""
    cx, cy, r, r2 = crater
    dd = (x - cx) * (x - cx) + (y - cy) * (y - cy)
    if dd >= r2:
        return material, shade
    t = math.sqrt(dd) / r
    if t < 0.62:
        return s.crater, 0.22 + 0.45 * t + 0.05 * g
    if t < 0.92 or n_edge > 0.5:
        return s.crater, 0.72 - 0.5 * (t - 0.62) + 0.05 * g
    return material, shade


def pad_mark(s, x, y, pad, g, material, shade):
    """A dug-in tower emplacement: a ring of sandbags, each filled and lit
    from the north-west with dark seams between them, around a floor of
    trampled earth, and the ring's shadow on the ground to the south-east.
    Snow lies on most bags' tops in a frozen world."""
    px, py, half = pad
    dx, dy = x + 0.5 - px, y + 0.5 - py
    # A rounded square: round enough to read as dug, square enough to hold a platform.
    r = (abs(dx) ** 3 + abs(dy) ** 3) ** (1.0 / 3.0)
    inner, outer = half * 0.62, half * 0.96
    if r >= outer:
        # The shadow the wall throws to the south-east.
        sx, sy = dx - 3.0, dy - 4.0
        if (abs(sx) ** 3 + abs(sy) ** 3) ** (1.0 / 3.0) < outer:
            return material, shade - 0.16
        return material, shade
    if r < inner:
        # Trampled earth, darker under the wall, worn in soft patches, with pebbles.
        worn = math.sin(dx * 0.45 + 1.3) * math.sin(dy * 0.38 - 0.7)
        speck = hash2(int(x), int(y), 313)
        floor = 0.5 + 0.06 * g + 0.06 * worn - 0.18 * smoothstep(inner * 0.55, inner, r)
        if speck > 0.96:
            return s.crater, floor + 0.22
        return s.crater, floor
    # The wall: two courses of bags along the ring, offset like bricks.
    t = (r - inner) / (outer - inner)
    course = 0 if t < 0.5 else 1
    angle = math.atan2(dy, dx)
    bags = 14
    along = (angle / (2.0 * math.pi) * bags + 0.5 * course) % 1.0
    across = (t * 2.0) % 1.0
    seam = min(along, 1.0 - along) * 10.0
    rim = min(across, 1.0 - across) * 8.0
    if seam < 0.7 or rim < 0.6:
        return s.sacking, 0.16 + 0.04 * g
    # Each bag is a soft pillow lit from the north-west.
    bulge = math.sin(math.pi * along) * math.sin(math.pi * across)
    light = -(dx + dy) / (abs(dx) + abs(dy) + 1e-6)
    bag = hash2(int(angle * bags / math.pi), course, 97)
    tone = 0.36 + 0.3 * bulge + 0.1 * light * bulge + 0.08 * (bag - 0.5) + 0.04 * g
    if s.frozen and bulge > 0.5 and bag > 0.25:
        return s.grass, 0.5 + 0.25 * bulge + 0.03 * g
    return s.sacking, tone


def ground(s, x, y, nl, nm, ns, np_, g, frozen):
    """Open ground: grass (or snow) with patches, tufts and flowers."""
    if frozen:
        material = s.grass
        if smoothstep(0.58, 0.7, np_) > BAYER[(y + 2) & 3][(x + 1) & 3]:
            material = s.meadow
        # Wind-driven streaks run across the snow.
        streak = math.sin(x * 0.045 + y * 0.11 + nm * 7.0)
        shade = 0.62 + 0.18 * (nl - 0.5) + 0.12 * (nm - 0.5) + 0.05 * streak + 0.03 * g
        if hash2(x >> 2, y >> 1, 91) < 0.012:
            shade -= 0.12
        return material, shade
    material = s.grass
    # Patch borders are dithered over a band, so they fray rather than cut.
    pick = BAYER[(y + 2) & 3][(x + 1) & 3]
    if smoothstep(0.6, 0.7, np_) > pick:
        material = s.meadow
    elif smoothstep(0.36, 0.26, np_) > pick:
        material = s.dark
    shade = 0.52 + 0.22 * (nl - 0.5) + 0.14 * (nm - 0.5) + 0.1 * (ns - 0.5) + 0.05 * g
    tuft = hash2(x >> 1, y >> 1, 77)
    if tuft < 0.05:
        shade -= 0.16
    elif tuft > 0.975:
        shade += 0.12
    if material == s.meadow and hash2(x, y, 78) < 0.004:
        material, shade = (s.flower_a if hash2(x, y, 79) < 0.5 else s.flower_b), 0.7
    return material, shade


def water(s, x, y, depth, ns, nm, g, frozen):
    """Water (or ice) by relative distance to the banks: 0 mid-stream, 1 bank."""
    if frozen:
        if crack_gap(x, y) < 1.1 + 0.8 * ns:
            return s.flower_a, 0.5 + 0.2 * g
        return s.water, 0.42 + 0.38 * depth + 0.1 * (ns - 0.5) + 0.04 * g
    ripple = math.sin(y * 0.21 + x * 0.05 + nm * 9.0)
    shade = 0.3 + 0.32 * depth + 0.06 * ripple + 0.05 * g
    if ripple > 0.93 and hash2(x >> 1, y, 55) < 0.4:
        shade += 0.3
    return s.water, shade


def crack_gap(x, y, cell=38.0):
    """How far a point lies from the border between two cells of a jittered
    grid: small along the borders, which draw the cracks of the ice."""
    gx, gy = int(x // cell), int(y // cell)
    first = second = 1e9
    for j in range(gy - 1, gy + 2):
        for i in range(gx - 1, gx + 2):
            fx = (i + 0.15 + 0.7 * hash2(i, j, 301)) * cell
            fy = (j + 0.15 + 0.7 * hash2(i, j, 302)) * cell
            d = math.hypot(x - fx, y - fy)
            if d < first:
                first, second = d, first
            elif d < second:
                second = d
    return second - first


# ---------------------------------------------------------------- mask

def build_mask(columns, rows, cell, origin, obstacles, forced_zero):
    """One byte per cell, row by row: 2 where a big platform fits, 1 where only
    a small one does, 0 elsewhere.

    obstacles: functions giving the clearance (distance to the obstacle's edge)
    of a point. Platforms are about 23 (small) and 29 (big) pixels across from
    the centre; a few pixels over a road's soft shoulder do not show, so a cell
    takes a big platform from 24 pixels of clearance and a small one from 17.
    forced_zero: cells (column, row) kept free.
    """
    out = bytearray()
    for r in range(rows):
        for c in range(columns):
            cx = origin[0] + c * cell + cell * 0.5
            cy = origin[1] + r * cell + cell * 0.5
            clearance = min(f(cx, cy) for f in obstacles)
            if (c, r) in forced_zero or clearance < 17.0:
                out.append(0)
            elif clearance < 24.0:
                out.append(1)
            else:
                out.append(2)
    return bytes(out)
