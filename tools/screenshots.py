#!/usr/bin/python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""Takes a picture of each of the five windows, with the window manager's
frame around it, on the desktop it runs on. Run by tools/screenshots under
e2e/desktop.sh; uses the end-to-end tests' driver to reach each window.

Usage: screenshots.py PROGRAM DIRECTORY
Writes main.png, interpreting.png, result.png, notice.png and about.png.
"""

import os
import re
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from accessibility import Desktop  # noqa: E402
from checks import check, contrast_ratio  # noqa: E402
from design import DRAWN_BORDER, TWIPS_PER_PIXEL  # noqa: E402
from processes import run  # noqa: E402
from program import Program  # noqa: E402
from session import Session  # noqa: E402
from xinput import press  # noqa: E402
from xserver import frame_extents, x_geometry  # noqa: E402

# The screenshot tour: each of the five windows, saved as a PNG with the
# window manager's frame around it. The labels that flash take a random
# colour from the palette, now and then one close to what lies behind
# them; a picture is taken again until every one of them stands out.

# The labels that change colour, or lie on the main window's changing
# shape, by window, in twips within the client area.
CHANGING_LABELS = {
    "main": [(1080, 480, 6135, 495), (480, 1560, 2775, 615), (1680, 2520, 735, 375),
             (3600, 2520, 855, 375), (5520, 2520, 735, 375)],
    "interpreting": [(1440, 960, 2055, 375)],
    "result": [(3000, 5520, 975, 495)],
    "notice": [(1920, 1440, 735, 375)],
    "about": [],
}
# The contrast that large text needs to be read comfortably (WCAG's 3:1).
LEGIBLE_CONTRAST = 3.0


def save_window(window, path):
    x, y, w, h = x_geometry(window.xid)
    left, right, top, bottom = frame_extents(window.xid) or (0, 0, 0, 0)
    crop = "{}x{}+{}+{}".format(w + left + right, h + top + bottom, x - left, y - top)
    run("import", "-window", "root", "-crop", crop, "+repage", path)
    return left, top


def text_contrast(path, rect):
    """The contrast ratio of a label's text against what lies behind it.
    The background is read from the label's top and bottom rows, which
    the text leaves nearly untouched; the text colour is the
    commonest colour of the rest that is not background."""
    left, top, width, height = rect
    geometry = "{}x{}+{}+{}".format(width, height, left, top)
    output = run("convert", path, "-crop", geometry, "+repage", "txt:-")
    pixels = {}
    for line in output.splitlines():
        found = re.match(r"(\d+),(\d+):\s*\(\s*(\d+),\s*(\d+),\s*(\d+)", line)
        if found:
            x, y, *rgb = (int(v) for v in found.groups())
            pixels[(x, y)] = tuple(rgb)
    edge = [colour for (x, y), colour in pixels.items() if y in (0, height - 1)]
    backgrounds = {colour for colour in set(edge) if edge.count(colour) >= len(edge) / 10}
    counts = {}
    for colour in pixels.values():
        if all(sum((a - b) ** 2 for a, b in zip(colour, bg)) > 40 ** 2 for bg in backgrounds):
            counts[colour] = counts.get(colour, 0) + 1
    if not counts or not backgrounds:
        return 1.0
    text = max(counts, key=counts.get)
    return min(contrast_ratio(text, bg) for bg in backgrounds)


def save_legible(session, window, path, attempts=25):
    border = 0 if window.kind == "result" else DRAWN_BORDER
    best = None
    for _ in range(attempts):
        left, top = save_window(window, path)
        windows, _ = session.program.shown_windows()
        check([w.kind for w in windows] == [window.kind],
              "the {} window went while it was photographed".format(window.kind))
        rects = [(round(x / TWIPS_PER_PIXEL) + left + border, round(y / TWIPS_PER_PIXEL) + top + border,
                  round(w / TWIPS_PER_PIXEL), round(h / TWIPS_PER_PIXEL))
                 for x, y, w, h in CHANGING_LABELS[window.kind]]
        worst = min((text_contrast(path, rect) for rect in rects), default=21.0)
        if best is None or worst > best[0]:
            with open(path, "rb") as picture:
                best = (worst, picture.read())
        if worst >= LEGIBLE_CONTRAST:
            break
        time.sleep(0.05)
    with open(path, "wb") as picture:
        picture.write(best[1])
    print("    wrote {} (least text contrast {:.1f}:1)".format(path, best[0]))


def screenshot_tour(s, directory):
    name = "Ada Lovelace"
    picture = lambda kind: os.path.join(directory, kind + ".png")
    main = s.fresh_main()
    s.type_name(main, name, name)
    save_legible(s, main, picture("main"), attempts=80)
    press("Return")
    save_legible(s, s.only_window("interpreting"), picture("interpreting"), attempts=10)
    result = s.only_window("result")
    s.check_result(result, name)
    save_legible(s, result, picture("result"))
    s.click_button(result, "Again")
    s.fresh_main()
    press("Return")
    save_legible(s, s.only_window("notice"), picture("notice"))
    press("Return")
    main = s.fresh_main()
    s.click_button(main, "About")
    save_legible(s, s.only_window("about"), picture("about"))



def main():
    if len(sys.argv) < 3 or not os.environ.get("DISPLAY"):
        sys.exit(__doc__)
    program_path, directory = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(directory, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="vantrel-screenshots-") as log_dir:
        program = Program(program_path, Desktop(), log_dir)
        try:
            screenshot_tour(Session(program), directory)
        except Exception:
            print(program.output(), file=sys.stderr)
            raise
        finally:
            program.stop()


if __name__ == "__main__":
    main()
