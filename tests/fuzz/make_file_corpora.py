#!/usr/bin/env python3
"""Writes the small seed corpora of the pack and scrambled-file fuzz targets."""
import io
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))


def write(folder, name, data):
    path = os.path.join(HERE, "corpus", folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), "wb") as out:
        out.write(data)


def pack(entries, method):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", method) as zf:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            info.compress_type = method
            zf.writestr(info, data)
    return buf.getvalue()


write("pack", "deflated.pack", pack([("sys/", b""), ("sys/constants.xml", b"<c><game app_directory=\"x\"/></c>"),
                                      ("Empty.txt", b"")], zipfile.ZIP_DEFLATED))
write("pack", "stored.pack", pack([("a.bin", bytes(range(64))), ("b/c.txt", b"hello " * 20)], zipfile.ZIP_STORED))
write("pack", "empty.pack", pack([], zipfile.ZIP_STORED))

# First byte: bit 0 puts the signature in front, the other bits give a read offset.
write("scrambled", "plain", b"\x0a<xml attr=\"1\"/>")
write("scrambled", "signed", b"\x0b" + bytes(range(40)))
write("scrambled", "signature-only", b"\x01")
write("scrambled", "short", b"\x00ab")
