#!/usr/bin/env python3
"""Fails, naming file and line, when an #include "..." points up a layer or
from one window to another.

The layers: the engine at the bottom; desktop on Qt, the window systems
and the engine's terminal text; cli on the engine; forms on desktop and the engine;
windows on forms and the engine; app on everything. The generated
vantrel/version.h is the build's own, open to the layers that show the
version. A file may include the meta-object code of its own classes
("name.moc"). Usage: check_includes.py SOURCE_DIR
"""
import pathlib
import re
import sys

# What each layer may include besides itself.
ALLOWED = {
    "engine": set(),
    "cli": {"engine", "vantrel"},
    "desktop": {"engine"},
    "forms": {"desktop", "engine"},
    "windows": {"forms", "engine", "vantrel"},
    "app": {"windows", "forms", "desktop", "engine", "cli", "vantrel"},
}
# Headers in windows/ that every window shares; every other header there is
# a window's own.
SHARED_WINDOW_HEADERS = {"theme.h", "windowhost.h"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def problems(root):
    for layer in ALLOWED:
        for path in sorted((root / layer).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            name = path.relative_to(root)
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                included = match.group(1)
                where = f"{name}:{number}"
                # The meta-object code moc makes of the file's own classes.
                if included == path.stem + ".moc":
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


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_includes.py SOURCE_DIR")
    found = list(problems(pathlib.Path(sys.argv[1])))
    for problem in found:
        print(problem)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
