# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""The shared driver of the end-to-end tests: the built program on a real X
desktop, started as a user starts it, driven with real input events through
xdotool (typing into the focused window, clicks on the label-buttons at
their places) and read the way assistive technology reads it, through the
accessibility bus (pyatspi), and through the window manager's hints (xprop).

Each test module holds one concern; every case starts the program afresh.
Run a module under e2e/desktop.sh, which provides the desktop, with the
program to test in VANTREL_PROGRAM:

    VANTREL_PROGRAM=build/vantrel e2e/desktop.sh --wm kwin \
        /usr/bin/python3 -m unittest -v result      (from e2e/)
"""

import ctypes
import ctypes.util
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest
import warnings

import pyatspi
from gi.repository import Atspi

TWIPS_PER_PIXEL = 15
# The frameless windows draw a 1-pixel border around their client area.
DRAWN_BORDER = 1

LETTER_VALUES = {
    "A": 1, "B": 2, "C": 3, "D": 4, "E": 5, "F": 8, "G": 3, "H": 5, "I": 1,
    "J": 1, "K": 2, "L": 3, "M": 4, "N": 5, "O": 7, "P": 8, "Q": 1, "R": 2,
    "S": 3, "T": 4, "U": 6, "V": 6, "W": 6, "X": 5, "Y": 1, "Z": 7, " ": 0,
}

OPENING_SENTENCES = {
    1: "Individualism is your outstanding characteristic.",
    2: "Tact is your outstanding characteristic.",
    3: "Youthfulness is your outstanding characteristic.",
    4: "Practicality is your outstanding characteristic.",
    5: "Change is your most outstanding characteristic.",
    6: "Domesticity is one of your outstanding characteristics.",
    7: "Deep thinking is your outstanding characteristic.",
    8: "Logic is your outstanding characteristic.",
    9: "Unselfishness is your outstanding characteristic.",
}

ABOUT_TEXT = ("Vantrel Dedadaveve\nVersion: 2.0\nCreated: January 2004\n"
              "Author: Perrow\nFreeware\n\nFor more freewares visit:\n")

TITLE = "VANTREL  DEDADAVEVE"
PROMPT = "Please Enter Full Name at your Birth :"
INTERPRETING = "Interpreting......."
NOTICE = "Please Enter a Valid Name !"
PRESS_ANY_KEY = "Press any key to Continue..."
RESULT_CAPTION = "INTERPRETATION RESULT - '{}'"

# The label-buttons of each window, by accessible name, with their places in
# the client area in twips (left, top, width, height).
BUTTONS = {
    "main": {"Okay": (1680, 2520, 735, 375), "About": (3600, 2520, 855, 375),
             "Exit": (5520, 2520, 735, 375)},
    "result": {"Again": (3000, 5520, 975, 495), "Exit": (4800, 5520, 735, 495)},
    "notice": {"Okay": (1920, 1440, 735, 375)},
    "about": {},
}
MAIN_BOX = (3480, 1560, 4095, 375)
ABOUT_TEXT_LABEL = (720, 600, 4935, 1935)

# Patience for what the program does on its own; a window that takes longer
# than this to come up is a failure, not a slow machine.
TIMEOUT = 10.0
POLL = 0.01


def personality_number(name):
    """The number of a name as shown in the box: letters and spaces count,
    characters outside ASCII are passed over."""
    total = sum(LETTER_VALUES.get(ch, 0) for ch in name.upper() if ord(ch) < 128)
    return 0 if total == 0 else 1 + (total - 1) % 9


class CaseFailure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise CaseFailure(message)


def run(*command, check_status=True):
    result = subprocess.run(command, capture_output=True, text=True)
    if check_status and result.returncode != 0:
        raise CaseFailure("{} failed: {}".format(" ".join(command), result.stderr.strip()))
    return result.stdout


def stop_process(process):
    """Ends a program the case started: TERM, then KILL after five seconds."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def wait_for(description, probe, timeout=TIMEOUT):
    """Polls probe until it returns something other than None; what it last
    saw goes into the failure message."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            value, last = probe()
        except (CaseFailure, Exception) as error:  # a window may go mid-read
            value, last = None, "error: {}".format(error)
        if value is not None:
            return value
        if time.monotonic() > deadline:
            raise CaseFailure("timed out waiting for {}; last seen: {}".format(description, last))
        time.sleep(POLL)


# Input, as a user gives it: through the X server to the focused window.

def type_text(text):
    run("xdotool", "type", "--delay", "40", "--", text)


def press(*keys):
    run("xdotool", "key", "--delay", "40", *keys)


def pointer():
    shell = run("xdotool", "getmouselocation", "--shell")
    values = dict(line.split("=", 1) for line in shell.split())
    return int(values["X"]), int(values["Y"])


def click_at(x, y, button=1):
    # A move to where the pointer already is sends no motion, and
    # "mousemove --sync" would wait for one until it gives up.
    if pointer() != (x, y):
        run("xdotool", "mousemove", "--sync", str(x), str(y))
    run("xdotool", "click", str(button))


# What the X server and the window manager know of a window.

def x_property(xid, name):
    """A property of the window, or of the root window for "root"."""
    window = ["-root"] if xid == "root" else ["-id", str(xid)]
    output = run("xprop", *window, name, check_status=False)
    _, _, value = output.partition("=")
    return value.strip() if "=" in output else None


def x_geometry(xid):
    """Where the window's own area is on the screen, inside any frame the
    window manager puts around it."""
    output = run("xwininfo", "-id", str(xid))
    number = lambda label: int(re.search(label + r":\s+(-?\d+)", output).group(1))
    return (number("Absolute upper-left X"), number("Absolute upper-left Y"),
            number("Width"), number("Height"))


def window_pixels(xid):
    """What the window shows, inside any frame, as raw pixels (PPM)."""
    shot = subprocess.run(["import", "-window", str(xid), "-depth", "8", "ppm:-"], capture_output=True)
    check(shot.returncode == 0 and shot.stdout,
          "no screenshot of window {}: {}".format(xid, shot.stderr.decode(errors="replace")))
    return shot.stdout


def contrast_ratio(first, second):
    """WCAG's contrast ratio of two (red, green, blue) colours."""
    def luminance(colour):
        def linear(channel):
            channel /= 255
            return channel / 12.92 if channel <= 0.04045 else ((channel + 0.055) / 1.055) ** 2.4
        red, green, blue = (linear(c) for c in colour)
        return 0.2126 * red + 0.7152 * green + 0.0722 * blue
    lighter, darker = sorted((luminance(first), luminance(second)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def frame_extents(xid):
    value = x_property(xid, "_NET_FRAME_EXTENTS")
    if not value:
        return None
    return tuple(int(part) for part in value.split(","))


def work_area():
    """The part of the screen that windows are placed in, as the program
    reads it: the first desktop's _NET_WORKAREA (below a top bar such as
    GNOME Shell's), or the whole screen where the manager publishes none."""
    value = x_property("root", "_NET_WORKAREA")
    if value:
        return tuple(int(part) for part in value.split(",")[:4])
    output = run("xwininfo", "-root")
    number = lambda label: int(re.search(label + r":\s+(\d+)", output).group(1))
    return 0, 0, number("Width"), number("Height")


def frame_rect(xid):
    """The window with the frame its manager puts around it, if any."""
    x, y, width, height = x_geometry(xid)
    left, right, top, bottom = frame_extents(xid) or (0, 0, 0, 0)
    return x - left, y - top, width + left + right, height + top + bottom


def off_centre(xid):
    """How far the middle of the framed window is from the work area's."""
    x, y, width, height = frame_rect(xid)
    area_x, area_y, area_width, area_height = work_area()
    return (x + width / 2 - (area_x + area_width / 2),
            y + height / 2 - (area_y + area_height / 2))


# A framed window is centred with its frame to within this many pixels.
CENTRED_WITHIN = 2


def centred(xid):
    dx, dy = off_centre(xid)
    return abs(dx) <= CENTRED_WITHIN and abs(dy) <= CENTRED_WITHIN


def manager_tells_frames():
    """Whether the window manager says beforehand what frame a window will
    get (_NET_REQUEST_FRAME_EXTENTS), so that it can be centred with it
    from its first frame; the others tell it once the window is framed."""
    supported = run("xprop", "-root", "_NET_SUPPORTED", check_status=False)
    return "_NET_REQUEST_FRAME_EXTENTS" in supported


def allowed_actions(xid):
    value = x_property(xid, "_NET_WM_ALLOWED_ACTIONS") or ""
    return {action.strip().replace("_NET_WM_ACTION_", "") for action in value.split(",")
            if action.strip()}


def viewable(xid):
    return "IsViewable" in run("xwininfo", "-id", str(xid), check_status=False)


class StructureWatch:
    """The window's map, unmap and configure events as the X server sends
    them, read by xev: evidence that the window manager has dealt with a
    request, where the window's state alone cannot tell it from one not yet
    read."""

    MARK = "_VANTREL_E2E_WATCHING"

    def __init__(self, xid):
        self.xid = xid
        self.log = tempfile.NamedTemporaryFile(mode="w+", prefix="vantrel-xev-", suffix=".log")
        self.process = subprocess.Popen(
            ["stdbuf", "-oL", "xev", "-id", str(xid), "-event", "structure", "-event", "property"],
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.DEVNULL)
        # Ready once it reports a property set after it started.
        def ready():
            run("xprop", "-id", str(xid), "-f", self.MARK, "8s", "-set", self.MARK, "1")
            return True if self.MARK in self.text() else None, None
        wait_for("xev to watch the window", ready)

    def text(self):
        self.log.flush()
        with open(self.log.name) as log:
            return log.read()

    def seen(self, pattern):
        return re.search(pattern, self.text()) is not None

    def configured_places(self):
        """Where the window was reported to be: frame-relative in real
        events, on the screen in the manager's synthetic ones."""
        return [(int(x), int(y)) for x, y in re.findall(
            r"ConfigureNotify event[^\n]*\n[^\n]*\((-?\d+),(-?\d+)\)", self.text())]

    def stop(self):
        self.process.terminate()
        self.process.wait()
        self.log.close()


# The X library's client message, for the requests xdotool cannot send.
class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]

class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]

