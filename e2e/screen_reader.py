# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""What a blind user hears from Orca, the screen reader, in every window:
each window as it appears, and there Orca's "where am I" (keypad Enter),
which tells what the keys do, and its title command (Orca key with keypad
Enter), which names the window; neither may run anything in the program."""

import re
import tempfile
import unittest

from checks import check
from design import (ABOUT_TEXT, BUTTONS, NOTICE, OPENING_SENTENCES, PRESS_ANY_KEY, PROMPT,
                    RESULT_CAPTION, personality_number)
from orca_session import ScreenReader
from processes import run
from programcase import ProgramCase
from xinput import pointer, press, type_text

PROGRAM_NAME = "Vantrel Dedadaveve"
# Every window's description, which Orca reads where a dialog's labels say
# too little (the pause's one word).
HOLD_STILL = "Press F2 to stop the colours changing"
MAIN_WINDOW = [PROGRAM_NAME + " frame", "Press F1 for About. " + HOLD_STILL, PROMPT + " text"]
ANYTHING = re.compile(".+", re.S)
WHERE_AM_I = ["KP_Enter"]
# The Orca key of the desktop layout is Insert.
TITLE_COMMAND = ["keydown", "Insert", "key", "KP_Enter", "keyup", "Insert"]


class ScreenReaderTests(ProgramCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.work_dir = tempfile.TemporaryDirectory(prefix="vantrel-orca-")
        cls.orca = ScreenReader(cls.work_dir.name)
        try:
            cls.orca.start()
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.orca.stop()
        cls.work_dir.cleanup()
        super().tearDownClass()

    def setUp(self):
        self.since = self.orca.mark()
        super().setUp()

    def hears(self, step, expected):
        said = self.orca.wait_said(expected, self.since, step)
        print("    {}: Orca says {!r}".format(step, said))
        self.since = self.orca.mark()
        return said

    def next_step(self):
        self.since = self.orca.mark()

    def where_am_i(self, kind, keys, title):
        self.next_step()
        run("xdotool", "key", *WHERE_AM_I)
        self.hears("where am I in the {} window".format(kind), [keys])
        self.s.stays(kind)
        run("xdotool", *TITLE_COMMAND)
        self.hears("the title of the {} window".format(kind), [title])
        self.s.stays(kind)

    def test_name_to_result_and_back(self):
        s = self.s
        name = "Jane Doe"
        digit = personality_number(name)
        main = s.fresh_main()
        self.hears("start", MAIN_WINDOW)
        self.where_am_i("main", PROMPT + " text", PROGRAM_NAME)

        self.next_step()
        s.type_name(main, name, name)
        # Orca echoes each key; once it has caught up with the typing it
        # takes the pause, which is up for less than two seconds, in time.
        echo = ["space " if c == " " else c + " " for c in name]
        self.orca.wait_said(echo, self.since, "Orca to echo the name")
        press("Return")
        result = s.result_for(name)
        self.hears("the pause and the result", [
            "Interpreting dialog " + HOLD_STILL,
            re.compile(re.escape("{} dialog Your Personality is No. {} {}".format(
                RESULT_CAPTION.format(name), digit, OPENING_SENTENCES[digit])) + ".*", re.S),
            "Press Enter for Again"])
        self.where_am_i("result", "Press Enter for Again", RESULT_CAPTION.format(name))

        s.wait_focus(result)
        press("Return")
        s.fresh_main()
        self.hears("Again", MAIN_WINDOW)

    def test_notice(self):
        s = self.s
        main = s.fresh_main()
        self.hears("start", MAIN_WINDOW)
        s.type_name(main, "Jo", "Jo")
        self.next_step()
        type_text("3")
        s.only_window("notice")
        self.hears("the notice", ["alert " + NOTICE, "Press Enter to go back"])
        self.where_am_i("notice", "Press Enter to go back", NOTICE)
        press("Return")
        s.fresh_main()
        self.hears("back from the notice", MAIN_WINDOW)

    def about(self, open_about, whole=True):
        s = self.s
        main = s.fresh_main()
        self.hears("start", MAIN_WINDOW)
        self.next_step()
        open_about(main)
        s.only_window("about")
        window = ["About dialog " + ABOUT_TEXT + " " + PRESS_ANY_KEY] if whole else []
        self.hears("About", window + [PRESS_ANY_KEY])
        self.where_am_i("about", PRESS_ANY_KEY, "About")
        press("k")
        s.fresh_main()
        self.hears("back from About", MAIN_WINDOW)

    def test_about_by_click(self):
        def click(main):
            # A person's click lasts long enough for Orca to take the press
            # while the main window is still up; xdotool's would not.
            x, y = self.s.place_of(main, BUTTONS["main"]["About"])
            if pointer() != (x, y):
                run("xdotool", "mousemove", "--sync", str(x), str(y))
            since = self.orca.mark()
            run("xdotool", "mousedown", "1")
            self.orca.wait_log("^^^^^ PROCESS OBJECT EVENT mouse:button:1p ^^^^^", since)
            run("xdotool", "mouseup", "1")

        self.about(click)

    def test_about_by_orca_click(self):
        # Orca's way to a button that takes no focus: its flat review
        # (keypad minus), item by item (keypad right) to About, and Orca's
        # left click (keypad slash) there.
        def orca_click(main):
            since = self.orca.mark()
            press("KP_Subtract")
            # Flat review starts on the item that has the focus and says it.
            self.orca.wait_said(["Entering flat review", ANYTHING], since)
            for _ in range(8):
                since = self.orca.mark()
                press("KP_Right")
                said = self.orca.wait_said([ANYTHING], since, "the next item in flat review")
                if said[-1] == "About":
                    break
            check(said[-1] == "About", "flat review never reached About: {!r}".format(said))
            press("KP_Divide")

        # Orca's click is over before Orca looks at it, so it may find the
        # About window already up and take it for known: then it says only
        # what has the focus. The title command names the window still.
        self.about(orca_click, whole=False)

    def test_about_by_press_action(self):
        # Any assistive technology's way: the button's press action.
        def press_action(main):
            actions = main.buttons["About"].queryAction()
            names = [actions.getName(index) for index in range(actions.nActions)]
            check("Press" in names, "the About button offers {}".format(names))
            actions.doAction(names.index("Press"))

        self.about(press_action)


if __name__ == "__main__":
    unittest.main()
