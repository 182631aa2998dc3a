#!/usr/bin/env python3
"""Writes the seed corpus of the units file's fuzz target: the data set's own
units files and a few files at the edges of what the reader takes, each
followed by a line "#--" and the description of the pictures the units leave
("game/dissolvings.xml": the data set's own, or one at the edges beside the
units at the edges)."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
FOLDER = os.path.join(HERE, "corpus", "units")

SEEDS = {
    "edges.xml": (
        '<u><units>'
        '<a internal_id="0" kind="0" speed="nan" health="-5" money="4000000000" shoot_period="0" path_deviation="1e30"'
        ' self_radius="inf" health_delta="x" track_name="track" track_delta="-1" wreck_name="wreck"/>'
        '<b internal_id="1" kind="3" speed="1e9" health="0"><base rect="0,0,99999,1"/></b>'
        '<c internal_id="2" kind="1" speed="-20" health="1e38" without_damage="1" freeze_color="zz"/>'
        '<d internal_id="-3" kind="1"/><e internal_id="8" kind="0"/><f internal_id="4" kind="9"/>'
        '<g internal_id="5" kind="1" speed="30"><troop_carrier count="2147483647" contain_id="g" delta_time="0"/></g>'
        '<h internal_id="6" kind="2" speed="40"/>'
        '<i internal_id="7" kind="0" speed="10"><troop_carrier count="-4" contain_id="a"/></i>'
        '</units></u>'
    ),
    "carriers.xml": (
        '<u><units><truck internal_id="5" kind="1" speed="20" health="30">'
        '<troop_carrier count="3" contain_id="man" delta_time="0.1"/></truck>'
        '<man internal_id="0" kind="0" speed="50" health="10"><troop_carrier count="1" contain_id="nobody"/></man>'
        '</units></u>'
    ),
    "pressures.xml": (
        '<u><units>'
        '<a internal_id="1" kind="3" speed="90" pressure="0"/><b internal_id="2" kind="1" speed="30" pressure="-2"/>'
        '<c internal_id="3" kind="1" speed="20" pressure="nan"/><d internal_id="4" kind="1" speed="60" pressure="inf"/>'
        '<e internal_id="5" kind="1" speed="45" pressure="3e38"/><f internal_id="0" kind="0" speed="40"/>'
        '</units></u>'
    ),
    "no_units.xml": "<u><nothing/></u>",
    "broken.xml": "<u><units><a internal_id=\"0\"",
}

# The pictures left by the units at the edges: a pool far larger than any
# mission fills, times that never end, end at once or are no number, an
# unreadable rectangle, and names the units ask for that are missing.
EDGE_PICTURES = (
    '<d max_count="4294967295">'
    '<track texture="none.png" rect="0,0,1e30,-1e30" hotspot="2147483647,-2147483648" timeout="0"/>'
    '<wreck rect="x" timeout="-1"/><crater rect="0,0,4,4" timeout="nan"/><smoke timeout="inf"/>'
    '</d>'
)

# A units file whose body picture is taller than any int: its size summed
# into the unit's radius overflowed. No pictures follow.
FOUND = {
    "tall_picture.xml": (
        '<u><units><a internal_id="0" kind="0" speed="10" health="5" money="3" wreck_name="wreck">'
        '<base texture="none.png" rect="126,0,44,777777777712" hotspot="0,0" frames="2" fps="4"/>'
        '</a></units></u>'
    ),
}

MARK = "\n#--\n"


def data(*path):
    with open(os.path.join(ROOT, "data", *path), encoding="utf-8") as f:
        return f.read()


def main():
    os.makedirs(FOLDER, exist_ok=True)
    pictures = data("game", "dissolvings.xml")
    seeds = {"world_%d.xml" % world: data("game", "units", "world_%d.xml" % world) + MARK + pictures for world in (0, 1)}
    for name, text in SEEDS.items():
        seeds[name] = text + MARK + (EDGE_PICTURES if name == "edges.xml" else pictures)
    seeds.update(FOUND)
    for name, text in seeds.items():
        with open(os.path.join(FOLDER, name), "w", encoding="utf-8") as out:
            out.write(text)


if __name__ == "__main__":
    main()
