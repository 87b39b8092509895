# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""The notice: for a forbidden key, an empty name and a name
of spaces alone, and the way back to a fresh main window."""

import unittest

from checks import check
from design import NOTICE
from programcase import ProgramCase
from xinput import press, type_text


class NoticeTests(ProgramCase):
    def test_forbidden_key(self):
        s = self.s
        main = s.fresh_main()
        s.type_name(main, "Jo", "Jo")
        type_text("3hn")
        notice = s.only_window("notice")
        check(NOTICE in notice.labels, "no notice text in {}".format(notice.describe()))
        s.wait_focus(notice)
        press("Escape")
        s.stays("notice")
        press("Return")
        s.fresh_main()

    def test_empty_name(self):
        s = self.s
        s.fresh_main()
        press("Return")
        notice = s.only_window("notice")
        s.click_button(notice, "Okay")
        s.fresh_main()

    def test_name_of_spaces(self):
        s = self.s
        main = s.fresh_main()
        s.type_name(main, "   ", "   ")
        notice = s.enter_through_pause("notice")
        s.wait_focus(notice)
        press("Return")
        s.fresh_main()


if __name__ == "__main__":
    unittest.main()
