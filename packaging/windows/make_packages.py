#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""Writes the Windows installer, the portable zip and the program's source
from the installed tree, and the manifests for winget and Scoop
(manifests.py).

The installer's lists of files to put in place and to remove are made here
from the tree, so that the uninstaller removes exactly what was installed;
the zip holds the same files under one folder, with a readme. The
executables, the installer and its uninstaller are signed (sign.py) when the
environment names a certificate. The zip's files carry the time of the
release's commit (SOURCE_DATE_EPOCH when set), so that the same commit gives
the same zip.
"""

import argparse
import datetime
import lzma
import os
import re
import shlex
import shutil
import subprocess
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import manifests  # noqa: E402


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


def release_epoch(source):
    """The release's time: SOURCE_DATE_EPOCH, or the time of the commit the
    source is at."""
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if not epoch:
        out = subprocess.run(["git", "-C", source, "log", "-1", "--format=%ct", "HEAD"],
                             capture_output=True, text=True)
        if out.returncode != 0:
            sys.exit(f"{source}: no commit to date the release by, and no SOURCE_DATE_EPOCH: "
                     f"{out.stderr.strip()}")
        epoch = out.stdout.strip()
    return int(epoch)


def zip_time(epoch):
    """A time as a zip stores it, in UTC."""
    moment = datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc)
    # A zip's times begin in 1980 and count seconds in twos.
    moment = max(moment, datetime.datetime(1980, 1, 1, tzinfo=datetime.timezone.utc))
    return moment.timetuple()[:5] + (moment.second - moment.second % 2,)


def write_source(source, archive, prefix):
    """The program's source at the release's commit, as git archive gives
    it (the same commit, the same bytes)."""
    with open(archive + ".part", "wb") as out:
        subprocess.run(["git", "-C", source, "archive", "--format=tar", f"--prefix={prefix}/",
                        "HEAD"], stdout=out, check=True)
    with open(archive + ".part", "rb") as tar, open(archive + ".gz.part", "wb") as out:
        subprocess.run(["gzip", "-9n"], stdin=tar, stdout=out, check=True)
    os.remove(archive + ".part")
    os.replace(archive + ".gz.part", archive)


# What the installer carries of the program's code: x86-64 executables and
# libraries.
CODE = (".exe", ".com", ".dll")

# x86-64 instructions that address memory relative to the next instruction
# (RIP-relative: ModRM with mod 00 and r/m 101) by a 32-bit displacement:
# with REX.W (48, 4C) or without a prefix, MOV, LEA, MOVSXD, CMP, ADD, SUB,
# TEST, XOR, OR and AND; and CALL and JMP through a pointer (FF 15, FF 25).
# The three kinds begin with different bytes, so at most one matches at a
# place; setuphelper.cpp finds the same ones in the same way.
_OPCODES = bytes([0x8B, 0x8D, 0x89, 0x3B, 0x39, 0x63, 0x03, 0x2B, 0x85, 0x33, 0x0B, 0x23, 0x3A,
                  0x38, 0x88, 0x8A])
_RIP_MODRM = bytes(m for m in range(256) if m & 0xC7 == 0x05)


def _one_of(values):
    return b"[" + b"".join(re.escape(bytes([v])) for v in values) + b"]"


_RIP_RELATIVE = re.compile(b"(?:" + _one_of(b"\x48\x4c") + _one_of(_OPCODES) + _one_of(_RIP_MODRM) +
                           b"|" + _one_of(_OPCODES) + _one_of(_RIP_MODRM) +
                           b"|\xff[\x15\x25])(....)", re.DOTALL)


def filter_code(data):
    """The bytes as the installer carries them, which setuphelper.exe puts
    back once the installer has written them: each RIP-relative displacement
    and then, by xz's x86 branch filter, each relative call and jump target
    made absolute, so that every use of the same data or function has the
    same four bytes, which LZMA finds repeated. liblzma applies its filter
    only on the way into a compressor, so its output is taken back out of
    the fastest LZMA2 raw, past the filter."""
    addressed = bytearray(data)
    for match in _RIP_RELATIVE.finditer(data):
        end = match.end(1)
        displacement = int.from_bytes(data[end - 4:end], "little")
        addressed[end - 4:end] = ((displacement + end) & 0xFFFFFFFF).to_bytes(4, "little")
    lzma2 = [{"id": lzma.FILTER_LZMA2, "preset": 0}]
    packed = lzma.compress(bytes(addressed), format=lzma.FORMAT_RAW,
                           filters=[{"id": lzma.FILTER_X86}] + lzma2)
    filtered = lzma.decompress(packed, format=lzma.FORMAT_RAW, filters=lzma2)
    if len(filtered) != len(data):
        sys.exit("the x86 branch filter changed a file's length")
    return filtered


def write_licence_page(stage, files, path):
    """The installer's licence page: the program's own terms first, then
    each of the third-party terms shipped in licences/, under its file's
    name."""
    own = os.path.join("licences", "vantrel.txt")
    others = [f for f in files if f.startswith("licences" + os.sep) and f.endswith(".txt")
              and f != own]
    parts = []
    for f in [own] + others:
        with open(os.path.join(stage, f), encoding="utf-8", errors="replace") as text:
            body = text.read().strip("\n")
        parts.append(body if f == own else f"{windows(f)}\n\n{body}")
    rule = "\n\n" + "-" * 72 + "\n\n"
    # UTF-8 with a byte-order mark, which NSIS reads as such.
    with open(path, "w", encoding="utf-8-sig", newline="\r\n") as page:
        page.write(rule.join(parts) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, fromfile_prefix_chars="@")
    parser.add_argument("--stage", required=True)
    parser.add_argument("--nsi", required=True)
    parser.add_argument("--makensis", required=True)
    parser.add_argument("--zip", required=True)
    parser.add_argument("--zip-folder", required=True)
    parser.add_argument("--strip", required=True)
    parser.add_argument("--define", action="append", default=[],
                        help="NAME=VALUE, a define for the installer's script")
    parser.add_argument("--setup", required=True)
    parser.add_argument("--readme", required=True)
    parser.add_argument("--source", required=True, help="the source checkout")
    parser.add_argument("--source-archive", required=True)
    parser.add_argument("--sign", required=True, help="sign.py")
    parser.add_argument("--sign-url", default="")
    parser.add_argument("--manifests", required=True, help="the folder for winget's and Scoop's")
    for name in ("identifier", "name", "publisher", "product-code", "description",
                 "package-version", "display-version", "web-page", "download-url"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()

    sign = [sys.executable, args.sign, "--url", args.sign_url]
    epoch = release_epoch(args.source)
    date_time = zip_time(epoch)

    files, folders = tree(args.stage)
    # The libraries as they come are built with their symbols; the
    # program's own executables CMake has stripped already. strip writes
    # the time into each file's PE header, the current one unless
    # SOURCE_DATE_EPOCH names another: the release's, so that the same
    # files come out the same every time (the executables again for that).
    strip_environment = dict(os.environ, SOURCE_DATE_EPOCH=str(epoch))
    libraries = [os.path.join(args.stage, f) for f in files if f.endswith(".dll")]
    subprocess.run([args.strip, "--strip-unneeded", *libraries], check=True,
                   env=strip_environment)
    executables = [os.path.join(args.stage, f) for f in files if f.endswith((".exe", ".com"))]
    subprocess.run([args.strip, *executables], check=True, env=strip_environment)
    if "vantrel.exe" not in files:
        sys.exit(f"{args.stage}: no vantrel.exe installed")
    subprocess.run([*sign, *(os.path.join(args.stage, f) for f in ("vantrel.exe", "vantrel.com"))],
                   check=True)
    out = os.path.dirname(os.path.abspath(args.nsi))
    # The installer's copies of the code, filtered (the zip takes the
    # stage's own).
    filtered = os.path.join(out, "filtered")
    shutil.rmtree(filtered, ignore_errors=True)
    code = [f for f in files if f.endswith(CODE)]
    for f in code:
        os.makedirs(os.path.dirname(os.path.join(filtered, f)), exist_ok=True)
        with open(os.path.join(args.stage, f), "rb") as original, \
                open(os.path.join(filtered, f), "wb") as copy:
            copy.write(filter_code(original.read()))
        shutil.copystat(os.path.join(args.stage, f), os.path.join(filtered, f))
    with open(os.path.join(out, "files.nsh"), "w", encoding="utf-8") as nsh:
        for folder in [""] + folders:
            target = "$INSTDIR" + ("\\" + windows(folder) if folder else "")
            nsh.write(f'SetOutPath "{target}"\n')
            for f in files:
                if os.path.dirname(f) == folder:
                    source = filtered if f in code else args.stage
                    nsh.write(f'File "{os.path.join(source, f)}"\n')
        nsh.write('SetOutPath "$INSTDIR"\n')
        names = " ".join(f'"{windows(f)}"' for f in code)
        nsh.write(f'!define FILTERED_FILES `{names}`\n')
    with open(os.path.join(out, "unfiles.nsh"), "w", encoding="utf-8") as nsh:
        for f in files:
            nsh.write(f'Delete "$INSTDIR\\{windows(f)}"\n')
    with open(os.path.join(out, "unfolders.nsh"), "w", encoding="utf-8") as nsh:
        for folder in reversed(folders):
            nsh.write(f'RMDir "$INSTDIR\\{windows(folder)}"\n')
    write_licence_page(args.stage, files, os.path.join(out, "licence-page.txt"))
    size_kb = sum(os.path.getsize(os.path.join(args.stage, f)) for f in files) // 1024
    defines = [f"-D{d}" for d in args.define]
    # makensis runs the uninstaller's signing through the shell, with the
    # uninstaller's path for %1.
    sign_command = " ".join(shlex.quote(a) for a in sign)
    subprocess.run([args.makensis, "-V2", "-NOCD", f"-DESTIMATED_KB={size_kb}", *defines,
                    f"-DSETUP={args.setup}", f"-DSIGN_COMMAND={sign_command}", args.nsi],
                   cwd=out, check=True)
    subprocess.run([*sign, args.setup], check=True)

    # The release's time and fixed modes, so that the same files give the
    # same zip.
    with open(args.readme, "rb") as f:
        # Notepad before Windows 10 shows only CR LF as a line end.
        readme = f.read().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
    with zipfile.ZipFile(args.zip + ".part", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for f in ["readme.txt", *files]:
            info = zipfile.ZipInfo(f"{args.zip_folder}/{f}", date_time=date_time)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            if f == "readme.txt":
                z.writestr(info, readme)
                continue
            with open(os.path.join(args.stage, f), "rb") as data:
                z.writestr(info, data.read())
    os.replace(args.zip + ".part", args.zip)

    write_source(args.source, args.source_archive, args.zip_folder)

    release = {"identifier": args.identifier, "name": args.name, "publisher": args.publisher,
               "product_code": args.product_code, "description": args.description,
               "version": args.package_version, "display_version": args.display_version,
               "web_page": args.web_page, "download_url": args.download_url,
               "date": "{:04}-{:02}-{:02}".format(*date_time[:3])}
    manifests.write(args.manifests, release, args.setup, args.zip, args.zip_folder)


if __name__ == "__main__":
    main()
