#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""Fails, naming each file, when a C or C++ source of the tree is not as
clang-format (with the tree's .clang-format) would write it.

Build folders (build*), hidden folders and the Python virtual environments
of a developer's checkout are left out: they hold generated code.
Usage: check_format.py SOURCE_DIR [CLANG_FORMAT]
"""
import os
import pathlib
import subprocess
import sys

SUFFIXES = {".c", ".cpp", ".h"}


def sources(root):
    # Pruned while walking: a build folder may change under the walk (a
    # Wine prefix being made, say), and nothing in it is looked at.
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders
                               if not d.startswith(".") and not d.startswith("build"))
        for name in sorted(files):
            path = pathlib.Path(folder, name)
            if path.suffix in SUFFIXES:
                yield path


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    clang_format = sys.argv[2] if len(sys.argv) > 2 else "clang-format"
    unformatted = []
    for path in sources(root):
        result = subprocess.run([clang_format, "--dry-run", "--Werror", str(path)],
                                capture_output=True, text=True)
        if result.returncode != 0:
            unformatted.append(path.relative_to(root))
    for path in unformatted:
        print(f"{path}: not as clang-format writes it (run clang-format -i {path})")
    return 1 if unformatted else 0


if __name__ == "__main__":
    sys.exit(main())
