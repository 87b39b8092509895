#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""Runs Debian's lintian on the package that check_package.py built into
<out> and fails on any error or warning; informational tags are shown but
pass. The package carries no lintian overrides."""
import argparse
import glob
import os
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    packages = glob.glob(os.path.join(args.out, "*.deb"))
    if len(packages) != 1:
        print(f"FAIL: expected one package in {args.out}, found {packages}", file=sys.stderr)
        sys.exit(1)
    result = subprocess.run(["lintian", "--fail-on", "error,warning", "--info",
                             "--display-info", "--no-tag-display-limit", packages[0]])
    if result.returncode != 0:
        print(f"FAIL: lintian reports errors or warnings on {packages[0]}", file=sys.stderr)
    sys.exit(result.returncode)


if __name__ == "__main__":
    main()
