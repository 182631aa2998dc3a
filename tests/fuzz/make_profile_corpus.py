#!/usr/bin/env python3
"""Writes the seed corpus of the profile reader fuzz target."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

SEEDS = {
    "props.xml": b'<?xml version="1.0" encoding="utf-8"?>\n<props>\n'
                 b'<p n="f" v="1.23457e+006" t="Float" />\n<p n="d" v="3.14159" t="Double" />\n'
                 b'<p n="i" v="-7" t="Int" />\n<p n="u" v="4000000000" t="UInt" />\n'
                 b'<p n="l" v="5" t="Long" />\n<p n="ul" v="0x1F" t="ULong" />\n'
                 b'<p n="ll" v="-9000000000" t="LongLong" />\n<p n="c" v="0xffff0000" t="DXColor" />\n'
                 b'<p n="c6" v="ff0000" t="DXColor" />\n<p n="b" v="2" t="Bool" />\n'
                 b'<p n="s16" v="70000" t="UInt16" />\n<p n="v" v="1.5,-2" t="Vector2" />\n'
                 b'<p n="a&amp;b" v="a&lt;b &amp; &quot;c&quot;" t="String" />\n'
                 b'<p n="w" v="h\xc3\xa9llo" t="WString" />\n<p n="x" v="1" t="int" />\n</props>',
    "list.xml": b'<?xml version="1.0" encoding="utf-8"?>\n'
                b'<Profiles NextID="0x10" CurrentUser="P&amp;Q" NowPlaying="1" >\n'
                b'<Profile Name="P&amp;Q" ID="1" />\n<Profile Name="Zeta" ID="0x0F" />\n</Profiles>',
    "broken.xml": b'<props><p n="coins" v="5" t="Int"',
    "junk_numbers.xml": b'<props><p n="a" v="" t="Float"/><p n="b" v="nan" t="Double"/>'
                        b'<p n="c" v="-1" t="UInt16"/><p n="d" v="99999999999999999999" t="LongLong"/>'
                        b'<p n="e" v="zz" t="DXColor"/><p n="f" v="1e999 x" t="Vector2"/></props>',
}

folder = os.path.join(HERE, "corpus", "profile_reader")
os.makedirs(folder, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
