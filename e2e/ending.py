# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""The ways out: Escape in the name box, Exit in the main and the result
window; each ends the program with status 0."""

import unittest

from cases import rows
from programcase import ProgramCase
from xinput import press


def escape_in_main(s, main):
    press("Escape")


def exit_in_main(s, main):
    s.click_button(main, "Exit")


def exit_in_result(s, main):
    press("Return")
    result = s.result_for("Ann")
    s.click_button(result, "Exit")


class EndingTests(ProgramCase):
    # Each way out, taken with a name in the box.
    @rows({"escape_in_main": (escape_in_main, "Escape"),
           "exit_in_main": (exit_in_main, "Exit in the main window"),
           "exit_in_result": (exit_in_result, "Exit in the result window")})
    def test_ending(self, leave, description):
        s = self.s
        main = s.fresh_main()
        s.type_name(main, "Ann", "Ann")
        leave(s, main)
        s.ended("the end after {}".format(description))


if __name__ == "__main__":
    unittest.main()
