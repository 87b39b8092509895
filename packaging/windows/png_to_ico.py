#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""Writes a Windows icon file from square RGBA PNG pictures, one image per
size, as Windows reads them best: sizes below 256 as 32-bit BGRA bitmaps
(with the AND mask older readers want), and 256 as the PNG itself, which
Windows reads since Vista and which keeps the file small.

    png_to_ico.py icon.ico icon-16.png icon-20.png ... icon-256.png
"""

import os
import struct
import sys

# The pictures are decoded as the window icon's are, by resources/icon_pixels.py.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "resources"))
from icon_pixels import rgba_rows  # noqa: E402


def bitmap(width, height, rows):
    """A 32-bit BGRA device-independent bitmap as an icon holds it: the
    header with twice the height (the colour then the mask), rows bottom
    first, then an AND mask of one bit a pixel, set where fully transparent."""
    mask_stride = ((width + 31) // 32) * 4
    colour, mask = b"", b""
    for row in reversed(rows):
        colour += b"".join(bytes((row[i + 2], row[i + 1], row[i], row[i + 3]))
                           for i in range(0, len(row), 4))
        bits = bytearray(mask_stride)
        for x in range(width):
            if row[x * 4 + 3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0,
                         len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + mask


def main(target, sources):
    images = []
    for source in sources:
        with open(source, "rb") as f:
            png = f.read()
        width, height, rows = rgba_rows(png, source)
        if width != height or not 0 < width <= 256:
            sys.exit(f"{source}: {width}x{height} is not a square icon image of up to 256")
        images.append((width, png if width == 256 else bitmap(width, height, rows)))
    images.sort(key=lambda image: image[0])
    if len({size for size, _ in images}) != len(images):
        sys.exit("two pictures of the same size")
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, payload = b"", b""
    for size, data in images:
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data),
                               offset + len(payload))
        payload += data
    with open(target, "wb") as f:
        f.write(header + entries + payload)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
