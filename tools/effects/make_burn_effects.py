#!/usr/bin/env python3
"""Builds the base box's fire effects from their descriptions in this folder.

    make_burn_effects.py PFXMAKE [--check]

Writes data/particles/burn_box_*.pfx and, with fewer particles (every
layer's rate scaled by 0.4), data/particlesSimplified/burn_box_*.pfx. With
--check everything is built into a temporary folder and compared with the
committed files; the exit status is 1 when any differs.
"""
import filecmp
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
EFFECTS = ["burn_box_small", "burn_box_medium", "burn_box_big"]
SIMPLIFIED_FACTOR = 0.4


def run(command):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit("%s failed:\n%s%s" % (" ".join(command), result.stdout, result.stderr))


def thinned(description):
    for emitter in description.get("emitters", []):
        for layer in emitter.get("layers", []):
            rate = layer.get("lists", {}).get("L1")
            if rate is not None:
                layer["lists"]["L1"] = [[t, round(v * SIMPLIFIED_FACTOR, 3)] for t, v in rate]
    return description


def build(pfxmake, data, scratch):
    for folder in ("particles", "particlesSimplified"):
        os.makedirs(os.path.join(data, folder), exist_ok=True)
    for name in EFFECTS:
        source = os.path.join(HERE, name + ".json")
        run([pfxmake, source, os.path.join(data, "particles", name + ".pfx")])
        with open(source) as f:
            derived = thinned(json.load(f))
        path = os.path.join(scratch, name + ".json")
        with open(path, "w") as out:
            json.dump(derived, out)
        run([pfxmake, path, os.path.join(data, "particlesSimplified", name + ".pfx")])


def main():
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and sys.argv[2] != "--check"):
        sys.exit("usage: make_burn_effects.py PFXMAKE [--check]")
    pfxmake, check = os.path.abspath(sys.argv[1]), len(sys.argv) == 3
    with tempfile.TemporaryDirectory() as scratch:
        if not check:
            build(pfxmake, os.path.join(ROOT, "data"), scratch)
            return
        build(pfxmake, os.path.join(scratch, "data"), scratch)
        differing = []
        for folder in ("particles", "particlesSimplified"):
            for name in EFFECTS:
                fresh = os.path.join(scratch, "data", folder, name + ".pfx")
                committed = os.path.join(ROOT, "data", folder, name + ".pfx")
                if not os.path.exists(committed) or not filecmp.cmp(fresh, committed, shallow=False):
                    differing.append(os.path.relpath(committed, ROOT))
        for path in differing:
            print("differs from a fresh build: " + path)
        sys.exit(1 if differing else 0)


if __name__ == "__main__":
    main()
