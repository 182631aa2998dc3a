#!/usr/bin/env python3
"""Builds the game's particle effects from the descriptions in this folder.

    make_effects.py PFXMAKE [--check]

Draws the particle images (tools/images/make_particles.py into images/),
then runs pfxmake for every entry of EFFECTS and BITMAPS, writing
data/particles/*.pfx and *.bmf and, with fewer particles,
data/particlesSimplified/*.pfx. With --check everything is built into a
temporary folder instead and compared with the committed files; the exit
status is 1 when any differs. Rerunning gives the same bytes.
"""
import filecmp
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# Description -> effect file under data/particles/.
EFFECTS = {
    "button_sparkle.json": "button_sparkle.pfx",
    "smoke.json": "smoke.pfx",
    "sparks.json": "sparks.pfx",
    "explosion_a.json": "explosion_a.pfx",
    "explosion_b.json": "explosion_b.pfx",
    "flame.json": "flame.pfx",
    "burn_box_small.json": "burn_box_small.pfx",
    "burn_box_medium.json": "burn_box_medium.pfx",
    "burn_box_big.json": "burn_box_big.pfx",
    "dust.json": "dust.pfx",
    "debris.json": "debris.pfx",
    "base_wave.json": "base_wave.pfx",
    "box_hit.json": "box_hit.pfx",
    "box_exploding.json": "box_exploding.pfx",
    "repair.json": "repair.pfx",
    "mainmenu_embers.json": "mainmenu_embers.pfx",
    "mainmenu_glints.json": "mainmenu_glints.pfx",
    "muzzle_small.json": "muzzle_small.pfx",
    "muzzle_big.json": "muzzle_big.pfx",
    "trail.json": "trail.pfx",
    "heart_burst.json": "heart_burst.pfx",
    "medal_glint.json": "medal_glint.pfx",
    "target_area.json": "target_area.pfx",
    # Engineers' constructions: landing, the scrape of a pushed hedgehog, a hedgehog breaking.
    "construction_dust.json": "construction_dust.pfx",
    "hedgehog_sparks.json": "hedgehog_sparks.pfx",
    "hedgehog_break.json": "hedgehog_break.pfx",
    # The selection screen: its opening shower, the next mission's pulse and twinkles.
    "mission_selector_expl.json": "mission_selector_expl.pfx",
    "next_mission_marker.json": "next_mission_marker.pfx",
    "next_mission_marker_sparcles.json": "next_mission_marker_sparcles.pfx",
}
# Bitmaps-file description -> bitmaps file under data/particles/.
BITMAPS = {"flame.bitmaps.json": "flame.bmf"}
# The simplified set: the same effects, their emission rates and bursts scaled by this factor.
SIMPLIFIED_FACTOR = 0.4


def run(command):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit("%s failed:\n%s%s" % (" ".join(command), result.stdout, result.stderr))


def with_absolute_images(node):
    """The description with its image paths made absolute, so that it can be built from elsewhere."""
    if isinstance(node, dict):
        return {k: (os.path.join(HERE, v) if k in ("image", "atlas") else with_absolute_images(v)) for k, v in node.items()}
    if isinstance(node, list):
        return [with_absolute_images(v) for v in node]
    return node


def thinned(node):
    """Fewer particles: every layer's rate (L1) and burst count scaled, a burst keeping at least one."""
    if isinstance(node, dict):
        out = {k: thinned(v) for k, v in node.items()}
        if "layers" in out:
            for layer in out["layers"]:
                if "burst_count" in layer:
                    layer["burst_count"] = max(1, round(layer["burst_count"] * SIMPLIFIED_FACTOR))
                rate = layer.get("lists", {}).get("L1")
                if rate is not None:
                    layer["lists"]["L1"] = [[t, round(v * SIMPLIFIED_FACTOR, 3)] for t, v in rate]
        return out
    if isinstance(node, list):
        return [thinned(v) for v in node]
    return node


def layers_of(node):
    for emitter in node.get("emitters", []):
        for layer in emitter.get("layers", []):
            yield layer
            yield from layers_of(layer)


def check_shapes(description, effect):
    """A layer without a shape of its effect draws its particles as plain squares."""
    ids = {shape.get("id") for shape in effect.get("shapes", [])}
    for layer in layers_of(effect):
        if layer.get("shape") not in ids:
            sys.exit("%s: layer '%s' names no shape of the effect" % (description, layer.get("name")))


def build(pfxmake, data, scratch):
    particles = os.path.join(data, "particles")
    simplified = os.path.join(data, "particlesSimplified")
    os.makedirs(particles, exist_ok=True)
    os.makedirs(simplified, exist_ok=True)
    for description, output in BITMAPS.items():
        run([pfxmake, "--bitmaps", os.path.join(HERE, description), os.path.join(particles, output)])
    for description, output in EFFECTS.items():
        with open(os.path.join(HERE, description)) as source:
            check_shapes(description, json.load(source))
        run([pfxmake, os.path.join(HERE, description), os.path.join(particles, output)])
        with open(os.path.join(HERE, description)) as source:
            derived = thinned(with_absolute_images(json.load(source)))
        path = os.path.join(scratch, description)
        with open(path, "w") as out:
            json.dump(derived, out)
        run([pfxmake, path, os.path.join(simplified, output)])


def main():
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and sys.argv[2] != "--check"):
        sys.exit("usage: make_effects.py PFXMAKE [--check]")
    pfxmake, check = os.path.abspath(sys.argv[1]), len(sys.argv) == 3
    images = os.path.join(ROOT, "tools", "images", "make_particles.py")
    with tempfile.TemporaryDirectory() as scratch:
        if not check:
            run([sys.executable, images])
            build(pfxmake, os.path.join(ROOT, "data"), scratch)
            return
        run([sys.executable, images, os.path.join(scratch, "images")])
        build(pfxmake, os.path.join(scratch, "data"), scratch)
        pairs = [(os.path.join(scratch, "images", n), os.path.join(HERE, "images", n)) for n in os.listdir(os.path.join(scratch, "images"))]
        for folder in ("particles", "particlesSimplified"):
            built = os.path.join(scratch, "data", folder)
            pairs += [(os.path.join(built, n), os.path.join(ROOT, "data", folder, n)) for n in os.listdir(built)]
        differing = [committed for fresh, committed in pairs
                     if not os.path.exists(committed) or not filecmp.cmp(fresh, committed, shallow=False)]
        for path in differing:
            print("differs from a fresh build: " + os.path.relpath(path, ROOT))
        sys.exit(1 if differing else 0)


if __name__ == "__main__":
    main()
