# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""What the window manager does with the program's windows: a title bar
with the caption on the result window alone, no move, resize or maximise
offered, and every window centred with its frame, put back when moved and
shown again when minimised."""

import ctypes
import ctypes.util
import os
import unittest

from checks import check, wait_for
from design import RESULT_CAPTION
from processes import run
from programcase import ProgramCase
from xinput import press
from xlib import client_message
from xserver import (StructureWatch, allowed_actions, centred, frame_extents, off_centre, viewable,
                     work_area, x_geometry, x_property)

# What each manager still offers on the windows, which no hint the program
# may set withdraws (docs/window-managers.md tells why); anything beyond it
# is a fault. Move, resize and maximise are offered by none.
STILL_OFFERED = {
    "openbox": {"MINIMIZE", "CLOSE", "FULLSCREEN", "SHADE", "CHANGE_DESKTOP", "ABOVE", "BELOW",
                "_OB_WM_ACTION_UNDECORATE"},
    "mutter": {"SHADE", "CHANGE_DESKTOP", "ABOVE", "BELOW"},
    "kwin": {"MINIMIZE", "SHADE", "CHANGE_DESKTOP"},
    "xfwm4": {"CLOSE", "FULLSCREEN", "SHADE", "CHANGE_DESKTOP", "ABOVE", "BELOW", "STICK"},
}
NEVER_OFFERED = {"MOVE", "RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"}
# The key that makes a drag anywhere on a window move it, by manager.
DRAG_MODIFIER = {"openbox": "alt", "mutter": "super", "kwin": "super", "xfwm4": "alt"}
# A manager that refuses a minimise says so in its log; the others make
# the window iconic, unmapping it, and the program shows it again.
REFUSE_MINIMISE = {"mutter": "Not having it!"}
NAME = "Ada Lovelace"


class WindowManagerTests(ProgramCase):
    def each_window(self):
        """Brings the program to each of its five windows in turn and
        yields each, with the way on to the next taken after."""
        s = self.s
        main = s.fresh_main()
        yield main
        s.click_button(main, "About")
        about = s.only_window("about")
        yield about
        s.wait_focus(about)
        press("Escape")
        s.fresh_main()
        press("Return")
        notice = s.only_window("notice")
        yield notice
        s.click_button(notice, "Okay")
        main = s.fresh_main()
        s.type_name(main, NAME, NAME)
        press("Return")
        yield s.only_window("interpreting")
        result = s.only_window("result")
        s.check_result(result, NAME)
        yield result

    def test_title_bar_and_caption(self):
        for window in self.each_window():
            left, right, top, bottom = frame_extents(window.xid) or (0, 0, 0, 0)
            if window.kind == "result":
                check(top > max(left, right, bottom),
                      "the result window has no title bar: frame {}".format((left, right, top, bottom)))
                caption = '"{}"'.format(RESULT_CAPTION.format(NAME))
                check(x_property(window.xid, "_NET_WM_NAME") == caption,
                      "the title bar reads {}".format(x_property(window.xid, "_NET_WM_NAME")))
            else:
                check((left, right, top, bottom) == (0, 0, 0, 0),
                      "the {} window has a frame {}".format(window.kind, (left, right, top, bottom)))

    def test_allowed_actions(self):
        manager = os.environ.get("VANTREL_WM", "openbox")
        for window in self.each_window():
            with self.subTest(window=window.kind):
                actions = wait_for("the manager's allowed actions on the {} window".format(window.kind),
                                   lambda: (allowed_actions(window.xid) or None, None), 5)
                check(not actions & NEVER_OFFERED, "{} offers {} on the {} window".format(
                    manager, sorted(actions & NEVER_OFFERED), window.kind))
                extra = actions - STILL_OFFERED[manager]
                check(not extra, "{} offers {} on the {} window".format(
                    manager, sorted(extra), window.kind))

    def test_centred_with_frame(self):
        # Each window is checked as it comes up; here also after a while.
        for window in self.each_window():
            check(centred(window.xid), "the {} window is off centre by {}".format(
                window.kind, off_centre(window.xid)))

    def comes_back(self, window, why):
        size = window.extents[2:]

        def back():
            state = x_property(window.xid, "_NET_WM_STATE") or ""
            now = x_geometry(window.xid)[2:]
            return (True if viewable(window.xid) and "HIDDEN" not in state and now == size
                    and centred(window.xid) else None,
                    "viewable {}, state {}, size {}, off centre by {}".format(
                        viewable(window.xid), state, now, off_centre(window.xid)))
        wait_for("the {} window shown again as it was after {}".format(window.kind, why), back)
        self.s.only_window(window.kind)
        self.s.wait_focus(window)

    def to_main_and_result(self, step):
        """Does step to the main and the result window, then checks each
        still works: the main window takes a name, the result window's
        Enter starts again."""
        s = self.s
        main = s.fresh_main()
        step(main)
        wait_for("the focus in the box again", lambda: (True if main.entry_focused() else None, None))
        s.type_name(main, NAME, NAME)
        press("Return")
        result = s.result_for(NAME)
        step(result)
        press("Return")
        s.fresh_main()

    def watched(self, window, action, evidence):
        """Does action to the window and waits for the evidence that the
        manager has dealt with it, before the window is looked at."""
        watch = StructureWatch(window.xid)
        try:
            action()
            wait_for("the manager's answer to {} the {} window".format(
                action.__doc__, window.kind), lambda: (True if evidence(watch) else None, None))
        finally:
            watch.stop()

    def test_minimise_comes_back(self):
        manager = os.environ.get("VANTREL_WM", "openbox")

        def minimise(window):
            def action():
                "minimising"
                run("xdotool", "windowminimize", str(window.xid))

            def evidence(watch):
                if manager in REFUSE_MINIMISE:
                    return REFUSE_MINIMISE[manager] in desktop_log()
                return watch.seen(r"UnmapNotify")
            self.watched(window, action, evidence)
            self.comes_back(window, "a minimise")
        self.to_main_and_result(minimise)

    def test_move_is_put_back(self):
        # Into the work area, which a manager keeps a title bar in (below
        # GNOME Shell's top bar).
        area_x, area_y, _, _ = work_area()
        target = (area_x + 40, area_y + 40)

        def move(window):
            def action():
                "moving"
                run("xdotool", "windowmove", str(window.xid), *map(str, target))
            # Near where it was asked to go: a manager may keep the title
            # bar on the screen.
            self.watched(window, action, lambda watch: any(
                abs(x - target[0]) < 10 and abs(y - target[1]) < 10
                for x, y in watch.configured_places()))
            self.comes_back(window, "a move")
        self.to_main_and_result(move)


    def test_full_screen_comes_back(self):
        def full_screen(window):
            # Kept above with it, which every manager grants: once the
            # window is above, the manager has dealt with the request.
            client_message(window.xid, "_NET_WM_STATE", 1, "_NET_WM_STATE_FULLSCREEN",
                           "_NET_WM_STATE_ABOVE", 1)
            wait_for("the manager's answer to full screen for the {} window".format(window.kind),
                     lambda: (True if "ABOVE" in (x_property(window.xid, "_NET_WM_STATE") or "")
                              else None, x_property(window.xid, "_NET_WM_STATE")))
            wait_for("the {} window out of full screen".format(window.kind),
                     lambda: (True if "FULLSCREEN" not in (
                         x_property(window.xid, "_NET_WM_STATE") or "") else None,
                              x_property(window.xid, "_NET_WM_STATE")))
            self.comes_back(window, "full screen")
        self.to_main_and_result(full_screen)


    def test_drag_is_put_back(self):
        modifier = DRAG_MODIFIER[os.environ.get("VANTREL_WM", "openbox")]

        def drag(window):
            # From a corner of the window, clear of its box and labels.
            x, y, _, _ = x_geometry(window.xid)
            start = (x + 8, y + 8)
            run("xdotool", "mousemove", "--sync", *map(str, start))
            # Each press is read by the manager before the next: a manager
            # that holds the keyboard frozen on its move key (mutter) and is
            # slow to read it would otherwise take the button first and
            # never thaw the keyboard, the key's release queued for ever.
            above = [False]

            def read_by_manager(what):
                # The manager handles its events in order: once it has
                # granted a request sent after them, it has read them.
                above[0] = not above[0]
                client_message(window.xid, "_NET_WM_STATE", 1 if above[0] else 0,
                               "_NET_WM_STATE_ABOVE", 0, 1)
                wait_for("the manager to read {} on the {} window".format(what, window.kind),
                         lambda: (True if ("ABOVE" in (x_property(window.xid, "_NET_WM_STATE") or ""))
                                  == above[0] else None, x_property(window.xid, "_NET_WM_STATE")))

            run("xdotool", "keydown", modifier)
            try:
                read_by_manager("the move key")
                run("xdotool", "mousedown", "1")
                try:
                    read_by_manager("the button")
                    for step in range(1, 9):
                        run("xdotool", "mousemove", str(start[0] + 12 * step), str(start[1] + 9 * step))
                finally:
                    run("xdotool", "mouseup", "1")
                read_by_manager("the drag")
            finally:
                run("xdotool", "keyup", modifier)
            read_by_manager("the move key let go")
            wait_for("the keyboard let go after the drag of the {} window".format(window.kind),
                     keyboard_free)
            self.comes_back(window, "a drag")
        self.to_main_and_result(drag)


def keyboard_free():
    """Whether the X server has every key up and no client holds the
    keyboard: keys typed next reach the focused window."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XQueryKeymap.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    x11.XGrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_int, ctypes.c_ulong]
    x11.XUngrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    try:
        keys = ctypes.create_string_buffer(32)
        x11.XQueryKeymap(display, keys)
        down = [index * 8 + bit for index, byte in enumerate(keys.raw) for bit in range(8)
                if byte >> bit & 1]
        # A grab of our own succeeds only when no other client has one;
        # it is let go at once.
        grab_success, grab_mode_async, current_time = 0, 1, 0
        status = x11.XGrabKeyboard(display, x11.XDefaultRootWindow(display), 0, grab_mode_async,
                                   grab_mode_async, current_time)
        if status == grab_success:
            x11.XUngrabKeyboard(display, current_time)
        x11.XSync(display, 0)
    finally:
        x11.XCloseDisplay(display)
    return (True if not down and status == grab_success else None,
            "keys down {}, grab status {}".format(down, status))


def desktop_log():
    with open(os.environ["VANTREL_DESKTOP_LOG"], errors="replace") as log:
        return log.read()


if __name__ == "__main__":
    unittest.main()
