# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""What the X server and the window manager know of a window, read with
xprop, xwininfo, xdotool, xev and import: its properties, place, frame,
pixels, the work area, the keyboard focus and the window's events."""

import re
import subprocess
import tempfile

from checks import check, wait_for
from processes import run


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


def focused_xid():
    return int(run("xdotool", "getwindowfocus", check_status=False).strip() or 0)
