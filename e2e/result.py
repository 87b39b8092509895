# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""From a name to its result, and Again back to a fresh main window."""

import unittest

from cases import rows
from checks import check
from design import personality_number
from programcase import ProgramCase
from xinput import press


class ResultTests(ProgramCase):
    def test_result(self):
        s = self.s
        name = "Mary ann JONES"
        main = s.fresh_main()
        s.type_name(main, name, name)
        result = s.enter_through_pause("result")
        s.check_result(result, name)

    def again_by_click(self, result):
        self.s.click_button(result, "Again")

    def again_by_enter(self, result):
        self.s.wait_focus(result)
        press("Return")

    @rows({"by_click": (again_by_click,), "by_enter": (again_by_enter,)})
    def test_again(self, again):
        s = self.s
        first, second = "peter Smith", "Joan Ramsay"
        check(personality_number(first) != personality_number(second), "names with one number")
        main = s.fresh_main()
        s.type_name(main, first, first)
        press("Return")
        again(self, s.result_for(first))
        main = s.fresh_main()
        s.type_name(main, second, second)
        s.click_button(main, "Okay")
        s.result_for(second)


if __name__ == "__main__":
    unittest.main()
