#!/usr/bin/env python3
"""Writes the seed corpus of the settings reader's fuzz target."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
DECL = '<?xml version="1.0" encoding="UTF-16"?>'


def utf16(text):
    return b"\xff\xfe" + text.encode("utf-16-le")


SEEDS = {
    "saved.xml": utf16(DECL + '<main><Sound Music="1.23457e+006" Sound="0.5" /><device performance="-1" />'
                       '<graphics fullscreen="1" height="" width="1024" /></main>'),
    "typed.xml": utf16(DECL + '<main><g c6="ff0000" c8="0x80ff0000" v="1,2,3" b="2" i="-5x" '
                       'f="1e-007" s="a&quot;&lt;&amp;&#10;b" /></main>'),
    "utf8.xml": b'<main><payments group="B"/><x y="0xzz" z="nan"/></main>',
    "broken.xml": utf16(DECL + '<main><graphics width="640" /><Sound Sound="0.5" <oops</main>'),
}

folder = os.path.join(HERE, "corpus", "settings")
os.makedirs(folder, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
