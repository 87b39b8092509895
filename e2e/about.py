# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""The About window: its text and web link, and any key leading back."""

import re
import unittest

from cases import rows
from checks import check
from design import ABOUT_TEXT, PRESS_ANY_KEY
from programcase import ProgramCase
from xinput import press


class AboutTests(ProgramCase):
    # A letter, Escape and F2 (which holds the windows still from then on):
    # any key leads back to a fresh main window.
    @rows({"letter": ("k",), "escape": ("Escape",), "f2": ("F2",)})
    def test_about(self, leave_key):
        s = self.s
        main = s.fresh_main()
        s.type_name(main, "Ann", "Ann")
        s.click_button(main, "About")
        about = s.only_window("about")
        text = about.text_label("Vantrel Dedadaveve")
        check(text is not None, "no About text in {}".format(about.labels))
        check("Version: 2.0" in text.split("\n"), "no version line in {!r}".format(text))
        check(text == ABOUT_TEXT, "the About text is {!r}".format(text))
        check(PRESS_ANY_KEY in about.labels, "no {!r}".format(PRESS_ANY_KEY))
        check(any(re.fullmatch(r"[a-z0-9-]+(\.[a-z0-9-]+)+", name) for name in about.links),
              "no web link showing a host name in {}".format(sorted(about.links)))
        s.wait_focus(about)
        press(leave_key)
        s.fresh_main()


if __name__ == "__main__":
    unittest.main()
