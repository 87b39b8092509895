#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""Wine prefixes for the Windows build's tests, each made in a moment and
small on disk from one template a build (wineboot run once):

    tools/wine_prefix.py TEMPLATE PREFIX

makes PREFIX afresh (removing what was there) from TEMPLATE, booting the
template first if it is missing or from another Wine. Debian's Wine copies
some 630 MB of its real PE DLLs into every prefix's C:\\windows; a prefix
made here shares those files with the template as hard links, and has a
copy of its own of everything else: the registry, win.ini, the manifests,
the users' folders.

That sharing is safe because nothing writes into those DLLs in place once
the template is made. The one writer is setupapi's fake-DLL installer,
which truncates and rewrites an existing built-in DLL when wineboot updates
a prefix; wineboot updates only when the prefix's .update-timestamp differs
from Wine's wine.inf (or when told to with -u), and the template and every
prefix made from it say "disable" there. The registry files must be copies:
wineserver saves a hive into a temporary file renamed over the old one, but
straight into the file when it has more than one link."""

import fcntl
import os
import shutil
import subprocess
import sys

# Under drive_c, the one folder whose DLLs are shared.
SHARED = os.path.join("drive_c", "windows")
# In the template: the Wine it was booted with.
STAMP = "vantrel-template"


def wine_environment(prefix):
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all")
    env.setdefault("WINEDLLOVERRIDES", "mscoree,mshtml=")
    # The same template whatever the display of the test that asked first.
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def wine_version():
    return subprocess.run(["wine", "--version"], capture_output=True, text=True,
                          check=True).stdout.strip()


def template_is_current(template, version):
    try:
        with open(os.path.join(template, STAMP)) as f:
            return f.read().strip() == version
    except OSError:
        return False


def boot_template(template, version):
    """wineboot's prefix, made aside and put in place whole, so that one
    interrupted is never taken for a template."""
    made = template + ".new"
    shutil.rmtree(made, ignore_errors=True)
    env = wine_environment(made)
    boot = subprocess.run(["wineboot", "-i"], env=env, capture_output=True, text=True,
                          timeout=600)
    if boot.returncode != 0 or not os.path.exists(os.path.join(made, "system.reg")):
        raise RuntimeError("wineboot could not make the template {}: {}".format(
            made, boot.stderr.strip()))
    # The registry written out whole before the files are shared.
    subprocess.run(["wineserver", "-w"], env=env, check=True, timeout=600)
    with open(os.path.join(made, ".update-timestamp"), "w") as f:
        f.write("disable\n")
    with open(os.path.join(made, STAMP), "w") as f:
        f.write(version + "\n")
    # Prefixes made from an old template keep their own links to its files.
    shutil.rmtree(template, ignore_errors=True)
    os.rename(made, template)


def ensure_template(template):
    """The template, booted unless it is there from this Wine already; one
    boot however many ask at once."""
    version = wine_version()
    if template_is_current(template, version):
        return
    os.makedirs(os.path.dirname(os.path.abspath(template)), exist_ok=True)
    with open(template + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not template_is_current(template, version):
            boot_template(template, version)


def is_pe_image(path):
    with open(path, "rb") as f:
        return f.read(2) == b"MZ"


def make(prefix, template):
    """PREFIX made afresh from the template: a prefix there already is
    removed, a folder there that is not one is refused."""
    if (os.path.isdir(prefix) and os.listdir(prefix)
            and not os.path.exists(os.path.join(prefix, "system.reg"))):
        raise RuntimeError("{} is there and is not a Wine prefix".format(prefix))
    ensure_template(template)
    template = os.path.abspath(template)
    shared = os.path.join(template, SHARED) + os.sep
    remove(prefix)

    def place(source, target):
        # Regular files alone reach here (symbolic links are copied as
        # links); a link is made to the template's own file, never to one
        # outside it.
        if (source.startswith(shared) and not os.path.islink(source)
                and is_pe_image(source)):
            try:
                os.link(source, target, follow_symlinks=False)
                return target
            except OSError:
                pass  # another file system: a copy
        return shutil.copy2(source, target)

    made = prefix + ".new"
    shutil.rmtree(made, ignore_errors=True)
    shutil.copytree(template, made, symlinks=True, copy_function=place,
                    ignore=lambda folder, names: [STAMP] if folder == template else [])
    os.rename(made, prefix)


def remove(prefix):
    """The prefix gone, with the Wine server that still runs in it."""
    if os.path.exists(os.path.join(prefix, "system.reg")):
        subprocess.run(["wineserver", "-k"], env=wine_environment(prefix),
                       capture_output=True, timeout=600)
    shutil.rmtree(prefix, ignore_errors=True)


def main(arguments):
    if len(arguments) != 2:
        print("usage: wine_prefix.py TEMPLATE PREFIX", file=sys.stderr)
        return 2
    template, prefix = arguments
    try:
        make(prefix, template)
    except (OSError, RuntimeError, subprocess.SubprocessError) as error:
        print("wine_prefix.py: {}".format(error), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
