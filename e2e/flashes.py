# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""The flashes a person sees, counted from the screen: each window grabbed
40 times a second and its relative luminance taken on an 8-pixel grid, by
WCAG 2.x's general-flash rule (flashcount.py). The design's main window is
counted and the count reported; after F2, with
--reduce-motion (as the menu's "Start Without Animations" passes it), with
--high-contrast and with the desktop's setting on, no point of any window
changes by 0.10 or more, the name box's caret aside."""

import configparser
import os
import shlex
import time
import unittest

import motion
from cases import rows
from checks import check
from design import DRAWN_BORDER, MAIN_BOX, TWIPS_PER_PIXEL
from flashcount import (Recording, check_still, describe_flashes, flash_report, name_box,
                        points_inside, settled)
from programcase import ProgramCase
from screengrab import WindowGrabber
from xinput import press, type_text
from xserver import x_geometry

DESIGN_SECONDS = 5.0
STILL_SECONDS = 2.0
NAME = "Ada Lovelace"
DESKTOP_ENTRY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "packaging",
                             "vantrel.desktop.in")


def launcher_arguments(action):
    """The arguments the desktop entry's action starts the program with."""
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(DESKTOP_ENTRY, encoding="utf-8")
    command = shlex.split(entry["Desktop Action " + action]["Exec"])
    check(command[0] == "vantrel", "the action starts {}".format(command[0]))
    return command[1:]


class FlashTests(ProgramCase):
    starts_program = False
    with_xsettings = motion.MotionTests.with_xsettings

    def grabber(self, window):
        _, _, width, height = x_geometry(window.xid)
        grabber = WindowGrabber(window.xid, width, height)
        self.addCleanup(grabber.close)
        return grabber

    def check_still(self, window, seconds=STILL_SECONDS, settle=True, at_least=2):
        what = "the {} window".format(window.kind)
        grabber = self.grabber(window)
        if settle:
            settled(grabber, what)
        recording = Recording(what).record(grabber, seconds, at_least)
        caret = points_inside(grabber, name_box(MAIN_BOX, DRAWN_BORDER, TWIPS_PER_PIXEL)) \
            if window.kind == "main" else ()
        check_still(recording, what, caret)

    def walk_still(self, main):
        """Every window that changes colour as designed, in turn: the main
        window, the pause, the result, and the notice."""
        self.check_still(main)
        self.s.type_name(main, NAME, NAME)
        press("Return")
        pause = self.s.only_window("interpreting")
        # The pause hands over on its own, so it is grabbed as it is, for
        # as long as it stays; a busy machine may show it too late for any.
        self.check_still(pause, seconds=1.0, settle=False, at_least=0)
        result = self.s.result_for(NAME)
        self.check_still(result)
        press("Return")
        main = self.s.fresh_main()
        type_text("1")
        notice = self.s.only_window("notice")
        self.check_still(notice)
        press("Return")
        self.s.fresh_main()

    # How the windows are held still.

    def by_the_key(self):
        self.start()
        main = self.s.fresh_main()
        grabber = self.grabber(main)
        pressed = time.monotonic()
        press("F2")
        settled(grabber, "the main window")
        print("    at rest {:.2f} s after F2".format(time.monotonic() - pressed))
        return main

    def by_the_launcher(self):
        self.start(launcher_arguments("still"))
        return self.s.fresh_main()

    def by_high_contrast(self):
        self.start(["--high-contrast"])
        return self.s.fresh_main()

    def by_the_desktop(self):
        self.with_xsettings()
        return self.s.fresh_main()

    @rows({
        "after_f2": (by_the_key,),
        "start_without_animations": (by_the_launcher,),
        "high_contrast": (by_high_contrast,),
        "desktop_setting": (by_the_desktop,),
    })
    def test_still(self, held):
        self.walk_still(held(self))

    def test_design_counted(self):
        """The main window as designed: its flashes reported, not judged;
        that it changes at all shows that the grabbing sees what a person
        sees."""
        self.start()
        main = self.s.fresh_main()
        grabber = self.grabber(main)
        report = flash_report(Recording("the main window").record(grabber, DESIGN_SECONDS))
        print("    the design's main window: " + describe_flashes(report))
        check(report["flashing points"] > 0, "nothing flashed in the design's main window")
        self.s.only_window("main")


if __name__ == "__main__":
    unittest.main()
