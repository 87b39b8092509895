#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""Fails, naming file and line, when an #include "..." points up a layer or
from one window to another.

The layers: the engine at the bottom; cli on the engine; desktop on Qt,
the window systems, cli and the engine; forms on desktop and the engine;
windows on forms and the engine; app on everything. A layer's backends
sit in folders of its own (desktop/x11/) and count as the layer. The generated
vantrel/version.h is the build's own, open to the layers that show the
version.

The tests follow the same layers: a suite or test header in tests/LAYER/
may include what LAYER may, and the test headers of tests/LAYER/ and of the
folders of the layers below. A file may include the meta-object code of
its own classes ("name.moc").
Usage: check_includes.py SOURCE_DIR
"""
import pathlib
import re
import sys

# What each layer may include besides itself.
ALLOWED = {
    "engine": set(),
    "cli": {"engine", "vantrel"},
    "desktop": {"cli", "engine"},
    "forms": {"desktop", "engine"},
    "windows": {"forms", "engine", "vantrel"},
    "app": {"windows", "forms", "desktop", "engine", "cli", "vantrel"},
}
# Headers in windows/ that every window shares; every other header there is
# a window's own.
SHARED_WINDOW_HEADERS = {"theme.h", "windowhost.h"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def sources(folder):
    return (path for path in sorted(folder.rglob("*")) if path.suffix in (".h", ".cpp"))


def includes(root, path):
    name = path.relative_to(root)
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        match = INCLUDE.match(line)
        if match:
            yield f"{name}:{number}", match.group(1)


def problems(root):
    for layer in ALLOWED:
        for path in sources(root / layer):
            for where, included in includes(root, path):
                # The meta-object code moc makes of the file's own classes.
                if included == f"{path.stem}.moc":
                    continue
                if "/" not in included:
                    yield f'{where}: "{included}" does not name its layer'
                    continue
                target, header = included.split("/", 1)
                if target != layer and target not in ALLOWED[layer]:
                    yield f'{where}: {layer}/ may not include "{included}"'
                elif layer == "windows" and target == "windows":
                    if header in SHARED_WINDOW_HEADERS:
                        continue
                    own = pathlib.PurePath(header).stem == path.stem
                    if not own or path.name in SHARED_WINDOW_HEADERS:
                        yield f'{where}: a window may not include another window\'s "{included}"'
    yield from test_problems(root)


def test_problems(root):
    tests = root / "tests"
    for folder in sorted(tests.iterdir()) if tests.is_dir() else ():
        if not folder.is_dir():
            continue
        layer = folder.name
        if layer not in ALLOWED:
            for path in sources(folder):
                yield f"{path.relative_to(root)}: tests/{layer}/ is not a layer's folder"
            continue
        below = ALLOWED[layer] | {layer}
        for path in sources(folder):
            for where, included in includes(root, path):
                if included == f"{path.stem}.moc":
                    continue
                parts = included.split("/")
                if parts[0] == "tests" and len(parts) > 2:
                    if parts[1] not in below:
                        yield f'{where}: tests/{layer}/ may not include "{included}"'
                elif len(parts) < 2:
                    yield f'{where}: "{included}" does not name its layer'
                elif parts[0] not in below:
                    yield f'{where}: tests/{layer}/ may not include "{included}"'


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_includes.py SOURCE_DIR")
    found = list(problems(pathlib.Path(sys.argv[1])))
    for problem in found:
        print(problem)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
