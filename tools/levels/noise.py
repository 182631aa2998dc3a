"""Deterministic randomness for the art: a seeded generator and value noise.

Nothing here reads the clock or Python's hash of strings, so every run paints
the same pixels.
"""
import math


def hash2(x, y, seed):
    """A 32-bit integer hash of a lattice point, spread over [0, 1)."""
    h = (x * 374761393 + y * 668265263 + seed * 2246822519) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return h / 4294967296.0


class Random:
    """A 64-bit linear congruential generator (Knuth's MMIX constants)."""

    def __init__(self, seed):
        self.state = (seed * 6364136223846793005 + 1442695040888963407) & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) & 0xFFFFFFFFFFFFFFFF
        return (self.state >> 11) / 9007199254740992.0

    def uniform(self, low, high):
        return low + (high - low) * self.next()

    def integer(self, low, high):
        """An integer in [low, high]."""
        return low + int(self.next() * (high - low + 1))


class ValueNoise:
    """Smoothed lattice noise of one octave in [0, 1], cell size in pixels.

    Rows are evaluated whole: row() returns the noise along one image row,
    which keeps the per-pixel work to one interpolation."""

    def __init__(self, width, height, cell, seed):
        self.cell = float(cell)
        self.seed = seed
        columns = int(width / cell) + 3
        self.columns = columns
        # Per-pixel lattice column and smoothed weight, shared by every row.
        self.index = []
        self.weight = []
        for x in range(width):
            fx = x / self.cell
            ix = int(math.floor(fx))
            t = fx - ix
            self.index.append(ix)
            self.weight.append(t * t * (3.0 - 2.0 * t))

    def row(self, y):
        fy = y / self.cell
        iy = int(math.floor(fy))
        t = fy - iy
        t = t * t * (3.0 - 2.0 * t)
        seed = self.seed
        lattice = []
        for ix in range(self.columns + 1):
            a = hash2(ix, iy, seed)
            b = hash2(ix, iy + 1, seed)
            lattice.append(a + (b - a) * t)
        out = []
        for ix, w in zip(self.index, self.weight):
            a = lattice[ix]
            out.append(a + (lattice[ix + 1] - a) * w)
        return out


def grain_table(size, seed):
    """A size x size tile of independent values in [-1, 1] for fine grain."""
    rng = Random(seed)
    return [rng.next() * 2.0 - 1.0 for _ in range(size * size)]


def smoothstep(edge0, edge1, x):
    if edge1 == edge0:
        return 0.0 if x < edge0 else 1.0
    t = (x - edge0) / (edge1 - edge0)
    if t <= 0.0:
        return 0.0
    if t >= 1.0:
        return 1.0
    return t * t * (3.0 - 2.0 * t)
