#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""Writes the pixels of icon.png as the window icon's raw 32-bit ARGB
(premultiplied, in the build machine's byte order, row after row), so that
the program starts without decoding a PNG. Standard library only.

    python3 resources/icon_pixels.py resources/icon.png icon.argb32
"""

import struct
import sys
import zlib


def chunks(png):
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("not a PNG")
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


def main():
    source, target = sys.argv[1:3]
    with open(source, "rb") as f:
        png = f.read()
    palette, alpha, data = [], [], b""
    for kind, body in chunks(png):
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 3, 0):
                sys.exit("expected an 8-bit palette PNG without interlacing")
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            alpha = list(body)
        elif kind == b"IDAT":
            data += body
    raw = zlib.decompress(data)
    rows, previous = [], bytes(width)
    for y in range(height):
        line = raw[y * (width + 1):(y + 1) * (width + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(width):
            a = row[x - 1] if x else 0
            b = previous[x]
            c = previous[x - 1] if x else 0
            row[x] = (row[x] + (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]) & 0xFF
        rows.append(bytes(row))
        previous = row
    out = bytearray()
    for row in rows:
        for index in row:
            r, g, b = palette[index]
            a = alpha[index] if index < len(alpha) else 255
            pixel = a << 24 | (r * a + 127) // 255 << 16 | (g * a + 127) // 255 << 8 | (b * a + 127) // 255
            out += struct.pack("=I", pixel)
    with open(target, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
