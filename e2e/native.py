# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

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

from checks import TIMEOUT, check, wait_for
from design import DRAWN_TITLE_HEIGHT, NAVY, RESULT_CAPTION, RESULT_CLIENT, personality_number
from processes import stop_process

# Rows above the window where a compositor's own title bar would be.
DECORATION_ROWS = 10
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


def kwin_screen():
    """KWin's screen as it shows it (its ScreenShot2 interface, opened by
    KWIN_SCREENSHOT_NO_PERMISSION_CHECKS): width, height and a function
    from a place to its (red, green, blue)."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    reader, writer = os.pipe()
    descriptors = Gio.UnixFDList.new()
    index = descriptors.append(writer)
    os.close(writer)
    try:
        reply, _ = bus.call_with_unix_fd_list_sync(
            "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
            "CaptureWorkspace", GLib.Variant("(a{sv}h)", ({}, index)),
            GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE, int(TIMEOUT * 1000),
            descriptors, None)
        image = reply.unpack()[0]
        # The pipe's other end stays open in the descriptor list: read the
        # image's own length rather than to the end.
        size = image["stride"] * image["height"]
        data = bytearray()
        while len(data) < size:
            chunk = os.read(reader, size - len(data))
            check(chunk, "KWin's screenshot ended after {} of {} bytes".format(len(data), size))
            data += chunk
    finally:
        os.close(reader)
        descriptors = None
    # Qt's 32-bit formats, as KWin sends them: blue, green, red, alpha.
    stride = image["stride"]
    return image["width"], image["height"], lambda x, y: tuple(
        data[y * stride + 4 * x + 2 - channel] for channel in range(3))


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
        self.main = self.wait_window("the main window", r"set_title\(")
        self.wait_logged("the main window's first frame", r"\.attach\(wl_buffer@")
        self.keyboard.send([(KEY_CODES["Shift"], True), (KEY_CODES["Shift"], False)])
        self.wait_keyboard("the main window", self.main)

    def stop(self):
        stop_process(self.process)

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

    def wait_window(self, description, title):
        """Waits for a window to be made with a title matching title, and
        gives its surface. Qt gives a new window its role and its title in
        one go, so a title set again on a window made before is passed over."""
        return self.wait_logged(description, r"get_xdg_surface\(new id xdg_surface@\d+, "
                                r"wl_surface@(\d+)\)\n(?:.*\n){0,8}?.*" + title).group(1)

    def wait_keyboard(self, description, surface):
        """Waits for the keyboard to enter that window's own surface: an
        enter into another, or a window gone, would take the next key."""
        self.wait_logged("the keyboard in " + description,
                         r"wl_keyboard@\d+\.enter\(\d+, wl_surface@{}, ".format(surface))

    def threads(self):
        """Each thread of the program and where in the kernel it waits: a
        program idle in poll has lost a key, one in futex is stuck ending."""
        states = []
        tasks = "/proc/{}/task".format(self.process.pid)
        for task in sorted(os.listdir(tasks) if os.path.isdir(tasks) else []):
            try:
                with open(os.path.join(tasks, task, "comm")) as comm, \
                        open(os.path.join(tasks, task, "wchan")) as wchan:
                    states.append("{} in {}".format(comm.read().strip(), wchan.read().strip()))
            except OSError:  # gone meanwhile
                pass
        return ", ".join(states)

    def focus_lines(self, start):
        """The protocol log's lines from start on that tell where windows and
        the keyboard went, the frames' traffic left out."""
        lines = [line for line in self.output()[start:].splitlines()
                 if re.search(r"wl_keyboard@|set_title|xdg_toplevel@\d+\.(destroy|configure)|"
                              r"xdg_surface@\d+\.get_toplevel|xdg_wm_base@\d+\.get_xdg_surface|"
                              r"wl_surface@\d+\.destroy|wl_display@\d+\.error", line)]
        return "\n".join(lines[-60:])

    def to_result(self):
        """Types the name and Enter; returns the result window's surface once
        it has the keyboard."""
        # The seat hands the program the keys in the order they were sent.
        self.keyboard.send(key_strokes(NAME) + [(KEY_CODES["Return"], True),
                                                (KEY_CODES["Return"], False)])
        caption = RESULT_CAPTION.format(NAME)
        check(1 <= personality_number(NAME) <= 9, "the test name has no number")
        result = self.wait_window("the result window",
                                  re.escape('set_title("{}")'.format(caption)))
        self.wait_keyboard("the result window", result)
        return result

    def test_flow_by_keys_ends_with_status_0(self):
        self.to_result()
        mark = self.read_from
        self.keyboard.send([(KEY_CODES["Return"], True), (KEY_CODES["Return"], False)])
        main = self.wait_window("the main window again", r"set_title\(")
        self.wait_keyboard("the main window again", main)
        self.keyboard.send([(KEY_CODES["Escape"], True), (KEY_CODES["Escape"], False)])

        def ended():
            if self.process.poll() is not None:
                return self.process.returncode, None
            return None, "still running, its threads {}; the protocol log since the result " \
                "window:\n{}".format(self.threads(), self.focus_lines(mark))
        status = wait_for("the program to end", ended)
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
        if os.environ.get("VANTREL_SESSION", "").startswith("kwin"):
            self.check_drawn_title_bar()

    def check_drawn_title_bar(self):
        """On KWin's screen: the caption drawn at the title bar's left end,
        nothing where Qt's title bar would have its buttons, and nothing of
        KWin's own above the window."""
        def found():
            width, height, pixel = kwin_screen()
            navy = [(x, y) for y in range(0, height, 4) for x in range(0, width, 4)
                    if pixel(x, y) == NAVY]
            if not navy:
                return None, "no navy on the screen"
            # From a navy pixel to the client area's top left corner.
            x, y = min(navy, key=lambda place: place[0] + place[1])
            while x > 0 and pixel(x - 1, y) == NAVY:
                x -= 1
            while y > 0 and pixel(x, y - 1) == NAVY:
                y -= 1
            if pixel(x + RESULT_CLIENT[0] - 1, y + RESULT_CLIENT[1] - 1) != NAVY:
                return None, "the navy area at {} is not the result's".format((x, y))
            return (pixel, x, y), None

        pixel, left, top = wait_for("the result window on KWin's screen", found)
        title_rows = range(top - DRAWN_TITLE_HEIGHT, top)
        caption_end = {pixel(x, y) for y in title_rows for x in range(left, left + 250)}
        button_end = {pixel(x, y) for y in title_rows
                      for x in range(left + RESULT_CLIENT[0] - 120, left + RESULT_CLIENT[0])}
        check(len(caption_end) > 2, "no caption drawn: {} colours".format(len(caption_end)))
        check(len(button_end) == 1, "{} colours where buttons would be".format(len(button_end)))
        # Above the drawn title bar and its border, the desktop alone.
        above = {pixel(x, y) for y in range(top - DRAWN_TITLE_HEIGHT - 1 - DECORATION_ROWS,
                                            top - DRAWN_TITLE_HEIGHT - 1)
                 for x in range(left - 1, left + RESULT_CLIENT[0] + 1)}
        check(len(above) == 1, "KWin drew something above the window: {} colours".format(
            len(above)))


if __name__ == "__main__":
    unittest.main()
