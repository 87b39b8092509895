#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""Prints the Windows packages' sizes (the installer, the zip and the files
the installer puts on disk) against the last release's, as the table of
docs/performance.md gives them, and against each one's goal there."""

import argparse
import os
import re
import sys

UNITS = {"MB": 1000 ** 2, "MiB": 1024 ** 2}
SIZE = re.compile(r"([0-9.]+) (MB|MiB)")


def parse_size(text):
    """Bytes of a figure such as '8.5 MB' or '25.7 MiB', and its unit."""
    match = SIZE.search(text)
    if not match:
        return None, None
    return float(match.group(1)) * UNITS[match.group(2)], match.group(2)


def release_figures(performance_md):
    """Each package's row of the sizes table: its last release's size and goal."""
    rows = {}
    with open(performance_md, encoding="utf-8") as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) == 3 and cells[0] in ("Installer", "Portable zip", "Installed files"):
                rows[cells[0]] = (parse_size(cells[1]), parse_size(cells[2]))
    return rows


def tree_size(folder):
    total = 0
    for root, _, names in os.walk(folder):
        total += sum(os.path.getsize(os.path.join(root, n)) for n in names)
    return total


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--setup", required=True, help="the installer")
    parser.add_argument("--zip", required=True, help="the portable zip")
    parser.add_argument("--stage", required=True, help="the installed files' folder")
    parser.add_argument("--figures", required=True, help="docs/performance.md")
    args = parser.parse_args()

    rows = release_figures(args.figures)
    measured = {"Installer": os.path.getsize(args.setup),
                "Portable zip": os.path.getsize(args.zip),
                "Installed files": tree_size(args.stage)}
    missing = [name for name in measured if name not in rows or rows[name][0][0] is None]
    if missing:
        sys.exit(f"{args.figures}: no last release's size for {', '.join(missing)}")
    for name, size in measured.items():
        (release, unit), (goal, goal_unit) = rows[name]
        line = (f"Windows {name.lower()}: {size / UNITS[unit]:.2f} {unit} ({size:,} bytes), "
                f"last release {release / UNITS[unit]:.1f} {unit}, {size / release:.2f}")
        if goal is not None:
            met = size <= goal
            line += (f"; goal ≤ {goal / UNITS[goal_unit]:g} {goal_unit} "
                     f"({'met' if met else 'NOT met'})")
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
