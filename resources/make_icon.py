#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""Draws the program icon: a tilted two-armed spiral galaxy with a warm core
and blue-violet arms, on a deep navy ground scattered with small stars.

Drawn afresh at each size a Windows icon holds (16, 20, 24, 32, 40, 48, 64
and 256 pixels: 100 % to 200 % of the small and large icons, and Explorer's
largest views), not scaled from one picture. Writes next to this script:

- icons/icon-N.png, each size in 32-bit colour with alpha (RGBA), which the
  Linux desktop also takes (the sizes the hicolor theme has folders for);
- icon.png, the 32-pixel one in an 8-bit palette (the program's window icon);
- icon.ico, every size as Windows reads them: 32-bit BGRA bitmaps with
  their AND masks, and the 256-pixel one as PNG (packaging/windows/png_to_ico.py
  makes the same file from icons/ at build time).

Standard library only, and deterministic, so the committed files can be
checked by running it again (it takes a minute for the 256-pixel one):

    python3 resources/make_icon.py
"""

import math
import os
import random
import struct
import sys
import zlib

SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
DESIGN_SIZE = 32  # the size the stars are placed on, a pixel each
SEED = 1961

TILT = math.radians(-32.0)  # direction of the galaxy's long axis on screen
INCLINATION = 0.62  # minor/major axis ratio of the disc as seen
PITCH = math.radians(21.0)  # opening angle of the logarithmic arms
ARMS = 2
SCALE = 0.94  # disc radius in units of the half-width of the icon

GROUND_TOP = (0.035, 0.045, 0.115)
GROUND_BOTTOM = (0.008, 0.010, 0.035)
CORE = (1.00, 0.84, 0.52)
INNER_ARM = (0.78, 0.80, 1.00)
OUTER_ARM = (0.50, 0.40, 0.95)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def smoothstep(e0, e1, x):
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3.0 - 2.0 * t)


def make_knots(rng):
    # Bright star-forming clumps sit on the arms; placing them along the
    # spiral itself (not at random) is what makes the arms read as arms.
    knots = []
    for arm in range(ARMS):
        for _ in range(7):
            r = rng.uniform(0.22, 0.80)
            theta = math.log(r) / math.tan(PITCH) + arm * 2.0 * math.pi / ARMS
            theta += rng.uniform(-0.18, 0.18)
            knots.append((r * math.cos(theta), r * math.sin(theta),
                          rng.uniform(0.025, 0.045), rng.uniform(0.5, 1.0)))
    return knots


def galaxy_light(x, y, knots):
    """Light emitted at screen point (x, y), both in [-1, 1], y downwards."""
    # Undo the tilt and the inclination to get coordinates in the disc plane.
    c, s = math.cos(TILT), math.sin(TILT)
    u = (x * c + y * s) / SCALE
    v = (-x * s + y * c) / (INCLINATION * SCALE)
    r = math.hypot(u, v)
    theta = math.atan2(v, u)

    # Bulge: a bright, compact core and a wider warm halo around it.
    core = 2.8 * math.exp(-(r / 0.10) ** 2) + 0.65 * math.exp(-r / 0.18)

    # Arms: the phase is constant along r = a * exp(theta * tan(pitch)).
    arms = 0.0
    if r > 1e-6:
        phase = theta - math.log(r) / math.tan(PITCH)
        wave = 0.5 + 0.5 * math.cos(ARMS * phase)
        ridge = wave ** 3.0
        envelope = math.exp(-r / 0.36) * smoothstep(0.05, 0.22, r)
        envelope *= 1.0 - smoothstep(0.78, 1.08, r)
        arms = 1.7 * ridge * envelope + 0.16 * envelope

    knot_light = 0.0
    for ku, kv, kr, kb in knots:
        d2 = (u - ku) ** 2 + (v - kv) ** 2
        knot_light += kb * math.exp(-d2 / (kr * kr))
    knot_light *= 0.7

    arm_colour = mix(INNER_ARM, OUTER_ARM, smoothstep(0.15, 0.75, r))
    return tuple(core * cc + arms * ac + knot_light * ac
                 for cc, ac in zip(CORE, arm_colour))


def tone_map(value):
    # Soft exposure curve: the core saturates to white-yellow without the
    # hard clipping edge a plain min(1, x) would leave around it.
    return 1.0 - math.exp(-1.6 * value)


def supersample(size):
    # 8x8 samples per pixel keep the thin arms smooth at 32 px; larger
    # pictures need fewer for the same smoothness.
    return max(2, min(8, 256 // size))


def render(size):
    rng = random.Random(SEED)
    knots = make_knots(rng)
    pixels = []
    n = supersample(size)
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    x = ((px + (sx + 0.5) / n) / size) * 2.0 - 1.0
                    y = ((py + (sy + 0.5) / n) / size) * 2.0 - 1.0
                    light = galaxy_light(x, y, knots)
                    for i in range(3):
                        acc[i] += light[i]
            ground = mix(GROUND_TOP, GROUND_BOTTOM, py / (size - 1))
            row.append([ground[i] + tone_map(acc[i] / (n * n))
                        for i in range(3)])
        pixels.append(row)
    add_stars(pixels, rng, size)
    return [[tuple(max(0, min(255, int(round(ch * 255.0)))) for ch in p)
             for p in row] for row in pixels]


def add_stars(pixels, rng, size):
    # Stars are placed on the 32-pixel design's pixels, not supersampled,
    # so they stay crisp points; at another size each covers the pixels
    # its square falls on, by the area it covers of each. They keep clear
    # of the galaxy's disc.
    placed = []
    tries = 0
    while len(placed) < 11 and tries < 1000:
        tries += 1
        px, py = rng.randrange(1, DESIGN_SIZE - 1), rng.randrange(1, DESIGN_SIZE - 1)
        x = (px + 0.5) / DESIGN_SIZE * 2.0 - 1.0
        y = (py + 0.5) / DESIGN_SIZE * 2.0 - 1.0
        c, s = math.cos(TILT), math.sin(TILT)
        u = (x * c + y * s) / SCALE
        v = (-x * s + y * c) / (INCLINATION * SCALE)
        if math.hypot(u, v) < 1.0:
            continue
        if any(abs(px - qx) + abs(py - qy) < 5 for qx, qy in placed):
            continue
        placed.append((px, py))
        brightness = rng.choice((0.25, 0.35, 0.45, 0.6, 0.85))
        tint = rng.choice(((1.0, 1.0, 1.0), (0.80, 0.88, 1.0),
                           (0.90, 0.94, 1.0)))
        star = [brightness * t for t in tint]
        # The star's square: one pixel at the design's size, growing only
        # with the square root of the scale, so that it stays a point.
        scale = size / DESIGN_SIZE
        side = math.sqrt(scale)
        cx, cy = (px + 0.5) * scale, (py + 0.5) * scale
        blend(pixels, cx, cy, side, star, 1.0)
        if brightness >= 0.85:
            # The brightest stars get a faint cross so they twinkle.
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                blend(pixels, cx + dx * side, cy + dy * side, side, star, 0.3)


def blend(pixels, cx, cy, side, colour, amount):
    """Adds light to the pixels a square of that side centred on (cx, cy)
    covers, each by the share of it covered; a square smaller than a pixel
    spreads its light and keeps the brightness of one pixel's worth."""
    size = len(pixels)
    left, top = cx - side / 2, cy - side / 2
    right, bottom = left + side, top + side
    for y in range(max(0, int(math.floor(top))), min(size, math.ceil(bottom))):
        for x in range(max(0, int(math.floor(left))), min(size, math.ceil(right))):
            cover = (min(right, x + 1) - max(left, x)) * (min(bottom, y + 1) - max(top, y))
            if cover <= 1e-9:
                continue
            share = cover / min(1.0, side * side)
            p = pixels[y][x]
            for i in range(3):
                p[i] = p[i] + amount * min(1.0, share) * colour[i]


def median_cut(colours, limit):
    """Palette of at most `limit` colours: split the box with the widest
    channel range at its median until there are enough boxes."""
    boxes = [sorted(set(colours))]
    while len(boxes) < limit:
        best, best_range = None, 0
        for index, box in enumerate(boxes):
            if len(box) < 2:
                continue
            spread = max(max(c[i] for c in box) - min(c[i] for c in box)
                         for i in range(3))
            if spread > best_range:
                best, best_range = index, spread
        if best is None:
            break
        box = boxes.pop(best)
        channel = max(range(3), key=lambda i: max(c[i] for c in box)
                      - min(c[i] for c in box))
        box.sort(key=lambda c: (c[channel], c))
        middle = len(box) // 2
        boxes += [box[:middle], box[middle:]]
    weights = {}
    for c in colours:
        weights[c] = weights.get(c, 0) + 1
    palette = []
    for box in boxes:
        total = sum(weights[c] for c in box)
        palette.append(tuple(
            int(round(sum(c[i] * weights[c] for c in box) / total))
            for i in range(3)))
    return sorted(set(palette))


def quantise(image):
    colours = [p for row in image for p in row]
    distinct = sorted(set(colours))
    palette = distinct if len(distinct) <= 256 else median_cut(colours, 256)
    lookup = {}
    for c in distinct:
        lookup[c] = min(range(len(palette)), key=lambda k: sum(
            (a - b) ** 2 for a, b in zip(c, palette[k])))
    indices = [[lookup[p] for p in row] for row in image]
    return palette, indices


def png_chunk(kind, data):
    body = kind + data
    return (struct.pack(">I", len(data)) + body
            + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF))


