#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""Renders the manual page with man -l and checks it: no warnings from man
or groff, the usual sections, and every option that the program's --help
lists described under OPTIONS."""
import argparse
import os
import re
import subprocess
import sys

SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "EXAMPLES", "FILES"]


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--manpage", required=True)
    parser.add_argument("--program", required=True)
    args = parser.parse_args()

    environment = {key: value for key, value in os.environ.items()
                   if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
    environment.update(MANWIDTH="80", LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING="")
    rendered = subprocess.run(["man", "--warnings", "-l", args.manpage], env=environment,
                              capture_output=True, text=True)
    if rendered.returncode != 0 or rendered.stderr:
        fail(f"man -l {args.manpage} gave status {rendered.returncode}:\n{rendered.stderr}")
    page = rendered.stdout
    print(page)

    headings = [line for line in page.splitlines() if re.fullmatch(r"[A-Z][A-Z ]+", line)]
    missing = [section for section in SECTIONS if section not in headings]
    if missing:
        fail(f"the page lacks the sections {missing}; it has {headings}")
    if not re.search(r"^NAME\n\s+vantrel - \S", page, re.MULTILINE):
        fail("the NAME section does not read 'vantrel - description'")

    help_text = subprocess.run([args.program, "--help"], env=environment, check=True,
                               capture_output=True, text=True).stdout
    options = set()
    for line in help_text.splitlines():
        if re.match(r"\s+-", line):
            options.update(re.findall(r"(?<![\w-])--?[a-z][a-z-]*", line.split("  ")[1]
                                      if line.startswith("  ") else line))
    if not {"-h", "--help", "-v", "--version", "--explain", "--json"} <= options:
        fail(f"could not read the options from --help: {sorted(options)}\n{help_text}")
    section = page.split("\nOPTIONS\n", 1)[1].split("\nEXIT STATUS\n", 1)[0]
    absent = sorted(option for option in options
                    if not re.search(rf"(?<![\w-]){re.escape(option)}(?![\w-])", section))
    if absent:
        fail(f"the manual page's OPTIONS do not name {absent}")
    print(f"the manual page's OPTIONS name every option of --help: {sorted(options)}")


if __name__ == "__main__":
    main()
