# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""What a case does with the program, as a user would, and the checks of
each window it comes to: only one window up, its hints, its place, its
buttons where the design puts them, the pause and the result."""

import time

import pyatspi

from checks import TIMEOUT, check, wait_for
from design import (BUTTONS, DRAWN_BORDER, OPENING_SENTENCES, PROMPT, RESULT_CAPTION, TITLE,
                    TWIPS_PER_PIXEL, personality_number)
from xinput import click_at, press, type_text
from xserver import (centred, focused_xid, frame_extents, manager_tells_frames, off_centre,
                     x_geometry, x_property)


class Session:
    """What a case works with: the program, and steps a user takes with it."""

    def __init__(self, program):
        self.program = program
        self.manager_tells_frames = None

    def only_window(self, kind, timeout=TIMEOUT):
        """Waits until exactly one window of the program is up, of the given
        kind, and checks the hints that every window must carry."""

        def probe():
            check(self.program.alive(), "the program ended (status {})".format(
                self.program.process.returncode))
            state = self.program.shown_windows()
            if state is None:
                return None, "the program is not on the accessibility bus"
            windows, xids = state
            seen = "{} / X windows {}".format([w.describe() for w in windows], xids)
            if len(windows) == 1 and len(xids) == 1 and (kind is None or windows[0].kind == kind) \
                    and windows[0].xid is not None:
                return windows[0], seen
            return None, seen

        window = wait_for("only the {} window".format(kind or "one"), probe, timeout)
        self.check_hints(window)
        self.check_centred(window)

        def placed():
            told = window.accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            told = (told.x, told.y, told.width, told.height)
            actual = x_geometry(window.xid)
            return (told if told == actual else None,
                    "on the screen at {}, told {}".format(actual, told))

        window.extents = wait_for("assistive technology to know where the {} window is".format(
            window.kind), placed, 3)
        return window

    def check_centred(self, window):
        """Centred with its frame when first seen where the manager tells
        the frame beforehand; at once after, where it does not."""
        if self.manager_tells_frames is None:
            self.manager_tells_frames = manager_tells_frames()
        if self.manager_tells_frames:
            check(centred(window.xid), "the {} window is off centre by {} with its frame {}".format(
                window.kind, off_centre(window.xid), frame_extents(window.xid)))
        else:
            # Until placed with the frame it is told once mapped, the window
            # is kept transparent where the manager composites: it may be
            # off centre only while transparent, and must end opaque. The
            # opacity is read first: once opaque, it stays in place.
            def placed():
                opacity = x_property(window.xid, "_NET_WM_WINDOW_OPACITY")
                off = off_centre(window.xid)
                if opacity is None:
                    check(centred(window.xid), "the {} window is seen off centre by {}".format(
                        window.kind, off))
                    return True, None
                return None, "off centre by {}, opacity {}".format(off, opacity)

            wait_for("the {} window centred with its frame and opaque".format(window.kind),
                     placed, 3)

    def check_hints(self, window):
        state = x_property(window.xid, "_NET_WM_STATE") or ""
        check("_NET_WM_STATE_SKIP_TASKBAR" in state,
              "the {} window has a taskbar button: _NET_WM_STATE = {}".format(window.kind, state))
        hints = x_property(window.xid, "_MOTIF_WM_HINTS")
        check(hints is not None, "the {} window has no _MOTIF_WM_HINTS".format(window.kind))
        flags, functions, decorations = (int(v, 16) for v in hints.split(",")[:3])
        decorated = not (flags & 0x2) or decorations != 0
        if window.kind == "result":
            extents = wait_for("the frame extents of the result window",
                               lambda: (frame_extents(window.xid), None), 5)
            check(decorated, "the result window asks for no title bar: {}".format(hints))
            # A bare title bar: no function offered, not even a move.
            check(flags & 0x1 and functions == 0,
                  "the result window offers more than a bare title bar: {}".format(hints))
            check(extents[2] > 0, "the result window has no title bar: frame {}".format(extents))
        else:
            check(not decorated, "the {} window asks for decorations: {}".format(
                window.kind, hints))
            # Some managers publish no extents for a window they do not frame.
            extents = frame_extents(window.xid) or (0, 0, 0, 0)
            check(extents == (0, 0, 0, 0), "the {} window has a frame: {}".format(
                window.kind, extents))

    def client_origin(self, window):
        x, y, _, _ = x_geometry(window.xid)
        border = 0 if window.kind == "result" else DRAWN_BORDER
        return x + border, y + border

    def place_of(self, window, rect_twips):
        left, top = self.client_origin(window)
        x, y, w, h = (v / TWIPS_PER_PIXEL for v in rect_twips)
        return int(left + x + w / 2), int(top + y + h / 2)

    def click_button(self, window, name):
        """Clicks the middle of a label-button, at the place its window's
        design gives it, after checking that the button is really there."""
        check(name in window.buttons, "no {} button in {}".format(name, window.describe()))
        rect = BUTTONS[window.kind][name]
        border = 0 if window.kind == "result" else DRAWN_BORDER
        designed = tuple(round(v / TWIPS_PER_PIXEL) for v in rect)
        designed = (designed[0] + border, designed[1] + border) + designed[2:]
        # Compared within the window: Qt may be told the window's frame
        # position rather than its client's, which shifts both alike.
        extents = window.buttons[name].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        placed = (extents.x - window.extents[0], extents.y - window.extents[1],
                  extents.width, extents.height)
        check(placed == designed, "the {} button is at {} in its window, not at {}".format(
            name, placed, designed))
        click_at(*self.place_of(window, rect))

    def wait_focus(self, window):
        wait_for("the keyboard focus on the {} window".format(window.kind),
                 lambda: (True if focused_xid() == window.xid else None,
                          "focus on {}".format(focused_xid())))

    def fresh_main(self):
        """The main window as each load gives it: title, prompt, three
        label-buttons, and the box empty and focused."""
        main = self.only_window("main")
        check(TITLE in main.labels, "no title in {}".format(main.describe()))
        check(PROMPT in main.labels, "no prompt in {}".format(main.describe()))
        check(sorted(main.buttons) == ["About", "Exit", "Okay"],
              "the label-buttons are {}".format(sorted(main.buttons)))
        check(main.entry_text() == "", "the box holds {!r}".format(main.entry_text()))
        self.wait_focus(main)
        wait_for("the focus in the box", lambda: (True if main.entry_focused() else None, None))
        return main

    def type_name(self, main, keys, shown):
        """Types into the focused box and waits until the box shows `shown`."""
        type_text(keys)
        self.wait_box(main, shown)

    def wait_box(self, main, shown, timeout=TIMEOUT):
        wait_for("the box to show {!r}".format(shown),
                 lambda: (True if main.entry_text() == shown else None,
                          "box {!r}".format(main.entry_text())), timeout)

    def enter_through_pause(self, kind):
        """Presses Enter in the main window and waits for the pause and then
        the window of that kind, which it returns; the pause must not have
        been cut short."""
        # Timed from before the key, so that a test held up by a busy machine
        # can only see the pause longer, never shorter.
        entered = time.monotonic()
        press("Return")
        self.only_window("interpreting")
        window = self.only_window(kind)
        pause = time.monotonic() - entered
        print("    pause from Enter to the {} window: {:.2f} s".format(kind, pause))
        check(pause >= 1.5, "the pause took only {:.2f} s".format(pause))
        return window

    def result_for(self, name, timeout=TIMEOUT):
        """Waits for the pause and then the result of name."""
        self.only_window("interpreting")
        result = self.only_window("result", timeout)
        self.check_result(result, name)
        return result

    def check_result(self, result, name):
        digit = personality_number(name)
        check(1 <= digit <= 9, "the test name {!r} has no number".format(name))
        caption = RESULT_CAPTION.format(name)
        check(result.name == caption, "the caption is {!r}, not {!r}".format(result.name, caption))
        x_title = x_property(result.xid, "_NET_WM_NAME")
        check(x_title == '"{}"'.format(caption),
              "the title bar shows {}, not {!r}".format(x_title, caption))
        heading = "Your Personality is No. {}".format(digit)
        check(heading in result.labels, "no {!r} in {}".format(heading, result.labels))
        text = result.text_label(OPENING_SENTENCES[digit])
        check(text is not None, "no text beginning {!r} in {}".format(
            OPENING_SENTENCES[digit], [label[:60] for label in result.labels]))
        check(sorted(result.buttons) == ["Again", "Exit"],
              "the result's label-buttons are {}".format(sorted(result.buttons)))

    def ended(self, description):
        status = wait_for(description, lambda: (self.program.process.poll(), "still running"))
        check(status == 0, "{}: exit status {}".format(description, status))

    def stays(self, kind, seconds=0.5):
        """Keys that change nothing: the window stays the only one while
        the program has had time to react."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.only_window(kind)
            time.sleep(0.05)
