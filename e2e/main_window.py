# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""The main window as it comes up, and the name box's editing keys."""

import subprocess
import unittest

from checks import CaseFailure, check, wait_for
from design import MAIN_BOX
from programcase import ProgramCase
from xinput import click_at, press, type_text


class MainWindowTests(ProgramCase):
    def test_start(self):
        self.s.fresh_main()

    def test_backspace(self):
        s = self.s
        main = s.fresh_main()
        s.type_name(main, "Zoey", "Zoey")
        press("BackSpace", "BackSpace")
        s.wait_box(main, "Zo")
        # A letter outside ASCII is shown but counts for nothing. The keyboard
        # has no key for it, so xdotool maps one for the moment of the press;
        # a client that reads the key before the new map drops it, and the
        # user would just press it again.
        for _ in range(3):
            type_text("\u00e9")
            try:
                s.wait_box(main, "Zo\u00e9", timeout=3)
                break
            except CaseFailure:
                check(main.entry_text() == "Zo", "the box shows {!r}".format(main.entry_text()))
        s.wait_box(main, "Zo\u00e9")
        press("Return")
        s.result_for("Zo\u00e9")

    def test_home_delete(self):
        s = self.s
        main = s.fresh_main()
        s.type_name(main, "Emily", "Emily")
        press("Home", "Delete")
        s.wait_box(main, "mily")
        press("Return")
        s.result_for("mily")

    def test_paste(self):
        s = self.s
        clipboard = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i"],
                                     stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(clipboard.wait)
        self.addCleanup(clipboard.terminate)
        clipboard.stdin.write("Smith")
        clipboard.stdin.close()
        main = s.fresh_main()
        s.type_name(main, "Mary ", "Mary ")
        x, y = s.place_of(main, MAIN_BOX)
        click_at(x, y, button=3)
        wait_for("the box's context menu",
                 lambda: (True if len(s.program.mapped_xids()) == 2 else None,
                          s.program.mapped_xids()))
        # The menu's own access key for Paste, not Ctrl+V.
        press("p")
        s.wait_box(main, "Mary Smith")
        press("Return")
        s.result_for("Mary Smith")


if __name__ == "__main__":
    unittest.main()
