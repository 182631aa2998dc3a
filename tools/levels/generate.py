#!/usr/bin/env python3
"""Writes the game's worlds, levels, units, towers, bullets and perks with all
their pictures into a data folder (data/ of the repository by default).

    generate.py [--out FOLDER]   write the files (FOLDER holds game/, common/)
    generate.py --check          write into a temporary folder and compare
                                 every file with data/; exit 1 on a difference

The same run always writes the same bytes. Rerunning overwrites hand edits of
the files it writes; see README.md beside this file.
"""
import argparse
import filecmp
import math
import os
import shutil
import sys
import tempfile

# Keep the source folders free of compiled caches.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "images"))

import art_misc  # noqa: E402
import battle_art  # noqa: E402
import art_engineers  # noqa: E402
import campaign  # noqa: E402
import art_towers  # noqa: E402
import art_interceptors  # noqa: E402
import art_units  # noqa: E402
import unit_parts_art  # noqa: E402
import geometry  # noqa: E402
import layout  # noqa: E402
from pngio import write_png_indexed  # noqa: E402
from sheet import Sheet  # noqa: E402
from xmlout import document  # noqa: E402

REPOSITORY_DATA = os.path.normpath(os.path.join(HERE, "..", "..", "data"))


class Output:
    """Collects the files of one run and writes them under a data folder."""

    def __init__(self, root):
        self.root = root
        self.written = []

    def path(self, name):
        path = os.path.join(self.root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.written.append(name)
        return path

    def text(self, name, root_element):
        with open(self.path(name), "w", encoding="utf-8", newline="\n") as out:
            out.write(document(root_element))

    def binary(self, name, data):
        with open(self.path(name), "wb") as out:
            out.write(data)

    def sheet(self, sheet):
        self.path(sheet.texture)
        sheet.save(self.root)


def build_sheets():
    sheets = {}
    for world, scheme in ((0, art_units.GREY_ARMY), (1, art_units.WHITE_ARMY)):
        units = Sheet("game/textures/units_world_%d.png" % world, 256)
        for name, frames in art_units.sprites(scheme).items():
            units.add(name, frames)
        for name, frames in unit_parts_art.parts().items():
            units.add(name, frames)
        sheets["units", world] = units

        props = Sheet("game/textures/props_world_%d.png" % world, 256)
        for name, frames in art_misc.props(world):
            props.add(name, frames)
        props.add("base_box", art_misc.base(world, False))
        props.add("base_ruins", art_misc.base(world, True))
        props.add("bridge", art_misc.bridge(world))
        sheets["props", world] = props

    towers = Sheet("game/textures/towers.png", 512)
    for name in art_towers.PLATFORMS:
        towers.add("platform_" + name, art_towers.platform_canvas(name))
    for name in art_towers.GUNS:
        towers.add("gun_" + name, art_towers.gun_canvas(name))
    towers.add("flag", art_towers.flag_frames())
    for name in art_towers.HEADS:
        towers.add("head_" + name, art_towers.head_canvas(name))
    for name, (_, _, _, load) in art_engineers.ENGINEERS.items():
        towers.add("platform_" + name, art_engineers.platform_canvas(name))
        towers.add("figure_" + name, art_engineers.figure_frames(load))
    for name in art_engineers.CONSTRUCTIONS:
        towers.add("construction_" + name, art_engineers.construction_canvas(name))
    sheets["towers"] = towers

    interceptors = Sheet("game/textures/interceptors.png", 128)
    for name, frames in art_interceptors.sprites().items():
        interceptors.add(name, frames)
    sheets["interceptors"] = interceptors

    bullets = Sheet("game/textures/bullets.png", 128)
    for kind in art_misc.BULLET_SPRITES:
        bullets.add(kind, art_misc.bullet(kind))
    sheets["bullets"] = bullets

    obstacles = Sheet("game/textures/obstacles.png", 64)
    for kind in ("wire", "hedgehog"):
        obstacles.add("obstacle_" + kind, art_misc.obstacle(kind))
    sheets["obstacles"] = obstacles

    grid = Sheet("game/textures/grid.png", 340)
    grid.add("cell", art_misc.cells())
    grid.add("point", art_misc.path_point())
    sheets["grid"] = grid

    icons = Sheet("game/textures/perk_icons.png", 200)
    for name in list(art_towers.PLATFORMS) + list(art_engineers.ENGINEERS):
        icons.add(name, art_misc.perk_icon(name))
    sheets["perks"] = icons

    ranks = Sheet("game/textures/ranks.png", 100)
    for size in (16, 24, 32):
        ranks.add("rank_%d" % size, art_misc.rank_frames(size))
    sheets["ranks"] = ranks

    missions = Sheet("game/textures/mission_icons.png", 340)
    for kind in ("leaf", "flake", "star"):
        missions.add(kind, art_misc.mission_icon(kind))
    sheets["missions"] = missions

    battle = Sheet("game/textures/battle.png", 256)
    for name, picture in {**battle_art.tracks(), **battle_art.wrecks(), **battle_art.health_bar(),
                          **battle_art.tower_bars()}.items():
        battle.add(name, picture)
    sheets["battle"] = battle

    for sheet in sheets.values():
        sheet.pack()
    return sheets


def check_first_mission(level):
    """World 0's first mission must be lost untouched and won by the rifle
    nests of campaign.FIRST_MISSION_NESTS, bought after one sale."""
    money, lives, _, _, waves = campaign.MISSIONS[0][0]
    enemies = sum(entry[1] for wave in waves for entry in wave)
    if enemies <= lives:
        raise ValueError("world 0, mission 0: %d enemies cannot take %d lives: it cannot be lost" % (enemies, lives))
    price = campaign.TREE[0][0]["price"][0]
    refund = math.ceil(price * campaign.COEFFICIENTS["sell_coefficient"])
    needed = price * (len(campaign.FIRST_MISSION_NESTS) + 1) - refund
    if money < needed:
        raise ValueError("world 0, mission 0: %d of money buys fewer than the test's nests (%d)" % (money, needed))
    mask = level.mask()
    for column, row in campaign.FIRST_MISSION_NESTS:
        if mask[row * (geometry.FRAME[0] // layout.CELL) + column] < layout.PLATFORM_SIZE[0]:
            raise ValueError("world 0: cell %d, %d takes no rifle nest" % (column, row))


def generate(root):
    out = Output(root)
    sheets = build_sheets()
    for sheet in sheets.values():
        out.sheet(sheet)

    out.text("game/complexity.xml", layout.complexity())
    out.text("game/mission_score_ranges.xml", layout.score_ranges())
    out.text("game/game_configs.xml", layout.game_configs())
    out.text("game/worlds.xml", layout.worlds(sheets))
    out.text("game/towers_hierarchy.xml", layout.towers_hierarchy())
    out.text("game/towers.xml", layout.towers(sheets))
    out.text("game/bullets.xml", layout.bullets(sheets))
    out.text("game/interceptors.xml", layout.interceptors(sheets))
    out.text("common/perks.xml", layout.perks(sheets))
    out.text("game/towers_world_0.xml", layout.dead_unit_obstacles(sheets["obstacles"]))
    ground = list(battle_art.tracks()) + list(battle_art.wrecks())
    out.text("game/dissolvings.xml", layout.dissolvings(sheets["battle"], ground))
    out.text("game/healthbar.xml", layout.healthbar(sheets["battle"]))

    for plan in geometry.WORLDS:
        level = layout.Level(plan, sheets)
        if plan.number == 0:
            check_first_mission(level)
        palette, pixels = level.paint()
        write_png_indexed(out.path(level.background_name), plan.background[0], plan.background[1],
                          palette, pixels)
        out.binary(level.mask_name, level.mask())
        out.text(level.file_name, level.document())
        out.text("game/units/world_%d.xml" % plan.number, layout.units(plan.number, sheets))
    return out.written


def check():
    """Regenerates into a temporary folder; every file must equal data/'s."""
    temporary = tempfile.mkdtemp(prefix="levels-check-")
    try:
        written = generate(temporary)
        different = [name for name in written
                     if not os.path.exists(os.path.join(REPOSITORY_DATA, name))
                     or not filecmp.cmp(os.path.join(temporary, name), os.path.join(REPOSITORY_DATA, name),
                                        shallow=False)]
        for name in different:
            print("differs from the generator's output: data/%s" % name)
        print("levels generator: %d files, %d different" % (len(written), len(different)))
        return 1 if different else 0
    finally:
        shutil.rmtree(temporary, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=REPOSITORY_DATA, help="the data folder to write into")
    parser.add_argument("--check", action="store_true", help="compare a fresh run with data/")
    args = parser.parse_args()
    if args.check:
        return check()
    written = generate(args.out)
    print("levels generator: %d files written under %s" % (len(written), args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
