# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""How a case waits and fails: a failure of the case's own, a check that
raises it, and a wait for a state bounded generously, with the exceptions
a read of the desktop raises while what it reads is changing."""

import time

from gi.repository import GLib

# Patience for what the program does on its own; a window that takes longer
# than this to come up is a failure, not a slow machine.
TIMEOUT = 10.0
POLL = 0.01


class CaseFailure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise CaseFailure(message)


# What a probe raises while what it reads is changing, to be read again: a
# check or a command that failed (xprop and xwininfo on a window that has
# just gone), a call over the accessibility bus to an object or program that
# has left it, and pyatspi's word that an object has no such interface (read
# of an object that has gone). Anything else is a fault in the probe, and
# ends the wait at once.
CHANGING = (CaseFailure, GLib.Error, NotImplementedError)


def wait_for(description, probe, timeout=TIMEOUT):
    """Polls probe until it returns something other than None; what it last
    saw goes into the failure message."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            value, last = probe()
        except CHANGING as error:
            value, last = None, "error: {}".format(error)
        if value is not None:
            return value
        if time.monotonic() > deadline:
            raise CaseFailure("timed out waiting for {}; last seen: {}".format(description, last))
        time.sleep(POLL)


def contrast_ratio(first, second):
    """WCAG's contrast ratio of two (red, green, blue) colours."""
    def luminance(colour):
        def linear(channel):
            channel /= 255
            return channel / 12.92 if channel <= 0.04045 else ((channel + 0.055) / 1.055) ** 2.4
        red, green, blue = (linear(c) for c in colour)
        return 0.2126 * red + 0.7152 * green + 0.0722 * blue
    lighter, darker = sorted((luminance(first), luminance(second)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)
