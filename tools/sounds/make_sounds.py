#!/usr/bin/env python3
"""Synthesises the game's sound effects as WAV files, and the seed files of
the WAV reader's fuzz target.

    make_sounds.py [--out data/sounds] [--seeds tests/fuzz/corpus/wave]

Output is deterministic: rerunning the script reproduces the same bytes.
Only the standard library is used.
"""

import argparse
import math
import os
import struct
import wave

RATE = 22050


class Lcg:
    """A small fixed generator so noise is the same on every run."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 214013 + 2531011) & 0xFFFFFFFF
        return ((self.state >> 16) & 0x7FFF) / 16383.5 - 1.0


def click():
    """A short dry click: a noise tick over a fast-decaying 2.4 kHz blip."""
    noise = Lcg(7)
    frames = int(RATE * 0.035)
    out = []
    for i in range(frames):
        t = i / RATE
        tick = noise.next() * math.exp(-t * 900.0) * 0.5
        blip = math.sin(2 * math.pi * 2400.0 * t) * math.exp(-t * 160.0) * 0.6
        out.append(tick + blip)
    return out


SOUNDS = {
    "click.wav": click,
}


def write_wav(path, samples):
    data = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples)
    tmp = path + ".tmp"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)
    os.replace(tmp, path)


def chunk(tag, body):
    pad = b"\0" if len(body) % 2 else b""
    return tag + struct.pack("<I", len(body)) + body + pad


def fmt_body(channels, rate, bits, tag=1):
    align = channels * bits // 8
    return struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits)


def riff(*chunks):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def seeds():
    pcm_guid = bytes([1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71])
    extensible = fmt_body(2, 8000, 16, 0xFFFE) + struct.pack("<HHI", 22, 16, 3) + pcm_guid
    return {
        "mono8.wav": riff(chunk(b"fmt ", fmt_body(1, 8000, 8)), chunk(b"data", bytes(range(0, 256, 16)))),
        "stereo16_list.wav": riff(chunk(b"fmt ", fmt_body(2, 11025, 16)),
                                  chunk(b"LIST", b"INFOISFT\x05\0\0\0tool\0"),
                                  chunk(b"data", struct.pack("<8h", 0, 1000, -1000, 2000, 3, -3, 7, 9))),
        "extensible.wav": riff(chunk(b"fmt ", extensible), chunk(b"data", b"\1\0\2\0\3\0\4\0")),
        "truncated.wav": riff(chunk(b"fmt ", fmt_body(1, 8000, 16)), chunk(b"data", b"\0" * 16))[:-6],
        "float32.wav": riff(chunk(b"fmt ", fmt_body(1, 8000, 32, 3)), chunk(b"data", b"\0" * 8)),
        "pcm24.wav": riff(chunk(b"fmt ", fmt_body(1, 8000, 24)), chunk(b"data", b"\0" * 9)),
        "junk_first.wav": riff(chunk(b"JUNK", b"abc"), chunk(b"fmt ", fmt_body(1, 8000, 8)),
                               chunk(b"fact", struct.pack("<I", 4)), chunk(b"data", b"\x80\x90\xa0\xb0")),
    }


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "data", "sounds"))
    parser.add_argument("--seeds", default=os.path.join(root, "tests", "fuzz", "corpus", "wave"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, make in SOUNDS.items():
        write_wav(os.path.join(args.out, name), make())
    os.makedirs(args.seeds, exist_ok=True)
    for name, data in seeds().items():
        with open(os.path.join(args.seeds, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
