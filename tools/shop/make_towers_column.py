#!/usr/bin/env python3
"""Writes the shop's towers column from the towers tables.

For every world of data/game/towers_hierarchy.xml (at most three: the
achievements of tower trees are 15 to 17) it lays out a tower page per tower:
the towers stand in a row at the bottom, each over its selector plate, and
the upgrade tree of the shown tower grows above it, a branch 60 px to either
side. The block replaces the "towers" shop_column of
data/shop_extended/shop_extended_view.xml, and the level titles go between
the markers of data/sys/strings.xml. Rerunning gives the same files.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
TEX = "textures/shop_towers.png"
FONT = 'font="fonts/sans_20.fnt" texture="fonts/sans_20.png"'
BOLD = 'font="fonts/sans_bold_32.fnt" texture="fonts/sans_bold_32.png"'
BACKGROUNDS = ["0,0", "450,0", "0,400", "450,400"]
SELECTORS = ["btntower_a", "btntower_b", "btntower_c", "btntower_d"]
ROOT_CENTRES = [105, 195, 285, 375]
ROW_Y = [452, 332, 212, 92]
BRANCH = 60
MAX_WORLDS = 3
STRINGS_BEGIN = "  <!-- tower upgrades: written by tools/shop/make_towers_column.py -->"
STRINGS_END = "  <!-- tower upgrades end -->"
# Unit names of the effective-target icons, one per unit kind, from the units tables.
TARGETS = [("rifleman", 0), ("light_tank", 50), ("fighter", 100), ("scout_bike", 150)]


def title_key(node):
    return "upg_title_" + node.get("tower_name")


def title_text(node):
    return node.get("tower_name").replace("_", " ").capitalize()


def branches(node):
    return [c for c in node if c.tag in ("branch_0", "branch_1")]


def descriptions(depth, kids):
    """The texts of a level by its value: a tower's first rank comes free,
    so the texts of a root count one purchase fewer than an upgrade's; the
    final text speaks of upgrades only where there are some."""
    first = "upg_desc_root" if depth == 0 else "upg_desc"
    final = "upg_desc_final" if kids else "upg_desc_final_last"
    return ('description="upg_desc_0" description_1="%s_1" description_2="%s_2" description_final="%s"'
            % (first, first, final))


def level_xml(node, cx, depth, out, titles):
    x, y = cx - 24, ROW_Y[depth]
    kids = branches(node)
    titles[title_key(node)] = title_text(node)
    lines = ['          <%s title="%s" %s deep="0.4">' % (node.get("icon_name"), title_key(node), descriptions(depth, kids)),
             '            <button>',
             '              <out texture="%s" rect="900,0,48,48" position="%d,%d"/>' % (TEX, x, y),
             '              <grayed texture="%s" rect="900,50,48,48" position="%d,%d"/>' % (TEX, x, y),
             '            </button>',
             '            <sounds click="sounds/click.wav"/>']
    if len(kids) == 2:
        lines.append('            <arrow texture="%s" rect="0,800,168,72" frames="2" hotspot="60,72" position="%d,%d"/>'
                     % (TEX, x, y))
    elif len(kids) == 1:
        lines.append('            <arrow texture="%s" rect="340,800,48,72" frames="2" hotspot="0,72" position="%d,%d"/>'
                     % (TEX, x, y))
    lines.append('          </%s>' % node.get("icon_name"))
    out.append("\n".join(lines))
    offsets = [-BRANCH, BRANCH] if len(kids) == 2 else [0]
    for kid, dx in zip(kids, offsets):
        level_xml(kid, cx + dx, depth + 1, out, titles)


def page_xml(index, root, titles):
    levels = []
    level_xml(root, ROOT_CENTRES[index], 0, levels, titles)
    return "\n".join([
        '        <page rank_delta="12,50">',
        '          <background texture="%s" rect="%s,440,390" position="20,136" deep="0.2"/>' % (TEX, BACKGROUNDS[index]),
        '          <selection texture="%s" rect="900,100,64,64" hotspot="8,8"/>' % TEX,
        '          <particles stars="upgrade_star" icons="upgrade_unlock"/>',
        '          <towers>',
        "\n".join(levels),
        '          </towers>',
        '        </page>'])


def world_xml(world, titles):
    roots = [t for t in world.find("towers")][:4]
    selectors = []
    for i, root in enumerate(roots):
        cx = ROOT_CENTRES[i]
        selectors.append("\n".join([
            '      <%s deep="0.3">' % SELECTORS[i],
            '        <button>',
            '          <out texture="%s" rect="900,170,64,84" position="%d,444"/>' % (TEX, cx - 32),
            '          <pressed texture="%s" rect="900,260,64,84" position="%d,444"/>' % (TEX, cx - 32),
            '        </button>',
            '        <sounds click="sounds/click.wav"/>',
            '      </%s>' % SELECTORS[i]]))
    icons = "\n".join('        <icon enemy_id="%s" texture="%s" rect="%d,880,48,48" position="%d,300"/>'
                      % (name, TEX, rx, 490 + 56 * i) for i, (name, rx) in enumerate(TARGETS))
    pages = "\n".join(page_xml(i, root, titles) for i, root in enumerate(roots))
    return "\n".join([
        '    <world world_number="%s" anchor="4" position="0,0" size="760,540">' % world.get("world_number"),
        '      <button_ex tag="tab_button" deep="0.6">',
        '        <button>',
        '          <group group_id="0"><out texture="textures/shop.png" rect="0,560,180,48" position="20,76"/></group>',
        '          <group group_id="1"><out texture="textures/shop.png" rect="184,560,180,48" position="20,76"/></group>',
        '        </button>',
        '        <sounds click="sounds/click.wav"/>',
        '        <caption string="shop_tab_towers" %s position="90,32" align="0" color="FF101418"/>' % FONT,
        '      </button_ex>',
        "\n".join(selectors),
        '      <page_towers>',
        '        <info_title string="" %s position="610,160" size="250,30" align="0" color="FFF0E0A0"/>' % FONT,
        '        <info_description string="" %s position="490,196" size="240,96" multiline="1" align="1"'
        ' color="FFD0D8E0"/>' % FONT,
        '        <info_unavailable string="upg_unavailable" %s position="610,392" align="0" color="FFFF8070"/>' % FONT,
        '        <btn_buy_tower deep="0.5">',
        '          <button>',
        '            <out texture="%s" rect="200,880,180,56" position="520,420"/>' % TEX,
        '            <pressed texture="%s" rect="390,880,180,56" position="520,422"/>' % TEX,
        '            <disabled texture="%s" rect="580,880,180,56" position="520,420"/>' % TEX,
        '          </button>',
        '          <sounds click="sounds/click.wav"/>',
        '          <price %s position="66,36" string_before="upg_buy" align="0" color="FFFFFFFF"/>' % FONT,
        '        </btn_buy_tower>',
        '        <info_stars deep="0.6" delta="34" position="644,432" align="1"/>',
        '        <effective_target_icons>',
        icons,
        '        </effective_target_icons>',
        '        <pages>',
        pages,
        '        </pages>',
        '      </page_towers>',
        '    </world>'])


def column_xml(tree, titles):
    worlds = [w for w in tree.getroot().find("worlds")][:MAX_WORLDS]
    body = "\n".join(world_xml(w, titles) for w in worlds)
    return ('    <shop_column type="towers">\n'
            '    <!-- Written by tools/shop/make_towers_column.py from game/towers_hierarchy.xml: rerun it, do not edit. -->\n'
            '    <worlds>\n%s\n    </worlds>\n    </shop_column>' % body)


def replace_column(path, block):
    text = open(path, encoding="utf-8").read()
    start = text.index('    <shop_column type="towers"')
    end = text.index("</shop_column>", start) + len("</shop_column>")
    text = text[:start] + block + text[end:]
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".tmp", path)


def replace_strings(path, titles):
    fixed = {
        "upg_desc_0": "Buy its first rank to build it in missions.",
        "upg_desc_1": "One rank bought: the next one makes it stronger.",
        "upg_desc_2": "Two ranks bought: one more to finish the level.",
        "upg_desc_root_1": "Its first rank comes free: the next one makes it stronger.",
        "upg_desc_root_2": "One rank bought: one more to finish the level.",
        "upg_desc_final": "Fully upgraded: its upgrades are open.",
        "upg_desc_final_last": "Fully upgraded: it is as strong as it gets.",
        "upg_unavailable": "Finish the level below first",
        "upg_buy": "Buy ",
    }
    entries = dict(fixed)
    entries.update(titles)
    lines = [STRINGS_BEGIN] + ["  <s><text>%s</text><translation>%s</translation></s>" % (k, entries[k])
                               for k in sorted(entries)] + [STRINGS_END]
    text = open(path, encoding="utf-8").read()
    if STRINGS_BEGIN in text:
        start = text.index(STRINGS_BEGIN)
        end = text.index(STRINGS_END) + len(STRINGS_END)
        text = text[:start] + "\n".join(lines) + text[end:]
    else:
        text = re.sub(r"</Strings>\s*$", "\n".join(lines) + "\n</Strings>\n", text)
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".tmp", path)


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else ROOT
    tree = ET.parse(os.path.join(data, "game", "towers_hierarchy.xml"))
    titles = {}
    block = column_xml(tree, titles)
    replace_column(os.path.join(data, "shop_extended", "shop_extended_view.xml"), block)
    replace_strings(os.path.join(data, "sys", "strings.xml"), titles)


if __name__ == "__main__":
    main()
