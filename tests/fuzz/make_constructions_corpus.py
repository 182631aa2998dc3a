#!/usr/bin/env python3
"""Writes the seed corpus of the construction descriptions' fuzz target:
descriptions of a hedgehog and of barbed wire, and a few at the edges of what
their readers take."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
FOLDER = os.path.join(HERE, "corpus", "constructions")

SEEDS = {
    "hedgehog.xml": '<c hp="500" resistance="1,1.5,2" living_distance="50,60,70" living_time="7,8,9" self_radius="14">'
                    '<sprite rect="0,0,28,28" hotspot="14,14"/></c>',
    "wire.xml": '<c damage_sec="10,12,14" slow_coof="0.5,0.4,0.3" slow_time="2,2,3" damage="0.2,0.25,0.3"'
                ' dust_name="dust" deployment_sound="drop" destruction_sound="snap"><sprite rect="0,0,40,20" hotspot="20,10"/></c>',
    "edges.xml": '<c hp="nan" resistance="0,-1,1e39" living_distance="0.5,-3,5e9" living_time="-7,0,1e-30"'
                 ' self_radius="-4" damage="inf"><sprite rect="0,0,0,0"/></c>',
    "no_sprite.xml": '<c hp="1" resistance="1"/>',
    "broken.xml": '<c hp="5"',
    # Found by fuzzing: a picture taller than any int, whose size summed into
    # the hedgehog's radius overflowed.
    "tall_picture.xml": '<c hp="remove.(EE) XML error: not well-formed (invalid token) line 1 srpitechar 35.5,2"'
                        ' living_dist="14"><sprite rect="02,0,8,33333333333333333333329" hotspot="14,+14"/></c>',
}


def main():
    os.makedirs(FOLDER, exist_ok=True)
    for name, text in SEEDS.items():
        with open(os.path.join(FOLDER, name), "w", encoding="utf-8") as out:
            out.write(text)


if __name__ == "__main__":
    main()
