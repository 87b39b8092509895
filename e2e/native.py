"""The program alone on Wayland, without XWayland, as in a GNOME or KDE
session that offers no X: driven by keys given through the compositor
(KWin's fake input, mutter's remote desktop), and read from the client's own
protocol log (WAYLAND_DEBUG), since no X server sees its windows.

Run under e2e/desktop.sh --wm kwin-native or --wm mutter-native."""

import os
import re
import subprocess
import unittest

from gi.repository import Gio, GLib

from driver import (RESULT_CAPTION, TIMEOUT, TWIPS_PER_PIXEL, check, personality_number,
                    wait_for)

# The result window's client area inside its drawn 1-pixel border, and the
# title bar the program draws itself where Wayland leaves it to the client.
RESULT_CLIENT = (8460 // TWIPS_PER_PIXEL, 6240 // TWIPS_PER_PIXEL)
DRAWN_TITLE_HEIGHT = 360 // TWIPS_PER_PIXEL
NAME = "Max"

# Linux input key codes of a US keyboard, which both compositors take.
KEY_CODES = dict(zip("qwertyuiop", range(16, 26)))
KEY_CODES.update(zip("asdfghjkl", range(30, 39)))
KEY_CODES.update(zip("zxcvbnm", range(44, 51)))
KEY_CODES.update({" ": 57, "Return": 28, "Escape": 1, "Shift": 42})


def key_strokes(text):
    """Each character as the presses and releases that type it."""
    strokes = []
    for character in text:
        code = KEY_CODES[character.lower()]
        shifted = character.isupper()
        if shifted:
            strokes.append((KEY_CODES["Shift"], True))
        strokes += [(code, True), (code, False)]
        if shifted:
            strokes.append((KEY_CODES["Shift"], False))
    return strokes


class KWinKeyboard:
    """KWin's fake input, through the suite's own Wayland client."""

    def __init__(self):
        self.tool = os.environ.get("VANTREL_FAKE_KEYS", "missing: the build's vantrel-fake-keys")
        check(not self.tool.startswith("missing:"), "no keyboard for KWin: " + self.tool)

    def send(self, strokes):
        result = subprocess.run([self.tool] + ["{}:{}".format(code, int(pressed))
                                               for code, pressed in strokes],
                                capture_output=True, text=True, timeout=TIMEOUT)
        check(result.returncode == 0, "fake input refused: " + result.stderr.strip())

    def close(self):
        pass


class MutterKeyboard:
    """A remote-desktop session of mutter's, the keyboard GNOME gives a
    screen-sharing client."""

    SERVICE = "org.gnome.Mutter.RemoteDesktop"

    def __init__(self):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        path = self.call("/org/gnome/Mutter/RemoteDesktop", self.SERVICE, "CreateSession",
                         None)[0]
        self.session = path
        self.call(path, self.SERVICE + ".Session", "Start", None)

    def call(self, path, interface, method, parameters):
        try:
            return self.bus.call_sync(self.SERVICE, path, interface, method, parameters, None,
                                      Gio.DBusCallFlags.NONE, int(TIMEOUT * 1000), None).unpack()
        except GLib.Error as error:
            raise AssertionError("mutter's remote desktop: {} failed: {}".format(
                method, error.message))

    def send(self, strokes):
        for code, pressed in strokes:
            self.call(self.session, self.SERVICE + ".Session", "NotifyKeyboardKeycode",
                      GLib.Variant("(ub)", (code, pressed)))

    def close(self):
        self.call(self.session, self.SERVICE + ".Session", "Stop", None)


class NativeTests(unittest.TestCase):
    def setUp(self):
        session = os.environ.get("VANTREL_SESSION", "")
        check(os.environ.get("WAYLAND_DISPLAY") and not os.environ.get("DISPLAY"),
              "run under e2e/desktop.sh --wm kwin-native or mutter-native, not {!r}".format(session))
        self.keyboard = KWinKeyboard() if session.startswith("kwin") else MutterKeyboard()
        self.addCleanup(self.keyboard.close)
        self.log = open(os.path.join(os.environ["XDG_RUNTIME_DIR"], "vantrel-native.log"), "w+")
        self.addCleanup(self.log.close)
        environment = dict(os.environ, WAYLAND_DEBUG="client")
        environment.pop("QT_QPA_PLATFORM", None)
        self.process = subprocess.Popen([os.path.abspath(os.environ["VANTREL_PROGRAM"])],
                                        stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT, env=environment)
        self.addCleanup(self.stop)
        # A compositor's seat may have no keyboard until a first key comes
        # (headless mutter): a Shift alone brings it, and types nothing.
        self.read_from = 0
        self.wait_logged("the main window's first frame", r"\.attach\(wl_buffer@")
        self.keyboard.send([(KEY_CODES["Shift"], True), (KEY_CODES["Shift"], False)])
        self.wait_logged("the keyboard in the main window", r"wl_keyboard@\d+\.enter\(")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def output(self):
        self.log.flush()
        with open(self.log.name, errors="replace") as log:
            return log.read()

    def wait_logged(self, description, pattern):
        """Waits for the protocol log to show pattern after what was read
        before, and reads on from there."""
        def seen():
            output = self.output()
            found = re.compile(pattern).search(output, self.read_from)
            if found:
                self.read_from = found.end()
                return found, None
            check(self.process.poll() is None, "the program ended (status {}): {}".format(
                self.process.returncode, output[-1000:]))
            return None, output[-600:]
        return wait_for(description, seen)

    def to_result(self):
        """Types the name and Enter; returns the protocol log's lines from
        the result window's title on."""
        # The seat hands the program the keys in the order they were sent.
        self.keyboard.send(key_strokes(NAME) + [(KEY_CODES["Return"], True),
                                                (KEY_CODES["Return"], False)])
        caption = RESULT_CAPTION.format(NAME)
        check(1 <= personality_number(NAME) <= 9, "the test name has no number")
        self.wait_logged("the result window", re.escape('set_title("{}")'.format(caption)))
        self.wait_logged("the keyboard in the result window", r"wl_keyboard@\d+\.enter\(")

    def test_flow_by_keys_ends_with_status_0(self):
        self.to_result()
        self.keyboard.send([(KEY_CODES["Return"], True), (KEY_CODES["Return"], False)])
        self.wait_logged("the main window again", r"set_title\(")
        self.wait_logged("the keyboard in the main window again", r"wl_keyboard@\d+\.enter\(")
        self.keyboard.send([(KEY_CODES["Escape"], True), (KEY_CODES["Escape"], False)])
        status = wait_for("the program to end", lambda: (self.process.poll(), "still running"))
        check(status == 0, "exit status {}: {}".format(status, self.output()[-1000:]))

    def test_result_title_bar_is_its_own(self):
        self.to_result()
        # The window's whole size is the client's: the drawn title bar and
        # border are inside it, and no decoration of the compositor's is
        # asked for, which both KWin and mutter would put around it.
        size = (RESULT_CLIENT[0] + 2, RESULT_CLIENT[1] + DRAWN_TITLE_HEIGHT + 2)
        self.read_from = 0
        self.wait_logged("a window of {}x{}".format(*size),
                         r"set_window_geometry\(0, 0, {}, {}\)".format(*size))
        output = self.output()
        for request in (r"zxdg_decoration_manager_v1@\d+\.get_toplevel_decoration\(",
                        r"org_kde_kwin_server_decoration_manager@\d+\.create\("):
            asked = re.search(request, output)
            check(not asked, "the program asked for the compositor's title bar: {!r}".format(
                asked and asked.group(0)))
        check(self.process.poll() is None, "the program ended")


if __name__ == "__main__":
    unittest.main()
