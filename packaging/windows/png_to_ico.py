#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""Writes a Windows icon file holding one PNG image, as Windows Vista and
later read them: the ICONDIR header, one ICONDIRENTRY, then the PNG itself.

    png_to_ico.py icon.png icon.ico
"""

import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def main(source, target):
    with open(source, "rb") as f:
        png = f.read()
    if png[:8] != PNG_SIGNATURE or png[12:16] != b"IHDR":
        sys.exit(f"{source}: not a PNG image")
    width, height = struct.unpack(">II", png[16:24])
    if not (0 < width <= 256 and 0 < height <= 256):
        sys.exit(f"{source}: {width}x{height} is larger than an icon entry holds")
    bit_depth, colour_type = png[24], png[25]
    # Colour count and bits per pixel as the entry tells them; Windows reads
    # the PNG's own header for the pixels.
    bits = 32 if colour_type in (2, 6) else bit_depth
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, bits, len(png),
                        len(header) + 16)
    with open(target, "wb") as f:
        f.write(header + entry + png)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
