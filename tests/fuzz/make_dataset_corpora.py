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


def mng(width, height, picture):
    """An MNG of one frame: the PNG's chunks between the MNG header and its end."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    return (b"\x8aMNG\r\n\x1a\n" + chunk(b"MHDR", struct.pack(">7I", width, height, 1, 1, 1, 1, 1))
            + picture[8:] + chunk(b"MEND", b""))


def tga(width, height, bgra):
    """An uncompressed 32-bit TGA, which the particle kit decodes itself."""
    return struct.pack("<3B2HB4H2B", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 0x28) + bytes(bgra) * (width * height)


# An effect list that starts the effect file carrying the input's picture:
# plays, endless restarts at random, a holiday variant, a missing file.
EFFECTS_LIST = (b'<effects><particles max_particles="50">'
                b'<effect name="fx" filename="particles/fx.pfx" loop="3" period="1" position="30 40" offset="4,5"/>'
                b'<effect name="feast2_fx" filename="particles/fx.pfx" loop="-1" period="2.5" random="1"/>'
                b'<effect name="fx" filename="particles/missing.pfx" without_acceleration="1" ignore_game_pause="1"/>'
                b'</particles></effects>')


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
                       data("game/towers_hierarchy.xml"), data("game/towers_world_0.xml"), data("game/interceptors.xml")],
    "game_tables": lambda: [data("game/complexity.xml"), data("game/towers_hierarchy.xml"), data("game/mission_score_ranges.xml")],
    "game_screen": lambda: [data("game/game.xml"), data("game/digits.xml"), data("game/in_game_menu.xml")],
    "game_sounds": lambda: [data("sounds/soundmanager.xml")],
    "player_files": lambda: [PROFILE_LIST.encode(), profile_values().encode(), profile_values().encode(), EVENT_STORE.encode()],
    "level_editor": lambda: [data("game/levels/world_0.xml"), data("game/levels/world_0.mask")],
    "main_menu": lambda: [data("mainmenu/mainmenu.xml"), data("mainmenu/achievements.xml"), data("message_center/message_center.xml")],
    "mission_hud": lambda: [data("game/towerinfo.xml"), data("game/towers_bar_v1.xml"), data("game/main_wave_marker.xml"),
                            data("game/statistic.xml")],
    "effects": lambda: [data("particles/particles.xml"), png(8, 8, (250, 200, 40, 160))],
    "tutorial": lambda: [data("help/tutorial.xml"), data("common/reminder.xml"), data("bank/share_with_friends.xml")],
    "selection_screen": lambda: [data("missionselector/selectionmanager.xml"), data("game/worlds.xml"), data("game/levels/world_0.xml")],
    "shop_towers": lambda: [data("shop_extended/shop_extended_view.xml")],
    "engine_graphics": lambda: [constants(), settings(800, 600, 0), png(8, 4, (10, 20, 30, 128))],
    "notices": lambda: [data("common/write_failed.xml"), data("game/confirmation_sell.xml"), data("common/gift_msg.xml"),
                        b"Player\nthe disk is full\n/home/player/.local/share/braxwell/profiles",
                        data("game/slot_availability_view.xml")],
}

# More of the renderer's: full screen with a 16-bit raw mask, and a window
# far larger than any display.
# The message centre's button, which the data set does not lay out: counts,
# their backs, and a button and a count that swing.
MESSAGE_BUTTON = (b'<button shake_time="1" shake_cooldown="2" max_shake_angle="10" shakes_count="2">'
                  b'<union tag="button" position="100 50"/><union tag="all_messages_count" position="130 50"/>'
                  b'<union tag="number"/><union tag="number_back"/><union tag="action_image"/></button>')

EXTRA = {
    "main_menu": {
        "message_button.txt": [data("mainmenu/mainmenu.xml"), data("mainmenu/achievements.xml"),
                               data("message_center/message_center.xml").replace(b"</message_center>",
                                                                                 MESSAGE_BUTTON + b"</message_center>")],
    },
    "notices": {
        "percents.txt": [data("common/profile_damaged.xml"), data("mainmenu/confirmation_exit.xml"),
                         data("game/confirmation_nocoins.xml"), b"%s%s%s\n%s\n%n%d%ls",
                         data("game/confirmation_buy_hero_deck_slot_by_stars.xml").replace(b'string="dlg_buy_hero_slot_stars"',
                                                                                          b'string="%dp%da%dp%s%n %cur%cur"')],
        "no_texts.txt": [data("common/save_refused.xml"), data("common/sorrydlg.xml"), data("game/confirmation_nostars.xml"), b"",
                         data("game/confirmation_not_enough.xml")],
    },
    "effects": {
        "fx_png.txt": [EFFECTS_LIST, png(8, 8, (250, 200, 40, 160))],
        "fx_png_cut.txt": [EFFECTS_LIST, png(8, 8, (250, 200, 40, 160))[:40]],
        "fx_mng.txt": [EFFECTS_LIST, mng(4, 4, png(4, 4, (0, 90, 255, 255)))],
        "fx_tga.txt": [EFFECTS_LIST, tga(2, 2, (255, 255, 255, 128))],
        "fx_not_a_picture.txt": [EFFECTS_LIST, b"\x89PNG\r\n\x1a\nnothing more"],
    },
    "engine_graphics": {
        "fullscreen.txt": [constants(), settings(1024, 768, 1), b"RAW\x01\x02\x00\x18\x00" + b"\x1f\x00" * 48],
        "huge_window.txt": [constants(), settings(3, 2000000000, 1), png(1, 1, (0, 0, 0, 0))],
    },
}

# Per target, "reaches.txt": the data set's own files with telltale values
# (part index: (text, its replacement)), which the unit tests of
# tests/game/fuzzseeds_test.cpp find where the game reads them, so that the
# seed shows the target's input reaching its readers.
REACH = {
    "combat": {2: [(b'<rifleman internal_id="0"', b'<rifleman internal_id="0" self_radius="33.5"')],
               5: [(b'self_radius="12"', b'self_radius="21.5"')]},
    "game_tables": {0: [(b'<easy factor_health="1"', b'<easy factor_health="1.75"')]},
    "game_screen": {0: [(b'coins_to_stars="4.0"', b'coins_to_stars="3.25"')]},
    "tutorial": {0: [(b'<tower_deployment speed="9"', b'<tower_deployment speed="7"')]},
    "level_editor": {0: [(b'lives="20"', b'lives="7"')]},
    "main_menu": {0: [(b'<btncredits ', b'<btncredits_gone '), (b'</btncredits>', b'</btncredits_gone>')],
                  2: [(b'item_offset="72"', b'item_offset="70"')]},
    "selection_screen": {1: [(b'holiday_world="0"', b'holiday_world="3"')]},
    "notices": {0: [(b'string="write_failed_text"', b'string="Not saved: %s, in %s."')],
                3: [(b"Player", b"telltale player"), (b"the disk is full", b"telltale reason"),
                    (b"/home/player", b"telltale folder /home/player")],
                4: [(b'tag="level_txt" string="0"', b'tag="level_txt" string="telltale level"')]},
    "mission_hud": {0: [(b'border_delta="70,70,96,80"', b'border_delta="71,72,73,74"')],
                    1: [(b'hide_length="40"', b'hide_length="45"')],
                    2: [(b'delay_time="1"', b'delay_time="1.5"')],
                    3: [(b'delta="0,0"', b'delta="3,4"')]},
}


def reach(target, parts):
    parts = list(parts)
    for index, edits in REACH[target].items():
        for old, new in edits:
            assert old in parts[index], (target, old)
            parts[index] = parts[index].replace(old, new, 1)
    return parts


NUMBER = re.compile(rb'(?<==")-?[0-9]+(\.[0-9]+)?(?=[",])')


CHANCE = re.compile(rb'((?:wire|antitank|explode|kill|crit)_chance)="[^"]*"')
CHANCE_UNITS = re.compile(rb'((?:wire|antitank|explode)_chance_unit_id)="[^"]*"')


def certain(part):
    """Every chance of the towers table made certain, for every kind of unit."""
    part = CHANCE.sub(rb'\1="1,1,1"', part)
    return CHANCE_UNITS.sub(rb'\1="1,1,1,1,1,1,1,1"', part)


def variants(target, parts):
    yield "data.txt", parts
    if target in REACH:
        yield "reaches.txt", reach(target, parts)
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
        for name, parts in list(variants(target, make())) + list(EXTRA.get(target, {}).items()):
            with open(os.path.join(folder, name), "wb") as out:
                out.write(MARK.join(parts))


if __name__ == "__main__":
    main()
