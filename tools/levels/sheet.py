"""Packs sprites into one texture: strips of equal frames on shelves.

An animation steps its rectangle to the right one frame width at a time, so
the frames of one sprite must sit side by side in one row; each strip is
placed whole on a shelf, shelves stack downwards.
"""
import os
import sys

from raster import Canvas

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "images"))
from pngio import write_png_filtered  # noqa: E402


class Sheet:
    def __init__(self, texture, width, padding=2):
        self.texture = texture        # the name the data files use
        self.width = width
        self.padding = padding
        self.strips = []              # (name, frames)
        self.rects = {}
        self.canvas = None

    def add(self, name, frames):
        """Adds a strip of one or more equal canvases under a name."""
        if not isinstance(frames, list):
            frames = [frames]
        if name in self.rects or any(n == name for n, _ in self.strips):
            raise ValueError("sprite %s added twice" % name)
        self.strips.append((name, frames))
        return name

    def pack(self):
        x = y = shelf = 0
        placed = []
        for name, frames in self.strips:
            fw, fh = frames[0].w, frames[0].h
            width = fw * len(frames)
            if width > self.width:
                raise ValueError("strip %s is wider than the sheet" % name)
            if x + width > self.width:
                x, y, shelf = 0, y + shelf + self.padding, 0
            placed.append((name, frames, x, y))
            self.rects[name] = (x, y, fw, fh, len(frames))
            x += width + self.padding
            shelf = max(shelf, fh)
        height = y + shelf
        canvas = Canvas(self.width, height)
        for name, frames, px, py in placed:
            for i, frame in enumerate(frames):
                canvas.blit(frame, px + i * frame.w, py)
        self.canvas = canvas
        return canvas

    def save(self, root):
        canvas = self.canvas or self.pack()
        path = os.path.join(root, self.texture)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_png_filtered(path, canvas.w, canvas.h, canvas.rgba_bytes())

    def rect(self, name):
        """'x,y,w,h' of the first frame."""
        x, y, w, h, _ = self.rects[name]
        return "%d,%d,%d,%d" % (x, y, w, h)

    def frames(self, name):
        return self.rects[name][4]

    def hotspot(self, name):
        for strip_name, frames in self.strips:
            if strip_name == name:
                return frames[0].hotspot
        raise KeyError(name)

    def size(self, name):
        _, _, w, h, _ = self.rects[name]
        return w, h
