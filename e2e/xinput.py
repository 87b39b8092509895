# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""Input as a user gives it, through the X server to the focused window
(xdotool)."""

from processes import run


def type_text(text):
    run("xdotool", "type", "--delay", "40", "--", text)


def press(*keys):
    run("xdotool", "key", "--delay", "40", *keys)


def pointer():
    shell = run("xdotool", "getmouselocation", "--shell")
    values = dict(line.split("=", 1) for line in shell.split())
    return int(values["X"]), int(values["Y"])


def click_at(x, y, button=1):
    # A move to where the pointer already is sends no motion, and
    # "mousemove --sync" would wait for one until it gives up.
    if pointer() != (x, y):
        run("xdotool", "mousemove", "--sync", str(x), str(y))
    run("xdotool", "click", str(button))
