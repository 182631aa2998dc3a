#!/usr/bin/env python3
"""Writes the seed corpora of the data-file, address and reply fuzz targets."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
MARK = b"\n#--\n"  # separates the files of one input


def write(folder, name, data):
    path = os.path.join(HERE, "corpus", folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), "wb") as f:
        f.write(data)


def utf16(text):
    return b"\xff\xfe" + text.encode("utf-16-le")


CORPORA = {
    "constants": {
        "typed.xml": b'<c><game app_directory="Brax" lives="5" DumpStrings="2"/>'
                     b'<Time MinFps=" 30.5x" MaxFps="-1e40"/>'
                     b'<g v="1.5,2,0.25" vb="1 2" col="0.5,0.25,1,1" u="4294967296" b="true"/></c>',
        "empty_groups.xml": b"<c><a/><b x=\"\"/></c>",
        "utf16.xml": utf16('<c><g w="\u00e9t\u00e9" n="12"/></c>'),
        "broken.xml": b'<c><g a="1"></c>',
    },
    "strings": {
        "table.xml": b"<Strings><s><text>Play</text><translation>Spielen</translation></s>"
                     b"<s><text>Quit</text><translation></translation></s></Strings>",
        "escapes.xml": b"<Strings><s><text>a &lt;b&gt; &amp; \"c\"</text><translation>x</translation></s>"
                       b"<s><translation>no text</translation></s></Strings>",
        "utf16.xml": utf16("<Strings><s><text>\u00fcber</text><translation>over</translation></s></Strings>"),
        "broken.xml": b"<Strings><s><text>open",
    },
    "atlases": {
        "one.txt": b'<Atlases><Atlas Path="Textures\\UI\\Atlas0.png" Map="map.xml"/></Atlases>' + MARK +
                   b'<Map><s Name="ui/button.png" Pos="0,0" Size="64,32"/><s Name="ui/icon.png" Pos="64, 0" Size="16 16"/></Map>',
        "self_name.txt": b'<Atlases><Atlas Path="a.png" Map="map.xml"/><Atlas Path="b.png"/><Atlas/></Atlases>' + MARK +
                         b'<Map><s Name="A.PNG" Pos="1,1" Size="2,2"/><s Pos="x" Size=""/></Map>',
        "missing_map.txt": b'<Atlases><Atlas Path="c.png" Map="nowhere.xml"/></Atlases>',
        "map_is_list.txt": b'<Atlases><Atlas Path="d.png" Map="atlases.xml"/></Atlases>' + MARK + b"<broken",
    },
    "resource_log": {
        "log.xml": b'<ResourceLog><Tag Path="a.xml" Type="6"/><Tag Path="b.xml" Type="6"/>'
                   b'<Tag Path="tex.png" Type="1"/></ResourceLog>',
        "bad_types.xml": b'<ResourceLog><Tag Path="a.xml" Type="-1"/><Tag Path="a.xml" Type="999999999"/>'
                         b'<Tag Path="a.xml" Type="6x"/><Tag Path="" Type="6"/><Tag/></ResourceLog>',
        "utf16.xml": utf16('<ResourceLog>\n<Tag Path="A.XML" Type="6" />\n</ResourceLog>'),
    },
    "ui": {
        "controls.txt": b'<screen Visible="1" Enable="1"><c Visible="1" deep="5" position="10,20" size="30,40" '
                        b'frames_count="8" anim_columns="4" anim_rows="2" anim_length="2" PlayAnimation="1" color="255,0,0,128">'
                        b'<c Visible="1" deep="-2" tile="2,2" InverceX="1" scale="1,2,3" pitch="45"/></c>'
                        b'<c Visible="0" AnimXML="anim.xml" AbsoluteEnable="1" TranparencySpeed="0"/></screen>' + MARK +
                        b'<anim frame_size="16,16" texture="t.png" count="2"><f frame_offset="1,1" rect="0,0,16,16"/>'
                        b'<f rect="16,0,32"/></anim>',
        "counts.txt": b'<s><c frames_count="4294967295" anim_columns="65536" anim_rows="65536" anim_length="0"/>'
                      b'<c AnimXML="anim.xml"/></s>' + MARK + b'<anim count="7"><f/></anim>',
        "mesh.txt": b'<s><c Mesh="m.mesh" Animation="m.anim" IsAniblend="1" AnimBlendTime="0.5"/></s>',
    },
    "gfx_settings": {
        "sprite_font.txt": b'<d><sprite position="10,20" hotspot="5,5" anchor="3" alpha="0.5" color="FF8000" '
                           b'texture="t.png" rect="0,0,32,16" flip_h="1" use_filter="0"/>'
                           b'<font font="a.fnt" string="Hello/nworld" size="100,40" multiline="1" auto_scale="1" '
                           b'align="0" align_vertical="2" angle="30" multiplier="1.5" localized="1" color="80FFFFFF"/></d>' +
                           MARK + b'<Textures><t name="t.png" texture1="t.png" texture2="t@2x.png" rect1="0,0,8,8" '
                           b'rect2="0,0,16,16" font1="a.fnt" font2="b.fnt"/></Textures>',
        "edges.txt": b'<d><x rect="0,0,0,0" hotspot="-2147483648,2147483647" anchor="4294967295" spacewidth="-1" '
                     b'font="missing.fnt" string="" multiplier="0"/><y font="a.fnt" size="0.001,0.001" auto_scale="1" '
                     b'auto_reduce="1" string="a very long line of words to wrap"/></d>',
    },
    "netaddr": {
        "full": b"192.168.0.1:8080",
        "short": b"10.1:80",
        "no_port": b"127.0.0.1",
        "big_port": b"1.2.3.4:65536",
        "service": b"1.2.3.4:http",
        "empty_host": b":80",
        "name": b"example.invalid:443",
    },
}


def packet(body):
    return struct.pack("<H", len(body)) + body


def wstring(text):
    units = text.encode("utf-16-le")
    return struct.pack("<I", len(units) // 2) + units


SOCK = {
    # First exchange (a one-byte body: no proxy), then an ordinary answer.
    "answers": packet(b"\x00") + packet(b"\x00" + struct.pack("<I", 7) + struct.pack("<I", 2) + b"ok" +
                                         wstring("hi") + struct.pack("<d", 1.5)),
    # The server's order to close, then nothing.
    "close_order": packet(b"\x00") + packet(b""),
    # An error status instead of an answer, then an unsolicited error.
    "server_error": packet(b"\x00\x00") + packet(b"\x05") + packet(b"\x03oops"),
    # A length that promises more than comes.
    "cut": packet(b"\x00") + struct.pack("<H", 500) + b"\x00abc",
    # Lengths far beyond the bytes.
    "huge_string": packet(b"\x00") + packet(b"\x00" + struct.pack("<I", 1) + struct.pack("<I", 0xFFFFFFFF) + b"x"),
}

HTTP = {
    # status byte (0, 1: 200; 2: 404; 3: 500), framing byte (exact, chunked, until close, short), body
    "gift.bin": b"\x00\x00" + b'{"gift":{"coins":100}}',
    "chunked.bin": b"\x00\x01" + b"[" + b"1," * 120 + b"1]",
    "until_close.bin": b"\x01\x02" + b'{"errorCode":3}',
    "short.bin": b"\x00\x03" + b'{"a":1}',
    "not_found.bin": b"\x02\x00" + b"<html>not here</html>",
    "server_error.bin": b"\x03\x01" + b"oops",
    "too_large.bin": b"\x00\x00" + b'{"pad":"' + b"x" * 300 + b'"}',
    "too_large_chunked.bin": b"\x00\x01" + b"y" * 400,
    "empty.bin": b"\x00\x00",
}

for target, seeds in CORPORA.items():
    for name, data in seeds.items():
        write(target, name, data)
for name, data in SOCK.items():
    write("socktransition", name, data)
for name, data in HTTP.items():
    write("http_reply", name, data)
