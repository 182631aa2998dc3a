#!/usr/bin/env python3
"""Writes the seed corpora of the XML text and binary fuzz targets."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write(folder, name, data):
    path = os.path.join(HERE, "corpus", folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), "wb") as f:
        f.write(data)


TEXT = {
    "plain.xml": b'<main x="1"><b>5</b><b>7</b> <c v="1.5,2"/></main>',
    "copy.xml": b'<r><t a="1"><x><y k="2"/></x></t><u copy="t" a="2"><x copy="u/x/y"/><y remove="1"/></u></r>',
    "copy_file.xml": b'<r><a copy="other.xml|units/tank"/></r>',
    "escapes.xml": b'<r q="&quot;&lt;&amp;&#10;">a &amp; b<![CDATA[<raw>]]></r>',
    "decl.xml": b'<?xml version="1.0" encoding="utf-8"?>\n<r>\n    <k/>\n</r>\n',
    "broken.xml": b"<r><a></b></r>",
    "utf16.xml": b"\xff\xfe" + '<r a="\u00e9"><b/></r>'.encode("utf-16-le"),
    "latin1.xml": b'<?xml version="1.0" encoding="ISO-8859-1"?><r a="\xe9"/>',
}


def u32(n):
    return struct.pack("<I", n)


def wide(s):
    units = s.encode("utf-16-le")
    return u32(len(units) // 2) + units


def node(attributes, children, text):
    out = u32(len(attributes))
    for k, v in attributes:
        out += wide(k) + wide(v)
    out += u32(len(children))
    for name, child in children:
        out += u32(len(name)) + name + child
    return out + wide(text)


LEAF = node([], [], "")
BINARY = {
    "empty.bin": LEAF,
    "tree.bin": node([("a", "1"), ("b", "\U0001F600")],
                     [(b"k", node([], [], "5")), (b"k", LEAF), (b"z", node([("x", "y")], [(b"q", LEAF)], ""))],
                     "text"),
    "truncated.bin": node([("a", "1")], [(b"k", LEAF)], "t")[:-3],
    "huge_count.bin": u32(0) + u32(0xFFFFFFFF),
    "huge_string.bin": u32(1) + u32(0x7FFFFFFF),
}

for name, data in TEXT.items():
    write("xml_text", name, data)
# The binary target prepends the lead byte '>' itself.
for name, data in BINARY.items():
    write("xml_binary", name, data)
