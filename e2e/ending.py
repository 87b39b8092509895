# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""The ways out: Escape in the name box, Exit in the main and the result
window; each ends the program with status 0."""

import unittest

from driver import ProgramCase, press


class EndingTests(ProgramCase):
    def test_escape_ends(self):
        s = self.s
        main = s.fresh_main()
        s.type_name(main, "Ann", "Ann")
        press("Escape")
        s.ended("the end after Escape")

    def test_exit_in_main(self):
        s = self.s
        main = s.fresh_main()
        s.type_name(main, "Ann", "Ann")
        s.click_button(main, "Exit")
        s.ended("the end after Exit in the main window")

    def test_exit_in_result(self):
        s = self.s
        main = s.fresh_main()
        s.type_name(main, "Ann", "Ann")
        press("Return")
        result = s.result_for("Ann")
        s.click_button(result, "Exit")
        s.ended("the end after Exit in the result window")


if __name__ == "__main__":
    unittest.main()
