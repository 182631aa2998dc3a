"""An RGBA canvas filled box by box, and the coverage of a rounded box."""
import math


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = bytearray(width * height * 4)

    def put(self, x, y, rgba):
        at = (y * self.width + x) * 4
        self.pixels[at:at + 4] = bytes(max(0, min(255, int(c))) for c in rgba)

    def fill(self, box, colour_at):
        left, top, width, height = box
        for y in range(top, top + height):
            for x in range(left, left + width):
                self.put(x, y, colour_at(x - left, y - top, width, height))


def rounded(x, y, w, h, r):
    """How much of the pixel lies inside a w x h box with corners of radius r."""
    cx = min(max(x, r), w - 1 - r)
    cy = min(max(y, r), h - 1 - r)
    d = math.hypot(x - cx, y - cy)
    return max(0.0, min(1.0, r + 0.5 - d))
