"""Reading and writing 8-bit PNG files with the standard library only."""
import os
import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, rgba):
    """Writes RGBA rows (bytes, width * height * 4, top row first) as a PNG."""
    stride = width * 4
    raw = b"".join(b"\x00" + bytes(rgba[y * stride:(y + 1) * stride]) for y in range(height))
    data = (SIGNATURE
            + _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + _chunk(b"IDAT", zlib.compress(raw, 9))
            + _chunk(b"IEND", b""))
    temporary = path + ".tmp"
    with open(temporary, "wb") as out:
        out.write(data)
    os.replace(temporary, path)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(raw, height, stride, bpp):
    rows, prior, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up, corner = prior[i], (prior[i - bpp] if i >= bpp else 0)
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                line[i] = (line[i] + _paeth(left, up, corner)) & 0xFF
            elif kind != 0:
                raise ValueError("bad filter type %d" % kind)
        rows.append(line)
        prior = line
    return rows


def read_png(path):
    """Returns (width, height, RGBA bytes) of an 8-bit, non-interlaced PNG."""
    with open(path, "rb") as src:
        data = src.read()
    if data[:8] != SIGNATURE:
        raise ValueError("%s: not a PNG file" % path)
    at, idat, palette, alpha = 8, b"", b"", b""
    width = height = colour = 0
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if len(body) != length:
            raise ValueError("%s: chunk cut short" % path)
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace != 0:
                raise ValueError("%s: only 8-bit, non-interlaced images" % path)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            alpha = body
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        at += 12 + length
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}.get(colour)
    if channels is None or width == 0 or height == 0:
        raise ValueError("%s: unsupported colour type %d" % (path, colour))
    rows = _unfilter(zlib.decompress(idat), height, width * channels, channels)
    out = bytearray()
    for line in rows:
        for x in range(width):
            px = line[x * channels:(x + 1) * channels]
            if colour == 0:
                out += bytes((px[0], px[0], px[0], 255))
            elif colour == 2:
                out += px + b"\xff"
            elif colour == 3:
                i = px[0]
                out += palette[i * 3:i * 3 + 3] + bytes((alpha[i] if i < len(alpha) else 255,))
            elif colour == 4:
                out += bytes((px[0], px[0], px[0], px[1]))
            else:
                out += px
    return width, height, bytes(out)


def _filter_rows(raw_rows, bpp):
    """Filters each row with the PNG filter whose output has the smallest sum
    of absolute values (the usual heuristic); returns the filtered stream."""
    out = bytearray()
    prior = bytes(len(raw_rows[0])) if raw_rows else b""
    for row in raw_rows:
        left = bytes(bpp) + row[:-bpp]
        up_left = bytes(bpp) + prior[:-bpp]
        candidates = (
            (0, row),
            (1, bytes((a - b) & 0xFF for a, b in zip(row, left))),
            (2, bytes((a - b) & 0xFF for a, b in zip(row, prior))),
            (3, bytes((a - ((b + c) >> 1)) & 0xFF for a, b, c in zip(row, left, prior))),
            (4, bytes((a - _paeth(b, c, d)) & 0xFF for a, b, c, d in zip(row, left, prior, up_left))),
        )
        best_kind, best = 0, row
        best_cost = None
        for kind, data in candidates:
            cost = sum(v if v < 128 else 256 - v for v in data)
            if best_cost is None or cost < best_cost:
                best_kind, best, best_cost = kind, data, cost
        out.append(best_kind)
        out += best
        prior = row
    return bytes(out)


def _write_chunks(path, header, extra_chunks, stream):
    data = (SIGNATURE + _chunk(b"IHDR", header) + b"".join(extra_chunks)
            + _chunk(b"IDAT", zlib.compress(stream, 9)) + _chunk(b"IEND", b""))
    temporary = path + ".tmp"
    with open(temporary, "wb") as out:
        out.write(data)
    os.replace(temporary, path)


def write_png_filtered(path, width, height, rgba):
    """Writes RGBA rows like write_png, with per-row filters: smaller files for art."""
    stride = width * 4
    rows = [bytes(rgba[y * stride:(y + 1) * stride]) for y in range(height)]
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    _write_chunks(path, header, [], _filter_rows(rows, 4))


def write_png_indexed(path, width, height, palette, indices):
    """Writes an 8-bit palette image: palette is a list of up to 256 (r, g, b)
    colours, indices one byte per pixel, top row first. Palette images keep
    filter 0, which compresses them best."""
    if not 0 < len(palette) <= 256:
        raise ValueError("a palette holds 1 to 256 colours")
    plte = b"".join(bytes(colour) for colour in palette)
    stream = b"".join(b"\x00" + bytes(indices[y * width:(y + 1) * width]) for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)
    _write_chunks(path, header, [_chunk(b"PLTE", plte)], stream)
