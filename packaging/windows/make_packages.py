#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""Writes the Windows installer and the portable zip from the installed tree.

The installer's lists of files to put in place and to remove are made here
from the tree, so that the uninstaller removes exactly what was installed;
the zip holds the same files under one folder.
"""

import argparse
import os
import subprocess
import sys
import zipfile


def tree(stage):
    files, folders = [], []
    for root, dirs, names in os.walk(stage):
        dirs.sort()
        relative = os.path.relpath(root, stage)
        if relative != ".":
            folders.append(relative)
        files.extend(os.path.normpath(os.path.join(relative, n)) for n in sorted(names))
    return files, folders


def windows(path):
    return path.replace("/", "\\")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--stage", required=True)
    parser.add_argument("--nsi", required=True)
    parser.add_argument("--makensis", required=True)
    parser.add_argument("--zip", required=True)
    parser.add_argument("--zip-folder", required=True)
    parser.add_argument("--strip", required=True)
    parser.add_argument("--define", action="append", default=[],
                        help="NAME=VALUE, a define for the installer's script")
    args = parser.parse_args()

    files, folders = tree(args.stage)
    # The libraries as they come are built with their symbols; the
    # program's own executables CMake has stripped already.
    libraries = [os.path.join(args.stage, f) for f in files if f.endswith(".dll")]
    subprocess.run([args.strip, "--strip-unneeded", *libraries], check=True)
    if "vantrel.exe" not in files:
        sys.exit(f"{args.stage}: no vantrel.exe installed")
    out = os.path.dirname(os.path.abspath(args.nsi))
    with open(os.path.join(out, "files.nsh"), "w", encoding="utf-8") as nsh:
        for folder in [""] + folders:
            target = "$INSTDIR" + ("\\" + windows(folder) if folder else "")
            nsh.write(f'SetOutPath "{target}"\n')
            for f in files:
                if os.path.dirname(f) == folder:
                    nsh.write(f'File "{os.path.join(args.stage, f)}"\n')
        nsh.write('SetOutPath "$INSTDIR"\n')
    with open(os.path.join(out, "unfiles.nsh"), "w", encoding="utf-8") as nsh:
        for f in files:
            nsh.write(f'Delete "$INSTDIR\\{windows(f)}"\n')
        for folder in reversed(folders):
            nsh.write(f'RMDir "$INSTDIR\\{windows(folder)}"\n')
    size_kb = sum(os.path.getsize(os.path.join(args.stage, f)) for f in files) // 1024
    defines = [f"-D{d}" for d in args.define]
    subprocess.run([args.makensis, "-V2", "-NOCD", f"-DESTIMATED_KB={size_kb}", *defines, args.nsi],
                   cwd=out, check=True)

    # Fixed times and modes, so that the same files give the same zip.
    with zipfile.ZipFile(args.zip + ".part", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for f in files:
            info = zipfile.ZipInfo(f"{args.zip_folder}/{f}", date_time=(2004, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            with open(os.path.join(args.stage, f), "rb") as data:
                z.writestr(info, data.read())
    os.replace(args.zip + ".part", args.zip)


if __name__ == "__main__":
    main()
