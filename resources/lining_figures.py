#!/usr/bin/python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""Derives the program's Garamond faces from Debian's EB Garamond 12 with
lining figures as their default digits.

EB Garamond draws old-style figures by default: a "1" as high as an "x", a
"3" hanging below the line. The program shows its answer as one digit, which
must read at a glance, and Qt 6.4 cannot ask a font for its lining figures,
so the digits are made lining in the faces themselves:

- Regular: the digits are mapped to the face's own lining figures (the
  glyphs of its lnum feature).
- Bold has no lining figures at all, so the Regular's lining outlines are
  emboldened to the Bold's stroke weight and replace its digits.

The Bold face declares "EB Garamond" a Reserved Font Name under the SIL Open
Font License 1.1, which a modified face may not use as its name, so both
derived faces are named VANTREL_FAMILY; their copyright and licence entries
are kept as they are.

    lining_figures.py REGULAR.otf BOLD.otf OUT_REGULAR.otf OUT_BOLD.otf
"""

import math
import sys

from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.recordingPen import RecordingPen
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.ttLib import TTFont

VANTREL_FAMILY = "Vantrel Garamond"
DIGITS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]

# How much wider the Bold's strokes are than the Regular's, in font units,
# measured across the stems of "l", "n", "o" and the digits: vertical stems
# 70-82 against 105-123, horizontal strokes 30-48 against 36-54.
BOLD_STEM_GAIN = 38
BOLD_BAR_GAIN = 6


def lining_glyphs(font):
    """The glyph that the lnum feature gives for each digit."""
    gsub = font["GSUB"].table
    mapping = {}
    for record in gsub.FeatureList.FeatureRecord:
        if record.FeatureTag != "lnum":
            continue
        for index in record.Feature.LookupListIndex:
            for subtable in gsub.LookupList.Lookup[index].SubTable:
                mapping.update(getattr(subtable, "mapping", {}) or {})
    missing = [d for d in DIGITS if d not in mapping]
    if missing:
        sys.exit(f"lining_figures.py: no lining figure for {', '.join(missing)}")
    return {d: mapping[d] for d in DIGITS}


def rename(font, style):
    names = font["name"]
    postscript = VANTREL_FAMILY.replace(" ", "") + "-" + style
    for name_id in (1, 2, 3, 4, 6, 16, 17, 18):
        names.removeNames(nameID=name_id)
    for name_id, text in (
        (1, VANTREL_FAMILY),
        (2, style),
        (3, postscript),
        (4, f"{VANTREL_FAMILY} {style}"),
        (6, postscript),
    ):
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)
    cff = font["CFF "].cff
    top = cff.topDictIndex[0]
    cff.fontNames = [postscript]
    top.FamilyName = VANTREL_FAMILY
    top.FullName = f"{VANTREL_FAMILY} {style}"


def map_digits(font, glyphs):
    for table in font["cmap"].tables:
        for digit, name in enumerate(DIGITS):
            code = ord("0") + digit
            if code in table.cmap:
                table.cmap[code] = glyphs[name]


def contours(recording):
    """The outline as closed point lists, each point with the pen operator
    that ends at it, so that it can be drawn again once moved."""
    result, current = [], None
    for op, points in recording.value:
        if op == "moveTo":
            current = [("moveTo", list(points))]
        elif op in ("lineTo", "curveTo", "qCurveTo"):
            current.append((op, list(points)))
        elif op in ("closePath", "endPath"):
            result.append(current)
            current = None
    return result


def signed_area(points):
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]))


def embolden(points, orientation_ccw, xstrength, ystrength):
    """Moves every point of one closed contour outwards along the bisector of
    its two edges, as FreeType's FT_Outline_EmboldenXY does: the strokes get
    xstrength wider and ystrength taller, the glyph moves by half of each."""
    xs, ys = xstrength / 2, ystrength / 2
    count = len(points)
    moved = list(points)

    def edge(a, b):
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy)
        return (dx / length, dy / length, length) if length else None

    for i in range(count):
        # The nearest distinct neighbours on either side.
        j = (i - 1) % count
        while j != i and points[j] == points[i]:
            j = (j - 1) % count
        k = (i + 1) % count
        while k != i and points[k] == points[i]:
            k = (k + 1) % count
        incoming, outgoing = edge(points[j], points[i]), edge(points[i], points[k])
        if not incoming or not outgoing:
            continue
        d = incoming[0] * outgoing[0] + incoming[1] * outgoing[1]
        shift_x = shift_y = 0.0
        if d > -0.9375:  # not a turn of more than about 160 degrees
            d += 1
            shift_x = incoming[1] + outgoing[1]
            shift_y = incoming[0] + outgoing[0]
            if orientation_ccw:
                shift_y = -shift_y
            else:
                shift_x = -shift_x
            q = outgoing[0] * incoming[1] - outgoing[1] * incoming[0]
            if not orientation_ccw:
                q = -q
            shortest = min(incoming[2], outgoing[2])
            shift_x = shift_x * xs / d if xs * q <= shortest * d else shift_x * shortest / q
            shift_y = shift_y * ys / d if ys * q <= shortest * d else shift_y * shortest / q
        moved[i] = (points[i][0] + xs + shift_x, points[i][1] + ys + shift_y)
    return moved


def emboldened_glyph(glyph_set, name, xstrength, ystrength):
    recording = RecordingPen()
    glyph_set[name].draw(recording)
    shapes = contours(recording)
    flat = [[p for _, pts in shape for p in pts] for shape in shapes]
    # PostScript outlines run counter-clockwise around their ink.
    orientation_ccw = sum(signed_area(points) for points in flat) > 0
    result = RecordingPen()
    for shape, points in zip(shapes, flat):
        moved = iter(embolden(points, orientation_ccw, xstrength, ystrength))
        for op, pts in shape:
            getattr(result, op)(*[next(moved) for _ in pts])
        result.closePath()
    return result


def replace_digits(bold, regular, glyphs):
    top = bold["CFF "].cff.topDictIndex[0]
    private = top.Private
    nominal = getattr(private, "nominalWidthX", 0)
    regular_set = regular.getGlyphSet()
    for digit in DIGITS:
        source = glyphs[digit]
        advance = regular["hmtx"][source][0] + BOLD_STEM_GAIN
        outline = emboldened_glyph(regular_set, source, BOLD_STEM_GAIN, BOLD_BAR_GAIN)
        pen = T2CharStringPen(advance - nominal, None)
        outline.replay(pen)
        top.CharStrings[digit] = pen.getCharString(private=private, globalSubrs=top.GlobalSubrs)
        bounds = BoundsPen(None)
        outline.replay(bounds)
        bold["hmtx"][digit] = (advance, math.floor(bounds.bounds[0]))


def main(regular_in, bold_in, regular_out, bold_out):
    regular = TTFont(regular_in)
    bold = TTFont(bold_in)
    glyphs = lining_glyphs(regular)

    replace_digits(bold, regular, glyphs)
    map_digits(regular, glyphs)
    rename(regular, "Regular")
    rename(bold, "Bold")
    regular.save(regular_out)
    bold.save(bold_out)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
