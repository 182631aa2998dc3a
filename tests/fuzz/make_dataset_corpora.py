#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets over the data set: each seed is
the texts of the files a target's input stands for, joined by lines "#--".
The data set's own files make the first seed; copies with every number made
absurd, with every file cut in half, and with empty files follow."""
import os
import re
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(os.path.dirname(os.path.dirname(HERE)), "data")
MARK = b"\n#--\n"

# The player's first profile as the game writes it: the list, the property
# file (scores, balances, the hero deck and collection), its backup and the
# event store.
PROFILE_LIST = ('<?xml version="1.0" encoding="utf-8"?>\n<Profiles NextID="2" CurrentUser="Player" NowPlaying="1" >\n'
                '<Profile Name="Player" ID="1" />\n</Profiles>\n')
PROFILE_VALUES = {
    "stars": ("Int", "12"), "coins": ("Int", "40"), "worlds_score_count": ("Int", "2"),
    "world_0_score": ("Int", "2100"), "world_1_score": ("Int", "300"),
    "world_0_mission_0_state": ("Int", "3"), "world_0_mission_1_state": ("Int", "1"),
    "world_0_mission_0_stars": ("Int", "3"), "world_0_mission_0_score": ("Int", "1500"),
    "hero_towers_count": ("Int", "3"),
    "hero_tower_0_slot": ("String", "3 40 0 1 0 0 "), "hero_tower_0_slot_id": ("Int", "1"),
    "hero_tower_1_slot": ("String", "0 5 0 0 2 0 "), "hero_tower_1_slot_id": ("Int", "2"),
    "hero_tower_2_slot": ("String", "-1 0 0 0 0 0 "), "hero_tower_2_slot_id": ("Int", "3"),
    "hero_towers_in_collection": ("Int", "2"),
    "hero_towers_in_collection_0_slot": ("String", "2 12 0 1 1 0 "),
    "hero_towers_in_collection_1_slot": ("String", "1 0 1 0 0 0 "),
    "hero_towers_additional": ("String", "1 0 0"),
    "tutorial_already_shown": ("Int", "5"), "tutorial_available": ("Int", "8191"),
}
EVENT_STORE = ('<?xml version="1.0" encoding="utf-8"?>\n<main>\n'
               '<event id="1" event_type="1" unique_name="first_blood" is_done="0"/>\n'
               '<event id="2" event_type="2" unique_name="stars_gift" stars="5"/>\n'
               '<event id="3" event_type="4" unique_name="shareWithFriends" finish_time="2000000000"/>\n</main>\n')


# The renderer's inputs: the constants with two light configurations, the
# video settings as the game writes them (UTF-16), and a small mask picture.
LIGHTS = (b'  <lightConfig count="2"/>\n'
          b'  <lights0 count="2" ambient="FF202020" light_0_type="3" light_0_direction="0,2,0" light_0_diffuse="FFFFFFFF"'
          b' light_1_type="1" light_1_position="10,20,30" light_1_range="5" light_1_falloff="1" light_1_attenuation0="1"/>\n'
          b'  <lights1 count="1" light_0_type="2" light_0_theta="0.5" light_0_phi="1" light_0_specular="80FF0000"/>\n')


def utf16(text):
    return b"\xff\xfe" + text.encode("utf-16-le")


def settings(width, height, fullscreen):
    return utf16('<?xml version="1.0" encoding="UTF-16"?><main><graphics fullscreen="%d" width="%s" height="%s"'
                 ' reserve_sprite_count="100" /></main>' % (fullscreen, width, height))


def png(width, height, rgba):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    rows = b"".join(b"\x00" + bytes(rgba) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def constants():
    return data("sys/constants.xml").replace(b"</constants>", LIGHTS + b"</constants>")


def profile_values():
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<props>"]
    for name, (kind, value) in sorted(PROFILE_VALUES.items()):
        lines.append('<p n="%s" v="%s" t="%s" />' % (name, value, kind))
    lines.append("</props>")
    return "\n".join(lines) + "\n"


def data(path):
    with open(os.path.join(DATA, path), "rb") as f:
        return f.read()


# Target -> the texts of its input's parts.
TARGETS = {
    "combat": lambda: [data("game/bullets.xml"), data("game/towers.xml"), data("game/units/world_0.xml"),
                       data("game/towers_hierarchy.xml"), data("game/towers_world_0.xml")],
    "game_tables": lambda: [data("game/complexity.xml"), data("game/towers_hierarchy.xml"), data("game/mission_score_ranges.xml")],
    "game_screen": lambda: [data("game/game.xml"), data("game/digits.xml"), data("game/in_game_menu.xml")],
    "game_sounds": lambda: [data("sounds/soundmanager.xml")],
    "player_files": lambda: [PROFILE_LIST.encode(), profile_values().encode(), profile_values().encode(), EVENT_STORE.encode()],
    "level_editor": lambda: [data("game/levels/world_0.xml"), data("game/levels/world_0.mask")],
    "main_menu": lambda: [data("mainmenu/mainmenu.xml"), data("mainmenu/achievements.xml")],
    "tutorial": lambda: [data("help/tutorial.xml"), data("common/reminder.xml"), data("bank/share_with_friends.xml")],
    "selection_screen": lambda: [data("missionselector/selectionmanager.xml"), data("game/worlds.xml"), data("game/levels/world_0.xml")],
    "shop_towers": lambda: [data("shop_extended/shop_extended_view.xml")],
    "engine_graphics": lambda: [constants(), settings(800, 600, 0), png(8, 4, (10, 20, 30, 128))],
}

# More of the renderer's: full screen with a 16-bit raw mask, and a window
# far larger than any display.
EXTRA = {
    "engine_graphics": {
        "fullscreen.txt": [constants(), settings(1024, 768, 1), b"RAW\x01\x02\x00\x18\x00" + b"\x1f\x00" * 48],
        "huge_window.txt": [constants(), settings(3, 2000000000, 1), png(1, 1, (0, 0, 0, 0))],
    },
}

NUMBER = re.compile(rb'(?<==")-?[0-9]+(\.[0-9]+)?(?=[",])')


CHANCE = re.compile(rb'((?:wire|antitank|explode|kill|crit)_chance)="[^"]*"')
CHANCE_UNITS = re.compile(rb'((?:wire|antitank|explode)_chance_unit_id)="[^"]*"')


def certain(part):
    """Every chance of the towers table made certain, for every kind of unit."""
    part = CHANCE.sub(rb'\1="1,1,1"', part)
    return CHANCE_UNITS.sub(rb'\1="1,1,1,1,1,1,1,1"', part)


def variants(parts):
    yield "data.txt", parts
    if any(CHANCE.search(part) for part in parts):
        yield "certain.txt", [certain(part) for part in parts]
    for name, value in (("huge.txt", b"1e30"), ("below.txt", b"-3000000000"), ("nan.txt", b"nan")):
        yield name, [NUMBER.sub(value, part) for part in parts]
    yield "cut.txt", [part[: len(part) // 2] for part in parts]
    yield "empty.txt", [b"" for _ in parts]


def main():
    for target, make in TARGETS.items():
        folder = os.path.join(HERE, "corpus", target)
        os.makedirs(folder, exist_ok=True)
        for name, parts in list(variants(make())) + list(EXTRA.get(target, {}).items()):
            with open(os.path.join(folder, name), "wb") as out:
                out.write(MARK.join(parts))


if __name__ == "__main__":
    main()