def encode_png(palette, indices):
    size = len(indices)
    raw = b"".join(b"\x00" + bytes(row) for row in indices)
    return (b"\x89PNG\r\n\x1a\n"
            + png_chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 3,
                                             0, 0, 0))
            + png_chunk(b"PLTE", b"".join(bytes(c) for c in palette))
            + png_chunk(b"IDAT", zlib.compress(raw, 9))
            + png_chunk(b"IEND", b""))


def encode_rgba_png(image):
    """An RGBA PNG of the picture, every pixel opaque: the icon is a
    square of night sky."""
    size = len(image)
    raw = b"".join(b"\x00" + b"".join(bytes(p) + b"\xff" for p in row) for row in image)
    return (b"\x89PNG\r\n\x1a\n"
            + png_chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6,
                                             0, 0, 0))
            + png_chunk(b"IDAT", zlib.compress(raw, 9))
            + png_chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = os.path.join(here, "icons")
    os.makedirs(folder, exist_ok=True)
    pngs = []
    for size in SIZES:
        image = render(size)
        if size == DESIGN_SIZE:
            palette, indices = quantise(image)
            with open(os.path.join(here, "icon.png"), "wb") as out:
                out.write(encode_png(palette, indices))
        path = os.path.join(folder, "icon-{}.png".format(size))
        with open(path, "wb") as out:
            out.write(encode_rgba_png(image))
        pngs.append(path)
    sys.path.insert(0, os.path.join(here, "..", "packaging", "windows"))
    import png_to_ico
    png_to_ico.main(os.path.join(here, "icon.ico"), pngs)


if __name__ == "__main__":
    main()
