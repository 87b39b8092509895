# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""From a name to its result, and Again back to a fresh main window."""

import unittest

from driver import ProgramCase, check, personality_number, press


class ResultTests(ProgramCase):
    def test_result(self):
        s = self.s
        name = "Mary ann JONES"
        main = s.fresh_main()
        s.type_name(main, name, name)
        result = s.enter_through_pause("result")
        s.check_result(result, name)

    def again(self, by_click):
        s = self.s
        first, second = "peter Smith", "Joan Ramsay"
        check(personality_number(first) != personality_number(second), "names with one number")
        main = s.fresh_main()
        s.type_name(main, first, first)
        press("Return")
        result = s.result_for(first)
        if by_click:
            s.click_button(result, "Again")
        else:
            s.wait_focus(result)
            press("Return")
        main = s.fresh_main()
        s.type_name(main, second, second)
        s.click_button(main, "Okay")
        s.result_for(second)

    def test_again_by_click(self):
        self.again(by_click=True)

    def test_again_by_enter(self):
        self.again(by_click=False)


if __name__ == "__main__":
    unittest.main()
