#!/usr/bin/env python3
"""Draws the tutorial's hand pointer.

    make_pointer.py

data/help/pointer.png (256 x 64, with alpha): four frames of 64 x 64 of a
gloved hand whose index finger points up and to the left. Frame 0 is the
open hand hovering; frames 1 to 3 press down: the hand sinks and shrinks a
little and a ring spreads round the fingertip. The fingertip sits at (14, 8)
of every frame, which the description takes as the hotspot, so the hand
presses exactly where it is drawn.

Played forward once the hand presses (grabs); backwards once it lets go.
Every pixel comes from coverage functions at pixel centres, so rerunning
gives the same file.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tools", "levels"))
from pngio import write_png  # noqa: E402
from raster import Canvas, Ring, Tf, Union, shaded, solid  # noqa: E402

FRAME = 64
FRAMES = 4
TIP = (14.0, 8.0)
OUTLINE = "#2a2418"
GLOVE = "#fbf6e8"


def hand_shapes(tf, grow):
    """The hand in design units: the fingertip at (0, 0), the hand below and to the right."""
    finger = tf.capsule(0, 0, 8, 20, 4.6 + grow)
    palm = tf.box(18, 34, 12 + grow, 12 + grow, 6)
    knuckles = [tf.capsule(14 + 7 * i, 24, 16 + 7 * i, 30, 4.2 + grow) for i in range(3)]
    thumb = tf.capsule(6, 34, 12, 28, 4.0 + grow)
    cuff = tf.box(24, 50, 10 + grow, 5 + grow, 2, angle=-0.45)
    return Union(finger, palm, thumb, *knuckles), cuff


def frame(canvas, index):
    left = index * FRAME
    press = index / (FRAMES - 1)
    if index > 0:
        radius = 5.0 + 7.0 * press
        canvas.fill(Ring(left + TIP[0], TIP[1], radius, 2.2), solid("#ffd040", alpha=0.9 - 0.3 * press))
    # The hand sinks towards the tip as it presses, so the tip stays put.
    tf = Tf(left + TIP[0], TIP[1], 1.0 - 0.08 * press, -0.35)
    outline_hand, outline_cuff = hand_shapes(tf, 1.8)
    canvas.fill(outline_hand, solid(OUTLINE))
    canvas.fill(outline_cuff, solid(OUTLINE))
    hand, cuff = hand_shapes(tf, 0.0)
    canvas.fill(hand, shaded(GLOVE, 0.25, 0.25))
    canvas.fill(cuff, shaded("#c83a2a", 0.3, 0.3))


def main():
    canvas = Canvas(FRAME * FRAMES, FRAME)
    for index in range(FRAMES):
        frame(canvas, index)
    target = os.path.join(ROOT, "data", "help", "pointer.png")
    write_png(target, canvas.w, canvas.h, canvas.rgba_bytes())
    print("wrote", os.path.relpath(target, ROOT))


if __name__ == "__main__":
    main()
