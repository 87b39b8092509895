# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""GNOME's text size with Wayland alone, where text-scaling-factor reaches
the program only through the desktop portal: every window 1.5 times the
design, and an open window following a change at once. The program runs
natively on a weston shown as a window of the X desktop, whose keys reach
it; a portal of the case's own (fake_portal.py) says the text size, and each
window's size is read from the program's protocol log (WAYLAND_DEBUG), where
it tells the compositor its geometry.

Run under e2e/desktop.sh."""

import os
import re
import select
import shutil
import subprocess
import sys

from checks import TIMEOUT, check, wait_for
from design import CLIENT_TWIPS, DRAWN_BORDER, TWIPS_PER_PIXEL
from display import Weston
from processes import run, stop_process
from programcase import ProgramCase
from xinput import press, type_text

NAMESPACE = "org.gnome.desktop.interface"
KEY = "text-scaling-factor"
# The title bar the program draws on the result window itself, where
# Wayland leaves that to the client.
DRAWN_TITLE = 360
# Room for the largest window at 1.5, inside the X desktop's screen.
WESTON_SIZE = (1000, 720)
# Patience for the portal to take its name on a busy machine.
PORTAL_TIMEOUT = 60
NAME = "Max"
# In the protocol log: a window made, and the size a window tells.
MADE = re.compile(r"get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\)")
TOLD = re.compile(r"xdg_surface@(\d+)\.set_window_geometry\(0, 0, (\d+), (\d+)\)")


def window_size(window, scale):
    """The window's size in pixels at scale, as the design gives it times the
    factor: its client area, the drawn title bar, and the 1-pixel border."""
    width, height = CLIENT_TWIPS[window]
    title = DRAWN_TITLE if window == "result" else 0
    return (width * scale / TWIPS_PER_PIXEL + 2 * DRAWN_BORDER,
            (height + title) * scale / TWIPS_PER_PIXEL + 2 * DRAWN_BORDER)


class FakePortal:
    """fake_portal.py on the desktop's session bus, saying a text size."""

    def __init__(self, scale):
        here = os.path.dirname(os.path.abspath(__file__))
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(here, "fake_portal.py"), NAMESPACE, KEY, str(scale)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.expect("serving")

    def expect(self, line):
        ready, _, _ = select.select([self.process.stdout], [], [], PORTAL_TIMEOUT)
        said = self.process.stdout.readline().strip() if ready else "nothing"
        check(said == line, "the fake portal said {!r}, not {!r}".format(said, line))

    def say(self, scale):
        self.process.stdin.write("{} {} {}\n".format(NAMESPACE, KEY, scale))
        self.process.stdin.flush()
        self.expect("changed")

    def stop(self):
        self.process.stdin.close()
        stop_process(self.process)
        self.process.stdout.close()


class TextSizeTests(ProgramCase):
    starts_program = False

    def setUp(self):
        if not shutil.which("weston"):
            self.skipTest("no weston (package weston)")
        super().setUp()
        self.runtime_dir = os.environ["XDG_RUNTIME_DIR"]
        self.weston = Weston(self.runtime_dir, backend="x11-backend.so", size=WESTON_SIZE)
        self.addCleanup(self.weston.stop)
        self.weston_xid = wait_for("weston's window", self.weston.x_window)
        self.read_from = 0
        self.made_at = 0

    def tearDown(self):
        # The desktop sees weston's window, not the program's.
        pass

    def start_at(self, scale):
        self.portal = FakePortal(scale)
        self.addCleanup(self.portal.stop)
        self.start(environment=dict(
            QT_QPA_PLATFORM=None, DISPLAY=None, WAYLAND_DEBUG="client",
            WAYLAND_DISPLAY=self.weston.socket, XDG_SESSION_TYPE="wayland",
            XDG_RUNTIME_DIR=self.runtime_dir))

    def wait_window(self, window, scale, surface=None):
        """Waits for a window to tell the compositor its size, 1 pixel or
        less from the design's times scale: a window made from what was read
        last on, or the window on surface (an xdg_surface) again. Gives its
        xdg_surface and its wl_surface, and reads on from there."""
        wanted = window_size(window, scale)
        surfaces = {}
        seen = []

        def sized():
            output = self.program.output()
            # The latest window under each number.
            for made in MADE.finditer(output):
                surfaces[made.group(1)] = made.group(2)
            seen.clear()
            for told in TOLD.finditer(output, self.read_from):
                xdg, size = told.group(1), (int(told.group(2)), int(told.group(3)))
                seen.append("{} {}x{}".format(xdg, *size))
                # Made since, under a number that may be an old window's.
                made = output.rfind("new id xdg_surface@{},".format(xdg), 0, told.start())
                ours = xdg == surface if surface else made >= self.read_from
                if ours and all(abs(got - want) <= 1 for got, want in zip(size, wanted)):
                    self.made_at = made
                    self.read_from = told.end()
                    return (xdg, surfaces.get(xdg)), None
            check(self.program.alive(), "the program ended: " + output[-1000:])
            return None, "sizes told since: {}".format(", ".join(seen) or "none")
        return wait_for("the {} at {:.0f} % ({:.1f}x{:.1f})".format(window, scale * 100, *wanted),
                        sized)

    def wait_keyboard(self, window, wl_surface):
        def entered():
            found = re.compile(r"wl_keyboard@\d+\.enter\(\d+, wl_surface@{}, ".format(wl_surface)
                               ).search(self.program.output(), self.made_at)
            return (True if found else None), None
        wait_for("the keyboard in the " + window, entered)

    def test_every_window_at_150(self):
        self.start_at(1.5)
        _, surface = self.wait_window("main", 1.5)
        run("xdotool", "windowfocus", "--sync", self.weston_xid)
        self.wait_keyboard("main window", surface)
        # The name, the pause, the result; back to the main window, About
        # and back; an empty name, the notice and back.
        type_text(NAME)
        press("Return")
        self.wait_window("pause", 1.5)
        _, surface = self.wait_window("result", 1.5)
        for key, window in (("Return", "main"), ("F1", "about"), ("Return", "main"),
                            ("Return", "notice"), ("Return", "main")):
            self.wait_keyboard("window before the " + window, surface)
            press(key)
            _, surface = self.wait_window(window, 1.5)
        self.wait_keyboard("main window", surface)
        press("Escape")
        status = wait_for("the program to end", lambda: (self.program.process.poll(), None),
                          TIMEOUT)
        check(status == 0, "exit status {}: {}".format(status, self.program.output()[-1000:]))

    def test_main_window_follows_a_change(self):
        self.start_at(1.0)
        main, _ = self.wait_window("main", 1.0)
        # The same window, resized at once, and back to the design.
        for scale in (1.5, 1.0):
            self.portal.say(scale)
            self.wait_window("main", scale, surface=main)
        check(self.program.alive(), "the program ended: " + self.program.output()[-1000:])