def client_message(xid, message, *data):
    """Sends the window manager a request about the window, as any client
    may (EWMH: to the root window); data are numbers or atom names."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
    display = x11.XOpenDisplay(None)
    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = xid
    event.xclient.message_type = x11.XInternAtom(display, message.encode(), 0)
    event.xclient.format = 32
    for i, value in enumerate(data):
        event.xclient.data[i] = x11.XInternAtom(display, value.encode(), 0) if isinstance(value, str) else value
    root = x11.XDefaultRootWindow(display)
    substructure_notify_and_redirect = (1 << 19) | (1 << 20)
    x11.XSendEvent(display, root, 0, substructure_notify_and_redirect, ctypes.byref(event))
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay(display)


def focused_xid():
    return int(run("xdotool", "getwindowfocus", check_status=False).strip() or 0)


class Window:
    """One shown window of the program, as assistive technology reads it."""

    def __init__(self, accessible):
        self.accessible = accessible
        self.name = accessible.name or ""
        self.labels = []
        self.buttons = {}
        self.links = {}
        self.entries = []
        self._collect(accessible)
        texts = set(self.labels)
        if TITLE in texts:
            self.kind = "main"
        elif INTERPRETING in texts:
            self.kind = "interpreting"
        elif NOTICE in texts:
            self.kind = "notice"
        elif PRESS_ANY_KEY in texts:
            self.kind = "about"
        elif self.name.startswith("INTERPRETATION RESULT - "):
            self.kind = "result"
        else:
            self.kind = "unknown"
        extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.extents = (extents.x, extents.y, extents.width, extents.height)
        self.xid = None

    def _collect(self, node):
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            if child is None:
                continue
            role = child.getRole()
            if role == pyatspi.ROLE_LABEL:
                self.labels.append(child.name or "")
            elif role == pyatspi.ROLE_PUSH_BUTTON:
                self.buttons[child.name or ""] = child
            elif role == pyatspi.ROLE_LINK:
                self.links[child.name or ""] = child
            elif role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY):
                self.entries.append(child)
            self._collect(child)

    def entry_text(self):
        check(len(self.entries) == 1, "{} has {} entry boxes".format(self.kind, len(self.entries)))
        text = self.entries[0].queryText()
        return text.getText(0, -1)

    def entry_focused(self):
        return self.entries[0].getState().contains(pyatspi.STATE_FOCUSED)

    def describe(self):
        return "{}({!r}, labels={!r}, buttons={!r})".format(
            self.kind, self.name, self.labels, sorted(self.buttons))

    def text_label(self, prefix):
        for label in self.labels:
            if label.startswith(prefix):
                return label
        return None


class Desktop:
    """The accessibility view of the desktop: one connection for the whole
    run, read live on every query rather than from a cache that lags."""

    def __init__(self):
        self.root = pyatspi.Registry.getDesktop(0)
        self.root.set_cache_mask(Atspi.Cache.NONE)

    def application(self, pid):
        for index in range(self.root.childCount):
            app = self.root.getChildAtIndex(index)
            try:
                if app is not None and app.get_process_id() == pid:
                    app.set_cache_mask(Atspi.Cache.NONE)
                    return app
            except Exception:
                continue
        return None


class Program:
    """The built program, started as a user starts it."""

    def __init__(self, path, desktop, log_dir, arguments=(), environment=None):
        self.desktop = desktop
        self.log = tempfile.NamedTemporaryFile(
            mode="w+", prefix="vantrel-", suffix=".log", dir=log_dir, delete=False)
        # A variable given as None is taken out of the desktop's environment.
        env = {name: value for name, value in dict(os.environ, **(environment or {})).items()
               if value is not None}
        self.process = subprocess.Popen([path, *arguments], stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=subprocess.STDOUT, env=env)
        self._app = None

    @property
    def pid(self):
        return self.process.pid

    def alive(self):
        return self.process.poll() is None

    def app(self):
        if self._app is None:
            self._app = self.desktop.application(self.pid)
        return self._app

    def shown_windows(self):
        """The program's windows that are on the screen, read through the
        accessibility bus and matched with the X windows that are mapped."""
        app = self.app()
        if app is None:
            return None
        windows = []
        for index in range(app.childCount):
            child = app.getChildAtIndex(index)
            if child is not None and child.getState().contains(pyatspi.STATE_SHOWING):
                windows.append(Window(child))
        xids = self.mapped_xids()
        if len(windows) == 1 and len(xids) == 1:
            windows[0].xid = xids[0]
        else:
            for window in windows:
                for xid in xids:
                    if x_geometry(xid)[:2] == window.extents[:2]:
                        window.xid = xid
        return windows, xids

    def mapped_xids(self):
        output = run("xdotool", "search", "--onlyvisible", "--pid", str(self.pid),
                     check_status=False)
        return [int(line) for line in output.split()]

    def output(self):
        self.log.flush()
        with open(self.log.name) as log:
            return log.read()

    def stop(self):
        stop_process(self.process)
        self.log.close()
        os.unlink(self.log.name)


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



class ProgramCase(unittest.TestCase):
    """A case of its own: a fresh start of the program, and afterwards
    exactly one window up, or the program ended with status 0. A case class
    that sets starts_program to False calls start() itself, with its own
    arguments and environment."""

    desktop = None
    starts_program = True

    @classmethod
    def setUpClass(cls):
        if not os.environ.get("DISPLAY") or not os.environ.get("VANTREL_PROGRAM"):
            raise RuntimeError("run under e2e/desktop.sh, with the program in VANTREL_PROGRAM")
        cls.program_path = os.path.abspath(os.environ["VANTREL_PROGRAM"])
        # One accessibility connection for the whole process.
        if ProgramCase.desktop is None:
            ProgramCase.desktop = Desktop()

    def setUp(self):
        # pyatspi still calls the deprecated ways of its own library.
        warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")
        self.log_dir = tempfile.TemporaryDirectory(prefix="vantrel-e2e-")
        self.addCleanup(self.log_dir.cleanup)
        self.program = None
        if self.starts_program:
            self.start()

    def start(self, arguments=(), environment=None):
        self.program = Program(self.program_path, self.desktop, self.log_dir.name,
                               arguments, environment)
        self.addCleanup(self.program.stop)
        self.addCleanup(self.show_output)
        self.s = Session(self.program)

    def tearDown(self):
        if self.program is not None and self.program.alive():
            self.s.only_window(None)

    def show_output(self):
        output = self.program.output().strip()
        if output:
            print("    program output:\n" + "\n".join("    | " + l for l in output.splitlines()),
                  file=sys.stderr)
