# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""With two screens, each window opens centred on the screen the pointer is
on, where the user is looking, whichever of them is the primary; a window
with a title bar is centred there with its frame. Run under e2e/desktop.sh
--wm mutter-two-screens, mutter's session with two screens side by side."""

import ast
import re
import unittest

from checks import check, wait_for
from processes import run
from programcase import ProgramCase
from session import Session
from xinput import pointer, press
from xserver import CENTRED_WITHIN, frame_extents, frame_rect, x_property

NAME = "Ada Lovelace"


def screens():
    """The screens as mutter lays them out, each (x, y, width, height,
    primary), from its display configuration on the session bus."""
    state = run("gdbus", "call", "--session", "--dest", "org.gnome.Mutter.DisplayConfig",
                "--object-path", "/org/gnome/Mutter/DisplayConfig",
                "--method", "org.gnome.Mutter.DisplayConfig.GetCurrentState")
    # GVariant's text is a Python literal but for its type marks and boxes.
    state = re.sub(r"\b(uint32|int32|double) |@[a-z{}()]+ ", "", state)
    while re.search(r"<([^<>]*)>", state):
        state = re.sub(r"<([^<>]*)>", r"\1", state)
    state = re.sub(r"\btrue\b", "True", re.sub(r"\bfalse\b", "False", state))
    _, monitors, logical, _ = ast.literal_eval(state)
    sizes = {}
    for (connector, *_), modes, _ in monitors:
        for mode in modes:
            if mode[6].get("is-current"):
                sizes[connector] = mode[1], mode[2]
    found = []
    for x, y, scale, _, primary, members, _ in logical:
        width, height = sizes[members[0][0]]
        found.append((x, y, round(width / scale), round(height / scale), primary))
    return sorted(found)


class OnScreen(Session):
    """The steps of a case, with each window checked to be centred on one
    screen rather than on the whole desktop."""

    def __init__(self, program, screen):
        super().__init__(program)
        self.screen = screen

    def check_centred(self, window):
        area_x, area_y, area_width, area_height = self.screen[:4]

        def placed():
            x, y, width, height = frame_rect(window.xid)
            off = (x + width / 2 - (area_x + area_width / 2),
                   y + height / 2 - (area_y + area_height / 2))
            opacity = x_property(window.xid, "_NET_WM_WINDOW_OPACITY")
            if opacity is None and max(abs(off[0]), abs(off[1])) <= CENTRED_WITHIN:
                return True, None
            return None, "the framed window at {} with frame {}, off centre by {} on the screen " \
                "at {}, opacity {}".format((x, y, width, height), frame_extents(window.xid), off,
                                           self.screen[:4], opacity)

        wait_for("the {} window centred on the screen at {}".format(window.kind, self.screen[:4]),
                 placed, 3)


class ScreensTests(ProgramCase):
    starts_program = False

    def start_with_pointer_on(self, primary):
        found = screens()
        check(len(found) == 2, "the session has screens {}, not two".format(found))
        screen = next(s for s in found if s[4] == primary)
        middle = screen[0] + screen[2] // 2, screen[1] + screen[3] // 2
        run("xdotool", "mousemove", str(middle[0]), str(middle[1]))
        wait_for("the pointer at {}".format(middle),
                 lambda: (True if pointer() == middle else None, "at {}".format(pointer())))
        self.start()
        self.s = OnScreen(self.program, screen)

    def test_opens_on_the_other_screen_under_the_pointer(self):
        self.start_with_pointer_on(primary=False)
        main = self.s.fresh_main()
        self.s.type_name(main, NAME, NAME)
        press("Return")
        self.s.result_for(NAME)

    def test_opens_on_the_primary_screen_under_the_pointer(self):
        self.start_with_pointer_on(primary=True)
        self.s.fresh_main()


if __name__ == "__main__":
    unittest.main()
