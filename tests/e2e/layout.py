#!/usr/bin/env python3
"""Where a widget of one of the game's layout files shows in the 800 x 600
window, so that a flow clicks what the layout places rather than a number
copied out of it:

    layout.py FILE PATH          the centre of the element's image
    layout.py FILE PATH ITEM     the centre of item ITEM (from 0) of its list
    layout.py FILE PATH @NAME    the element's attribute NAME

PATH is an ElementTree path below the root (".//perk_rifle_nest",
"shop_back/button_ex[@tag='close']"). The image is the element's own
rectangle, or that of the first "out" below it; positions count from the
nearest enclosing panel centred in the window (anchor 4 or autocenter, with a
size or a bounding box), or for an image of anchor 7 from the window's
bottom centre. A list's items stand item_offset apart from the
list's position, which counts from the window's centre, each of the size of
its tower_icon_proto's slot_size. Prints "X Y"; exits 1 when the layout lacks
the element."""

import sys
import xml.etree.ElementTree as ET

WIDTH, HEIGHT = 800, 600


def pair(text):
    a, b = text.replace(" ", ",").split(",")[:2]
    return float(a), float(b)


def panel_offset(parents, element):
    node = element
    while node is not None:
        centred = node.get("anchor") == "4" or node.get("autocenter") == "1"
        size = node.get("size") or node.get("bounding_box")
        if centred and size:
            w, h = pair(size)
            x, y = pair(node.get("position", "0,0"))
            return (WIDTH - w) / 2 + x, (HEIGHT - h) / 2 + y
        node = parents.get(node)
    return 0.0, 0.0


def image_centre(parents, element):
    image = element if element.get("rect") else element.find(".//out")
    if image is None or image.get("rect") is None:
        return None
    _, _, w, h = (float(v) for v in image.get("rect").replace(" ", ",").split(","))
    x, y = pair(image.get("position", "0,0"))
    hx, hy = pair(image.get("hotspot", "0,0"))
    if image.get("anchor") == "7":
        # From the window's bottom centre, y counting upwards.
        return WIDTH / 2 + x - hx + w / 2, HEIGHT - y - hy + h / 2
    dx, dy = panel_offset(parents, image)
    return x - hx + w / 2 + dx, y - hy + h / 2 + dy


def item_centre(element, index):
    listing = element.find("list")
    proto = element.find("tower_icon_proto")
    if listing is None or proto is None:
        return None
    x, y = pair(listing.get("position", "0,0"))
    w, h = pair(proto.get("slot_size", "0,0"))
    step = float(listing.get("item_offset", "0")) * index
    if listing.get("vertical") == "1":
        y += step
    else:
        x += step
    return WIDTH / 2 + x + w / 2, HEIGHT / 2 + y + h / 2


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    root = ET.parse(sys.argv[1]).getroot()
    parents = {child: parent for parent in root.iter() for child in parent}
    element = root.find(sys.argv[2])
    if element is None:
        sys.exit(f"{sys.argv[1]} has no {sys.argv[2]}")
    if len(sys.argv) == 4 and sys.argv[3].startswith("@"):
        value = element.get(sys.argv[3][1:])
        if value is None:
            sys.exit(f"{sys.argv[2]} of {sys.argv[1]} has no {sys.argv[3]}")
        print(value)
        return
    centre = image_centre(parents, element) if len(sys.argv) == 3 else item_centre(element, int(sys.argv[3]))
    if centre is None:
        sys.exit(f"{sys.argv[2]} of {sys.argv[1]} has no image or list")
    print(round(centre[0]), round(centre[1]))


if __name__ == "__main__":
    main()
