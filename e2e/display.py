"""Which display the program runs on: X wherever there is one, a Wayland
session's XWayland included; natively with Wayland alone (Debian's weston,
headless); and, with no display to be had, one line on standard error and
status 1, never an abort."""

import os
import resource
import signal
import subprocess
import tempfile
import unittest

from driver import TIMEOUT, ProgramCase, check, wait_for

NEEDS_DESKTOP = "vantrel needs a graphical desktop to show its windows"


class Weston:
    """A Wayland compositor of its own for one case, headless."""

    def __init__(self, runtime_dir):
        self.socket = "vantrel-e2e-{}".format(os.getpid())
        self.path = os.path.join(runtime_dir, self.socket)
        self.log = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--socket=" + self.socket,
             "--idle-time=0"],
            env=dict(os.environ, XDG_RUNTIME_DIR=runtime_dir), stdin=subprocess.DEVNULL,
            stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        wait_for("weston's socket", lambda: (True if os.path.exists(self.path) else None,
                                             self.output() if self.process.poll() else None))

    def output(self):
        self.log.seek(0)
        return self.log.read()[-2000:]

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


if __name__ == "__main__":
    unittest.main()
