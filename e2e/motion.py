# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""Reduced motion: with the option, GTK's XSETTINGS or KDE's kdeglobals
asking for it, the main and the result window stand still; by default they
keep changing."""

import os
import subprocess
import tempfile
import time
import unittest

from cases import rows
from checks import check, wait_for
from programcase import ProgramCase
from xinput import press
from xserver import window_pixels

NAME = "Ada Lovelace"


def painted(shot):
    """A window drawn at all shows more than its background and border."""
    pixels = shot[shot.index(b"255\n", 2) + 4:]
    return len({pixels[i:i + 3] for i in range(0, len(pixels), 3)}) > 2


class MotionTests(ProgramCase):
    starts_program = False

    # The sources of the setting.

    def by_default(self):
        self.start()

    def with_option(self):
        self.start(["--reduce-motion"])

    def with_xsettings(self, enable_animations=0):
        scratch = tempfile.TemporaryDirectory(prefix="vantrel-xsettings-")
        self.addCleanup(scratch.cleanup)
        config = os.path.join(scratch.name, "xsettingsd.conf")
        with open(config, "w") as file:
            file.write("Gtk/EnableAnimations {}\n".format(enable_animations))
        log_path = os.path.join(scratch.name, "xsettingsd.log")
        log = open(log_path, "w")
        self.addCleanup(log.close)
        manager = subprocess.Popen(["xsettingsd", "-c", config], stdin=subprocess.DEVNULL,
                                   stdout=log, stderr=subprocess.STDOUT)
        self.addCleanup(manager.wait)
        self.addCleanup(manager.terminate)

        def owned():
            check(manager.poll() is None, "xsettingsd ended")
            with open(log_path) as text:
                seen = text.read()
            return (True if "Took ownership of selection _XSETTINGS_S0" in seen else None, seen)

        wait_for("xsettingsd to serve the settings", owned)
        self.start()

    def with_xsettings_animations_on(self):
        self.with_xsettings(enable_animations=1)

    def with_kdeglobals(self):
        config = tempfile.TemporaryDirectory(prefix="vantrel-config-")
        self.addCleanup(config.cleanup)
        with open(os.path.join(config.name, "kdeglobals"), "w") as file:
            file.write("[General]\nColorScheme=BreezeDark\n\n[KDE]\nAnimationDurationFactor=0\n")
        self.start(environment={"XDG_CONFIG_HOME": config.name})

    # The windows.

    def main_window(self):
        return self.s.fresh_main()

    def result_window(self):
        main = self.s.fresh_main()
        self.s.type_name(main, NAME, NAME)
        press("Return")
        return self.s.result_for(NAME)

    # What they show.

    def settled_shot(self, window):
        """A screenshot once the window is drawn and its focus and caret
        have come to rest."""
        def probe():
            first = window_pixels(window.xid)
            time.sleep(0.2)
            second = window_pixels(window.xid)
            return (first if painted(first) and first == second else None,
                    "the {} window still drawing".format(window.kind))

        return wait_for("the {} window drawn".format(window.kind), probe)

    def check_still(self, window):
        """Nothing changes for a second: not at its end, and not in between,
        where a blinking caret would show in one shot and not in the next."""
        before = self.settled_shot(window)
        start = time.monotonic()
        while True:
            elapsed = time.monotonic() - start
            check(window_pixels(window.xid) == before,
                  "the {} window changed after {:.2f} s".format(window.kind, elapsed))
            if elapsed >= 1:
                break
            time.sleep(0.1)
        self.s.only_window(window.kind)

    def check_moves(self, window):
        def probe():
            first = window_pixels(window.xid)
            check(painted(first), "the {} window is not drawn".format(window.kind))
            time.sleep(1)
            return (True if window_pixels(window.xid) != first else None,
                    "the same picture a second later")

        # The result window's only change is one label taking one of eleven
        # colours, so one pair of screenshots may match by chance.
        wait_for("the {} window to change".format(window.kind), probe)

    # Where the setting comes from, which window is looked at, and whether
    # it stands still or keeps changing.
    @rows({
        "default_main_moves": (by_default, main_window, check_moves),
        "default_result_moves": (by_default, result_window, check_moves),
        "xsettings_animations_on_main_moves": (with_xsettings_animations_on, main_window,
                                               check_moves),
        "option_main_still": (with_option, main_window, check_still),
        "option_result_still": (with_option, result_window, check_still),
        "xsettings_main_still": (with_xsettings, main_window, check_still),
        "xsettings_result_still": (with_xsettings, result_window, check_still),
        "kdeglobals_main_still": (with_kdeglobals, main_window, check_still),
        "kdeglobals_result_still": (with_kdeglobals, result_window, check_still),
    })
    def test_motion(self, setting, window, expected):
        setting(self)
        expected(self, window(self))


if __name__ == "__main__":
    unittest.main()
