#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""Installs the build into a scratch prefix and checks what lands where.

The scratch root is laid out like a system (<root>/usr/...), so that
appstreamcli validate-tree can read it afterwards.
"""
import argparse
import configparser
import gzip
import os
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def installed_files(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def png_size(path):
    with open(path, "rb") as png:
        head = png.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        fail(f"{path} is not a PNG image")
    return struct.unpack(">II", head[16:24])


def same_bytes(installed, original):
    with open(installed, "rb") as a, open(original, "rb") as b:
        if a.read() != b.read():
            fail(f"{installed} differs from {original}")


def main():
    parser = argparse.ArgumentParser()
    for option in ("cmake", "build", "root", "bindir", "datadir", "mandir", "docdir", "app-id",
                   "desktop", "icons", "metainfo", "release", "manpage", "copyright", "changelog"):
        parser.add_argument(f"--{option}", required=True)
    parser.add_argument("--icon-sizes", type=int, nargs="+", required=True)
    args = parser.parse_args()

    shutil.rmtree(args.root, ignore_errors=True)
    prefix = os.path.join(args.root, "usr")
    environment = dict(os.environ)
    environment.pop("DESTDIR", None)
    subprocess.run([args.cmake, "--install", args.build, "--prefix", prefix],
                   check=True, env=environment)

    program = f"usr/{args.bindir}/vantrel"
    desktop = f"usr/{args.datadir}/applications/{args.app_id}.desktop"
    icons = {size: f"usr/{args.datadir}/icons/hicolor/{size}x{size}/apps/{args.app_id}.png"
             for size in args.icon_sizes}
    metainfo = f"usr/{args.datadir}/metainfo/{args.app_id}.metainfo.xml"
    manpage = f"usr/{args.mandir}/man1/vantrel.1.gz"
    copyright = f"usr/{args.docdir}/copyright"
    changelog = f"usr/{args.docdir}/changelog.gz"

    found = installed_files(args.root)
    expected = {program, desktop, metainfo, manpage, copyright, changelog, *icons.values()}
    if found != expected:
        fail(f"installed {sorted(found)}, expected {sorted(expected)}")

    path = lambda relative: os.path.join(args.root, relative)
    if not os.access(path(program), os.X_OK):
        fail(f"{program} is not executable")
    with open(path(program), "rb") as binary:
        if binary.read(4) != b"\x7fELF":
            fail(f"{program} is not an ELF executable")

    same_bytes(path(desktop), args.desktop)
    for size, icon in icons.items():
        same_bytes(path(icon), os.path.join(args.icons, f"icon-{size}.png"))
        if png_size(path(icon)) != (size, size):
            fail(f"{icon} is {png_size(path(icon))}, not {size} x {size} as its folder says")
    same_bytes(path(metainfo), args.metainfo)
    same_bytes(path(copyright), args.copyright)
    with gzip.open(path(manpage)) as installed, open(args.manpage, "rb") as original:
        if installed.read() != original.read():
            fail(f"{manpage} does not unpack to {args.manpage}")
    with gzip.open(path(changelog)) as installed, open(args.changelog, "rb") as original:
        if installed.read() != original.read():
            fail(f"{changelog} does not unpack to {args.changelog}")

    # The three files must name one another as installed.
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(path(desktop), encoding="utf-8")
    section = entry["Desktop Entry"]
    for name in ["Desktop Entry"] + [f"Desktop Action {action}"
                                     for action in section.get("Actions", "").split(";") if action]:
        if entry[name]["Exec"].split()[0] != os.path.basename(program):
            fail(f"[{name}] Exec={entry[name]['Exec']} does not start the installed {program}")
    if section["Icon"] != args.app_id:
        fail(f"Icon={section['Icon']} is not the installed icon {args.app_id}")

    component = ElementTree.parse(path(metainfo)).getroot()
    if component.findtext("id") != args.app_id:
        fail(f"metainfo id {component.findtext('id')} is not {args.app_id}")
    launchable = component.findtext("launchable[@type='desktop-id']")
    if launchable != os.path.basename(desktop):
        fail(f"metainfo launches {launchable}, installed is {os.path.basename(desktop)}")
    binary = component.findtext("provides/binary")
    if binary != os.path.basename(program):
        fail(f"metainfo provides binary {binary}, installed is {program}")
    releases = [release.get("version") for release in component.iterfind("releases/release")]
    if args.release not in releases:
        fail(f"metainfo releases {releases} lack the program's version {args.release}")

    print(f"installed under {args.root}:")
    for relative in sorted(found):
        print(f"  {relative}")


if __name__ == "__main__":
    main()
