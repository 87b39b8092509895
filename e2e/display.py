# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""Which display the program runs on: X wherever there is one, a Wayland
session's XWayland included; natively with Wayland alone (Debian's weston,
headless); and, with no display to be had, one line on standard error and
status 1, never an abort."""

import os
import resource
import signal
import subprocess
import tempfile
import re
import unittest

from checks import TIMEOUT, check, wait_for
from design import DRAWN_TITLE_HEIGHT, NAVY, RESULT_CLIENT
from processes import run
from programcase import ProgramCase
from xinput import press, type_text

NEEDS_DESKTOP = "vantrel needs a graphical desktop to show its windows"



class Weston:
    """A Wayland compositor of its own for one case: headless, or as a window
    of the X desktop, where xdotool's keys reach its clients and its output
    can be seen."""

    def __init__(self, runtime_dir, backend="headless-backend.so", size=(800, 600)):
        self.socket = "vantrel-e2e-{}".format(os.getpid())
        self.path = os.path.join(runtime_dir, self.socket)
        self.log = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen(
            ["weston", "--backend=" + backend, "--use-pixman", "--socket=" + self.socket,
             "--idle-time=0", "--width={}".format(size[0]), "--height={}".format(size[1])],
            env=dict(os.environ, XDG_RUNTIME_DIR=runtime_dir), stdin=subprocess.DEVNULL,
            stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        wait_for("weston's socket", lambda: (True if os.path.exists(self.path) else None,
                                             self.output() if self.process.poll() else None))

    def output(self):
        self.log.seek(0)
        return self.log.read()[-2000:]

    def x_window(self):
        """The X window that weston's X11 backend shows its output in, as its
        log names it."""
        self.log.seek(0)
        found = re.search(r"x11 output \d+x\d+, window id (\d+)", self.log.read())
        return (found.group(1) if found else None), self.output()[-300:]

    def stop(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        self.log.close()


def session_environment(**settings):
    """The desktop's environment with no platform chosen, as a user's session
    has it, and the display variables given; None takes one out."""
    environment = dict(os.environ, QT_QPA_PLATFORM=None, **settings)
    return {name: value for name, value in environment.items() if value is not None}


def unused_x_display():
    number = 90
    while (os.path.exists("/tmp/.X11-unix/X{}".format(number))
           or os.path.exists("/tmp/.X{}-lock".format(number))):
        number += 1
    return ":{}".format(number)


class NoDisplayTests(unittest.TestCase):
    """Without a display the program says what is missing and leaves."""

    def setUp(self):
        self.program_path = os.path.abspath(os.environ["VANTREL_PROGRAM"])

    def start_without_window(self, environment, expected_line):
        with tempfile.TemporaryDirectory(prefix="vantrel-e2e-") as directory:
            # Cores on, in a directory of its own, so that an abort would leave one.
            unlimited = lambda: resource.setrlimit(
                resource.RLIMIT_CORE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
            result = subprocess.run([self.program_path], env=environment, cwd=directory,
                                    stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                    timeout=TIMEOUT, preexec_fn=unlimited)
            cores = [name for name in os.listdir(directory) if name.startswith("core")]
        check(result.returncode == 1, "exit status {}, stderr {!r}".format(
            result.returncode, result.stderr))
        check(result.stderr == expected_line + "\n", "stderr {!r}".format(result.stderr))
        check(result.stdout == "", "stdout {!r}".format(result.stdout))
        check(not cores, "core files {}".format(cores))

    def test_no_display(self):
        self.start_without_window(
            session_environment(DISPLAY=None, WAYLAND_DISPLAY=None),
            "vantrel: neither DISPLAY nor WAYLAND_DISPLAY is set; " + NEEDS_DESKTOP)

    def test_x_display_nobody_serves(self):
        display = unused_x_display()
        self.start_without_window(
            session_environment(DISPLAY=display, WAYLAND_DISPLAY=None),
            'vantrel: cannot open the X display "{}" named by DISPLAY; {}'.format(
                display, NEEDS_DESKTOP))

    def test_wayland_display_nobody_serves(self):
        self.start_without_window(
            session_environment(DISPLAY=None, WAYLAND_DISPLAY="vantrel-e2e-nobody"),
            'vantrel: cannot connect to the Wayland display "vantrel-e2e-nobody" named by '
            "WAYLAND_DISPLAY; " + NEEDS_DESKTOP)


class WaylandSessionTests(ProgramCase):
    """In a Wayland session (XDG_SESSION_TYPE=wayland, WAYLAND_DISPLAY set),
    where Qt by itself would choose Wayland."""

    starts_program = False

    def setUp(self):
        super().setUp()
        runtime_dir = os.environ["XDG_RUNTIME_DIR"]
        self.weston = Weston(runtime_dir)
        self.addCleanup(self.weston.stop)
        self.wayland = dict(QT_QPA_PLATFORM=None, WAYLAND_DISPLAY=self.weston.socket,
                            XDG_SESSION_TYPE="wayland", XDG_RUNTIME_DIR=runtime_dir)

    def test_x_where_xwayland_is_there(self):
        self.on_x = True
        self.start(environment=self.wayland)
        main = self.s.fresh_main()
        check(main.xid is not None, "the main window is not an X window")

    def test_wayland_alone_runs_natively(self):
        self.on_x = False
        # The client's own protocol log shows the window it makes.
        self.start(environment=dict(self.wayland, DISPLAY=None, WAYLAND_DEBUG="client"))
        wait_for("a Wayland window with its first frame", lambda: (
            True if self.first_frame_shown(self.program.output()) else None,
            self.program.output()[-500:]))
        check(self.program.alive(), "the program ended: " + self.program.output()[-500:])

    @staticmethod
    def first_frame_shown(log):
        toplevel = log.find("get_toplevel")
        return toplevel >= 0 and ".attach(wl_buffer@" in log[toplevel:]

    def tearDown(self):
        # Only on X does the desktop see the windows that are left.
        if self.on_x:
            super().tearDown()


class WaylandAloneTests(ProgramCase):
    """With Wayland alone the program runs natively, driven through a weston
    that runs as a window of the X desktop."""

    starts_program = False

    def setUp(self):
        super().setUp()
        runtime_dir = os.environ["XDG_RUNTIME_DIR"]
        self.weston = Weston(runtime_dir, backend="x11-backend.so")
        self.addCleanup(self.weston.stop)
        self.weston_xid = wait_for("weston's window", self.weston.x_window)
        self.start(environment=dict(QT_QPA_PLATFORM=None, DISPLAY=None, WAYLAND_DEBUG="client",
                                    WAYLAND_DISPLAY=self.weston.socket,
                                    XDG_SESSION_TYPE="wayland", XDG_RUNTIME_DIR=runtime_dir))

    def tearDown(self):
        # The desktop sees weston's window, not the program's.
        pass

    def test_result_title_bar_has_the_caption_alone(self):
        wait_for("the main window's first frame", lambda: (
            True if ".attach(wl_buffer@" in self.program.output() else None, None))
        run("xdotool", "windowfocus", "--sync", self.weston_xid)
        wait_for("the keyboard in the main window", lambda: (
            True if re.search(r"wl_keyboard@\d+\.enter\(", self.program.output()) else None,
            None))
        type_text("Max")
        press("Return")
        caption = "INTERPRETATION RESULT - 'Max'"
        wait_for("the result window", lambda: (
            True if 'set_title("{}")'.format(caption) in self.program.output() else None,
            self.program.output()[-300:]))
        # Qt would add its own title bar around the window; the program's
        # drawn one is inside the window's own size.
        size = (RESULT_CLIENT[0] + 2, RESULT_CLIENT[1] + DRAWN_TITLE_HEIGHT + 2)
        wanted = (str(size[0]), str(size[1]))

        def sized():
            geometries = re.findall(r"set_window_geometry\(0, 0, (\d+), (\d+)\)",
                                    self.program.output())
            return (True if wanted in geometries else None), geometries

        wait_for("a window of {}x{}".format(*size), sized)
        strip = wait_for("the result window on weston's screen", self.title_bar_on_screen)
        # Where Qt's title bar has its minimise, maximise and close buttons,
        # the drawn one shows its background alone; the caption is drawn at
        # its other end.
        button_end = {pixel for row in strip for pixel in row[-120:]}
        caption_end = {pixel for row in strip for pixel in row[:250]}
        check(len(button_end) == 1, "{} colours where buttons would be".format(len(button_end)))
        check(len(caption_end) > 2, "no caption drawn: {} colours".format(len(caption_end)))
        check(self.program.alive(), "the program ended")

    def title_bar_on_screen(self):
        """The rows of the title bar above the result's client area, found on
        the screen by its navy."""
        width, height, pixels = screenshot(self.weston_xid)
        navy = [(index % width, index // width) for index in range(width * height)
                if pixels[3 * index:3 * index + 3] == bytes(NAVY)]
        if not navy:
            return None, "no navy on the screen"
        left = min(x for x, _ in navy)
        right = max(x for x, _ in navy)
        top = min(y for _, y in navy)
        bottom = max(y for _, y in navy)
        if (right - left + 1, bottom - top + 1) != RESULT_CLIENT:
            return None, "navy area {}x{}".format(right - left + 1, bottom - top + 1)
        strip = [[bytes(pixels[3 * (y * width + x):3 * (y * width + x) + 3])
                  for x in range(left, right + 1)]
                 for y in range(top - DRAWN_TITLE_HEIGHT, top)]
        return strip, None


def screenshot(xid):
    """The window's pixels as the X server shows them: width, height, RGB bytes."""
    image = subprocess.run(["import", "-window", str(xid), "-depth", "8", "rgb:-"],
                           capture_output=True, check=True).stdout
    geometry = run("xwininfo", "-id", str(xid))
    width = int(re.search(r"Width:\s+(\d+)", geometry).group(1))
    height = int(re.search(r"Height:\s+(\d+)", geometry).group(1))
    return width, height, image


if __name__ == "__main__":
    unittest.main()
