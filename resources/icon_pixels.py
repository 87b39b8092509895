#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""The icon's pixels as its PNG pictures hold them, for the build's two
uses: run as a script, it writes the pixels of icon.png as the window
icon's raw 32-bit ARGB (premultiplied, in the build machine's byte order,
row after row), so that the program starts without decoding a PNG; as a
module, rgba_rows() decodes any of the icon's pictures for
packaging/windows/png_to_ico.py. Standard library only.

    python3 resources/icon_pixels.py resources/icon.png icon.argb32
"""

import struct
import sys
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
# The two kinds make_icon.py writes: 8-bit RGBA (colour type 6) and an
# 8-bit palette (colour type 3), each byte of a row one channel or one index.
RGBA, PALETTE = 6, 3
BYTES_PER_PIXEL = {RGBA: 4, PALETTE: 1}


def chunks(png, source):
    if png[:8] != PNG_SIGNATURE:
        sys.exit(f"{source}: not a PNG image")
    at = 8
    while at < len(png):
        (length,) = struct.unpack(">I", png[at:at + 4])
        yield png[at + 4:at + 8], png[at + 8:at + 8 + length]
        at += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfiltered_rows(raw, height, stride, step):
    """Each row's bytes with its filter undone, top first; step is the
    distance in bytes to the same channel of the pixel on the left."""
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(stride):
            a = row[x - step] if x >= step else 0
            b = previous[x]
            c = previous[x - step] if x >= step else 0
            row[x] = (row[x] + (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]) & 0xFF
        rows.append(bytes(row))
        previous = row
    return rows


def rgba_rows(png, source):
    """The picture's size and its rows of RGBA bytes, top first, from an
    8-bit RGBA or palette PNG without interlacing (a palette's entries
    without a tRNS value are opaque)."""
    palette, alpha, data = [], b"", b""
    for kind, body in chunks(png, source):
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in BYTES_PER_PIXEL or interlace != 0:
                sys.exit(f"{source}: expected an 8-bit RGBA or palette PNG without interlacing")
        elif kind == b"PLTE":
            palette = [body[i:i + 3] for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            alpha = body
        elif kind == b"IDAT":
            data += body
    step = BYTES_PER_PIXEL[colour]
    rows = unfiltered_rows(zlib.decompress(data), height, width * step, step)
    if colour == PALETTE:
        rgba = [bytes(palette[i]) + bytes((alpha[i] if i < len(alpha) else 255,))
                for i in range(len(palette))]
        rows = [b"".join(rgba[index] for index in row) for row in rows]
    return width, height, rows


def premultiplied_argb32(rows):
    """RGBA rows as 32-bit ARGB words, each colour times its alpha, in this
    machine's byte order."""
    out = bytearray()
    for row in rows:
        for i in range(0, len(row), 4):
            r, g, b, a = row[i:i + 4]
            pixel = a << 24 | (r * a + 127) // 255 << 16 | (g * a + 127) // 255 << 8 | (b * a + 127) // 255
            out += struct.pack("=I", pixel)
    return bytes(out)


def main():
    source, target = sys.argv[1:3]
    with open(source, "rb") as f:
        _, _, rows = rgba_rows(f.read(), source)
    with open(target, "wb") as f:
        f.write(premultiplied_argb32(rows))


if __name__ == "__main__":
    main()
