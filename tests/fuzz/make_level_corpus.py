#!/usr/bin/env python3
"""Writes the seed corpus of the level loader's fuzz target: a 16-bit mask
length, the mask bytes, then the level text."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def seed(mask, level):
    return struct.pack("<H", len(mask)) + mask + level.encode()


ROAD = '<path id="1"><p point="-50,100"/><p point="300,100"/><p point="600,200"/><p point="1100,200"/></path>'
FULL = (
    '<level sound="sounds/level.wav">'
    '<m money_start="100" lives="20" money_finish="5,3,2,1,0"><background mask="level.mask" box_exploding_pos="500,400">'
    '<background rect="0,0,1280,960"/><particles><p name="smoke" id="a"/></particles>'
    '<objectslist><o rect="0,0,8,8" frames="4"/></objectslist><objects><o id="3" position="5,5"/></objects>'
    '<base><ruins rect="0,0,16,16"/><box rect="16,0,16,16"/></base>'
    '<pathes>' + ROAD + '</pathes>'
    '<satellite_pathes><path id="2" satellite_of="1"><p point="0,120"/><p point="300,120"/><p point="600,220"/></path></satellite_pathes>'
    '<bridges><b rect="0,0,32,32" enter_pos="250,100" exit_pos="350,110"/></bridges>'
    '<crossroads><c position="300,100" radius="40"/></crossroads>'
    '<extra_tower_places><p position="400,150"/></extra_tower_places>'
    '</background><mission_icon rect="0,0,8,8" need_show_index="1"/>'
    '<waves><w><enemies><e enemy_id="tank" path_id="1" count="3" delta_time="0.5" boss="1" color="80FF0000"/>'
    '<e enemy_id="trooper" path_id="1" count="2" start_time="1" factor_health="2" order="4"/></enemies></w>'
    '<w><enemies><e enemy_id="plane" path_id="7" count="1"/><e enemy_id="ghost" count="5"/></enemies></w></waves></m>'
    '<m lives="5"/></level>'
)

SEEDS = {
    "full.bin": seed(bytes(range(192)), FULL),
    "short_mask.bin": seed(b"\x01" * 191, FULL),
    "no_background.bin": seed(b"", '<level><m lives="3" money_finish="9"/></level>'),
    "two_points.bin": seed(b"", '<level><m><background><pathes><path id="4"><p point="0,0"/><p point="9,9"/></path></pathes>'
                                '<satellite_pathes><s id="5" satellite_of="4"><p point="1,1"/></s></satellite_pathes></background></m></level>'),
    "huge_grid.bin": seed(b"", '<level><m><background><background rect="0,0,90000000,90000000"/></background></m></level>'),
    "broken.bin": seed(b"\x00\x01", '<level><m><background'),
    "odd_waves.bin": seed(b"", '<level><m><background><pathes>' + ROAD + '</pathes></background><waves>'
                               '<w><enemies><e enemy_id="trooper" path_id="1" count="-4"/><e enemy_id="odd" count="2147483647"/>'
                               '<e enemy_id="bike" path_id="1" count="3" start_time="nan" delta_time="-1"/>'
                               '<e enemy_id="tank" count="2" start_time="1e39" color="zz"/></enemies></w><w/><w><enemies/></w>'
                               '</waves></m></level>'),
}

folder = os.path.join(HERE, "corpus", "level")
os.makedirs(folder, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
