#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""Builds the Debian package, checks its control fields and contents, and
unpacks it into <out>/root for the start test.

The dependencies must name the run-time packages and be met on this machine,
so that `apt install ./<package>.deb` here needs nothing it cannot find.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

VERSION_TESTS = {">=": "ge", "<=": "le", ">>": "gt", "<<": "lt", "=": "eq"}


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def output(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def parse_depends(depends):
    """Each clause of a Depends field as a list of (package, operator, version)."""
    clauses = []
    for clause in depends.split(","):
        alternatives = []
        for alternative in clause.split("|"):
            match = re.fullmatch(r"\s*([a-z0-9][a-z0-9+.-]*)(?::\S+)?\s*"
                                 r"(?:\(\s*(>=|<=|>>|<<|=)\s*([^)\s]+)\s*\))?\s*", alternative)
            if not match:
                fail(f"cannot read dependency {alternative!r} in {depends!r}")
            alternatives.append(match.groups())
        clauses.append(alternatives)
    return clauses


def installed_version(package):
    query = subprocess.run(["dpkg-query", "-W", "-f=${Status}\t${Version}", package],
                           capture_output=True, text=True)
    if query.returncode != 0:
        return None
    status, version = query.stdout.split("\t")
    return version if status == "install ok installed" else None


def satisfied(package, operator, version):
    have = installed_version(package)
    if have is None:
        return False
    if operator is None:
        return True
    return subprocess.run(["dpkg", "--compare-versions", have, VERSION_TESTS[operator],
                           version]).returncode == 0


def main():
    parser = argparse.ArgumentParser()
    for option in ("cpack", "config", "out", "name", "version", "bindir", "datadir", "mandir",
                   "docdir", "app-id", "homepage"):
        parser.add_argument(f"--{option}", required=True)
    parser.add_argument("--depends", nargs="+", required=True)
    parser.add_argument("--recommends", nargs="*", default=[])
    parser.add_argument("--not-depends", nargs="*", default=[])
    parser.add_argument("--icon-sizes", type=int, nargs="+", required=True)
    args = parser.parse_args()

    shutil.rmtree(args.out, ignore_errors=True)
    subprocess.run([args.cpack, "-G", "DEB", "--config", args.config, "-B", args.out],
                   check=True)

    architecture = output("dpkg", "--print-architecture").strip()
    deb = os.path.join(args.out, f"{args.name}_{args.version}_{architecture}.deb")
    if not os.path.isfile(deb):
        fail(f"no {deb}; {args.out} holds {sorted(os.listdir(args.out))}")
    print(output("dpkg-deb", "--info", deb))

    field = lambda name: output("dpkg-deb", "--field", deb, name).strip()
    for name, wanted in (("Package", args.name), ("Version", args.version),
                         ("Architecture", architecture), ("Homepage", args.homepage)):
        if field(name) != wanted:
            fail(f"{name} is {field(name)!r}, expected {wanted!r}")
    for name in ("Maintainer", "Section", "Description"):
        if not field(name):
            fail(f"the package has no {name}")

    clauses = parse_depends(field("Depends"))
    named = {package for alternatives in clauses for package, _, _ in alternatives}
    missing = [package for package in args.depends if package not in named]
    if missing:
        fail(f"Depends lacks {missing}: {field('Depends')}")
    extra = [package for package in args.not_depends if package in named]
    if extra:
        fail(f"Depends names {extra}, which the program does not need: {field('Depends')}")
    recommends = field("Recommends")
    recommended = {package for alternatives in (parse_depends(recommends) if recommends else [])
                   for package, _, _ in alternatives}
    lacking = [package for package in args.recommends if package not in recommended]
    if lacking:
        fail(f"Recommends lacks {lacking}: {recommends!r}")
    unmet = [alternatives for alternatives in clauses
             if not any(satisfied(*alternative) for alternative in alternatives)]
    if unmet:
        fail(f"dependencies not met on this machine: {unmet}")

    contents = set()
    for line in output("dpkg-deb", "--contents", deb).splitlines():
        if line.startswith("-"):
            contents.add(line.split()[-1])
    expected = {
        f"./usr/{args.bindir}/vantrel",
        f"./usr/{args.datadir}/applications/{args.app_id}.desktop",
        *(f"./usr/{args.datadir}/icons/hicolor/{size}x{size}/apps/{args.app_id}.png"
          for size in args.icon_sizes),
        f"./usr/{args.datadir}/metainfo/{args.app_id}.metainfo.xml",
        f"./usr/{args.mandir}/man1/vantrel.1.gz",
        f"./usr/{args.docdir}/copyright",
        f"./usr/{args.docdir}/changelog.gz",
    }
    if contents != expected:
        fail(f"the package holds {sorted(contents)}, expected {sorted(expected)}")

    root = os.path.join(args.out, "root")
    subprocess.run(["dpkg-deb", "--extract", deb, root], check=True)
    program = os.path.join(root, "usr", args.bindir, "vantrel")
    if not os.access(program, os.X_OK):
        fail(f"{program} is not executable after unpacking")
    print(f"unpacked {deb} into {root}")


if __name__ == "__main__":
    main()
