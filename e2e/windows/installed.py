#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""The Windows release as a user meets it, under Wine: installed silently
into a fresh Wine prefix, its windows driven on a real X desktop (that case
under e2e/desktop.sh), its command line compared byte for byte with the
Linux build's, and uninstalled silently again. From e2e/windows/:

    WINEPREFIX=DIR VANTREL_SETUP=SETUP.EXE VANTREL_LINUX_PROGRAM=build/vantrel \
        python3 -m unittest -v installed.WindowsRelease.test_install   (then the others)

Each case runs in the Wine prefix WINEPREFIX names (test_install makes it
afresh from the build's template, VANTREL_WINE_TEMPLATE) and waits, at its
end, until every Wine process of the prefix has ended.
"""

import contextlib
import fcntl
import os
import pty
import random
import re
import select
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from checks import TIMEOUT, CaseFailure, check, wait_for  # noqa: E402
from design import (CLIENT_TWIPS, DRAWN_BORDER, MAIN_BOX, RESULT_CAPTION,  # noqa: E402
                    TWIPS_PER_PIXEL, personality_number)
from flashcount import (Recording, check_still, describe_flashes, flash_report,  # noqa: E402
                        name_box, points_inside, settled)
from processes import run  # noqa: E402
from prefixes import PrefixCase  # noqa: E402
import prefixes  # noqa: E402
from xinput import click_at, press, type_text  # noqa: E402
from screengrab import WindowGrabber  # noqa: E402
from xserver import StructureWatch, frame_extents, work_area, x_geometry, x_property  # noqa: E402

APP_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantrel"
SHORTCUT = "Vantrel Dedadaveve.lnk"
# The second, which starts the windows still: its arguments are kept in the
# link as UTF-16.
SHORTCUT_STILL = "Vantrel Dedadaveve - Start Without Animations.lnk"
STILL_ARGUMENTS = "--reduce-motion".encode("utf-16-le")
# Wine starts slowly on a busy machine, and its first window with it.
WINE_TIMEOUT = 120.0


def wine_environment():
    env = dict(os.environ)
    env.setdefault("WINEDEBUG", "-all")
    env.setdefault("WINEDLLOVERRIDES", "mscoree,mshtml=")
    # Wine reads the Unix side's arguments and file names in the locale's
    # encoding.
    env["LC_ALL"] = "C.UTF-8"
    return env


def wine(*arguments, **options):
    return subprocess.run(["wine", *arguments], env=wine_environment(), **options)


def wine_path(windows_path):
    """The Linux path of a Windows path in the prefix."""
    out = wine("winepath", "-u", windows_path, capture_output=True, text=True, check=True)
    return out.stdout.strip()


def wait_for_prefix():
    """Waits until every process of the prefix has ended (the uninstaller
    goes on in a copy of itself after the one started has ended)."""
    subprocess.run(["wineserver", "-w"], env=wine_environment(), check=True,
                   timeout=WINE_TIMEOUT)


@contextlib.contextmanager
def installed_program(log, arguments=(), env=None):
    """vantrel.exe of the installed tree started under Wine, its standard
    output and error written to log: shown when the case fails inside, and
    the program ended with the prefix's server if it still runs then."""
    process = subprocess.Popen(["wine", os.path.join(install_dir(), "vantrel.exe"), *arguments],
                               env=env or wine_environment(), stdin=subprocess.DEVNULL,
                               stdout=log, stderr=subprocess.STDOUT)
    try:
        yield process
    except BaseException:
        log.seek(0)
        sys.stderr.write(log.read().decode(errors="replace"))
        raise
    finally:
        if process.poll() is None:
            process.kill()
            subprocess.run(["wineserver", "-k"], env=wine_environment())


def user_folder(variable):
    out = wine("cmd", "/c", "echo %{}%".format(variable), capture_output=True, text=True,
               check=True)
    return wine_path(out.stdout.strip())


def install_dir():
    return os.path.join(user_folder("LOCALAPPDATA"), "Programs", "Vantrel")


def start_menu():
    return os.path.join(user_folder("APPDATA"), "Microsoft", "Windows", "Start Menu", "Programs")


def user_path():
    query = wine("reg", "query", r"HKCU\Environment", "/v", "Path", capture_output=True, text=True)
    return query.stdout if query.returncode == 0 else ""


def registered():
    query = wine("reg", "query", APP_KEY, capture_output=True, text=True)
    return query.returncode == 0, query.stdout


def installed_files(folder):
    found = []
    for root, _, names in os.walk(folder):
        found.extend(os.path.relpath(os.path.join(root, n), folder) for n in names)
    return sorted(found)


ICON = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "icons",
                    "icon-256.png")
GUI, CONSOLE = 2, 3


def pe_subsystem(data):
    """The subsystem a PE executable asks Windows for: 2 a GUI program (no
    console), 3 a console program."""
    header = int.from_bytes(data[0x3C:0x40], "little")
    check(data[header:header + 4] == b"PE\0\0", "not a PE executable")
    # The optional header follows the 20-byte file header; the subsystem is
    # at 68 in it, for 32- and 64-bit executables alike.
    return int.from_bytes(data[header + 24 + 68:header + 24 + 70], "little")


def pe_section(data, wanted):
    """The bytes of a PE executable's section of that name (.rsrc holds the
    resources Windows reads: icons, version, manifest)."""
    header = int.from_bytes(data[0x3C:0x40], "little")
    count = int.from_bytes(data[header + 6:header + 8], "little")
    optional_size = int.from_bytes(data[header + 20:header + 22], "little")
    table = header + 24 + optional_size
    for i in range(count):
        entry = data[table + 40 * i:table + 40 * (i + 1)]
        if entry[:8].rstrip(b"\0") == wanted:
            size = int.from_bytes(entry[16:20], "little")
            offset = int.from_bytes(entry[20:24], "little")
            return data[offset:offset + size]
    return b""


def check_executable(path, subsystem):
    with open(path, "rb") as f:
        data = f.read()
    name = os.path.basename(path)
    check(pe_subsystem(data) == subsystem, "{} has subsystem {}, not {}".format(
        name, pe_subsystem(data), subsystem))
    resources = pe_section(data, b".rsrc")
    with open(ICON, "rb") as f:
        check(f.read() in resources, "{} does not carry the program's icon".format(name))
    for key, value in (("ProductName", "Vantrel Dedadaveve"), ("FileVersion", "2.0.0.0")):
        entry = (key + "\0").encode("utf-16-le")
        check(entry in resources and value.encode("utf-16-le") in resources,
              "{} has no version resource with {} {}".format(name, key, value))
    check(b"<activeCodePage" in resources and b"UTF-8</activeCodePage>" in resources,
          "{} has no manifest making UTF-8 its code page".format(name))


def step_install(setup):
    prefixes.make(os.environ["WINEPREFIX"])
    # Debian's Wine 8 reports Windows 7 unless told, which the installer
    # refuses.
    wine("winecfg", "-v", "win10", capture_output=True, timeout=WINE_TIMEOUT, check=True)
    wait_for_prefix()
    result = wine(setup, "/S", capture_output=True, timeout=WINE_TIMEOUT)
    check(result.returncode == 0, "the installer ended with {}".format(result.returncode))
    wait_for_prefix()
    folder = install_dir()
    files = installed_files(folder)
    for needed in ("vantrel.exe", "vantrel.com", "uninstall.exe", "Qt6Core.dll",
                   "Qt6Gui.dll", "Qt6Widgets.dll", os.path.join("platforms", "qwindows.dll"),
                   "libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll",
                   os.path.join("licences", "vantrel.txt"),
                   os.path.join("licences", "qt-source.txt"),
                   os.path.join("licences", "qt", "LGPL-3.0-only.txt")):
        check(needed in files, "{} not installed in {}: {}".format(needed, folder, files))
    # The installer carries the code through the x86 branch filter and
    # puts it back: every file must come out as the portable zip has it.
    portable = setup[:-len("-setup.exe")] + "-portable.zip"
    with zipfile.ZipFile(portable) as archive:
        for entry in archive.infolist():
            name = entry.filename.split("/", 1)[1]
            if entry.is_dir() or name == "readme.txt":
                continue
            path = os.path.join(folder, *name.split("/"))
            check(os.path.exists(path), "{} not installed in {}".format(name, folder))
            with open(path, "rb") as installed:
                check(installed.read() == archive.read(entry),
                      "{} installed is not the file the zip holds".format(name))
    check_executable(os.path.join(folder, "vantrel.exe"), GUI)
    check_executable(os.path.join(folder, "vantrel.com"), CONSOLE)
    check(os.path.exists(os.path.join(start_menu(), SHORTCUT)),
          "no Start-menu entry in {}".format(start_menu()))
    still = os.path.join(start_menu(), SHORTCUT_STILL)
    check(os.path.exists(still), "no {} in {}".format(SHORTCUT_STILL, start_menu()))
    with open(still, "rb") as link:
        check(STILL_ARGUMENTS in link.read(), "{} does not pass --reduce-motion".format(still))
    found, values = registered()
    check(found, "no uninstall entry {}".format(APP_KEY))
    check("Programs\\Vantrel" in user_path(), "the folder is not on the user's PATH: {}".format(
        user_path()))
    for value in ("DisplayName", "UninstallString", "QuietUninstallString", "DisplayVersion"):
        check(value in values, "no {} in the uninstall entry: {}".format(value, values))
    print("installed {} files into {}".format(len(files), folder))


# The windows, found as the X server has them: Wine maps each Win32 window
# as an X window of the program's class.

def program_windows():
    out = run("xdotool", "search", "--onlyvisible", "--class", "vantrel.exe", check_status=False)
    return [int(xid) for xid in out.split()]


def only_window(description, accept=lambda xid: True, timeout=TIMEOUT):
    def probe():
        xids = program_windows()
        wanted = [xid for xid in xids if accept(xid)]
        names = [x_property(xid, "WM_NAME") for xid in xids]
        return (wanted[0] if len(xids) == 1 and wanted else None), names
    return wait_for(description, probe, timeout)


def caption(xid):
    value = x_property(xid, "WM_NAME") or ""
    return value.strip('"') if value.startswith('"') else value


def net_states(xid):
    return x_property(xid, "_NET_WM_STATE") or ""


def motif_decorations(xid):
    """The decorations Wine asks of the window manager (flags, functions,
    decorations...), from _MOTIF_WM_HINTS."""
    value = x_property(xid, "_MOTIF_WM_HINTS")
    parts = [int(p, 0) for p in value.replace(",", " ").split()] if value else []
    return parts[2] if len(parts) > 2 else None


MWM_DECOR_BORDER, MWM_DECOR_TITLE, MWM_DECOR_MENU = 0x2, 0x8, 0x10
MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 0x20, 0x40


def frame_rect(xid):
    x, y, width, height = x_geometry(xid)
    left, right, top, bottom = frame_extents(xid) or (0, 0, 0, 0)
    return x - left, y - top, width + left + right, height + top + bottom


def check_centred(xid, what, framed=False):
    # Wine measures a caption by Windows' metrics, and centres the window
    # with it, while the X window manager draws a title bar of its own: the
    # two differ by a few pixels in height.
    within_y = 6 if framed else 2

    def probe():
        x, y, width, height = frame_rect(xid)
        area_x, area_y, area_width, area_height = work_area()
        dx = x + width / 2 - (area_x + area_width / 2)
        dy = y + height / 2 - (area_y + area_height / 2)
        return (True if abs(dx) <= 2 and abs(dy) <= within_y else None), (dx, dy)
    wait_for("the {} centred on the work area".format(what), probe)


def check_off_taskbar(xid, what):
    wait_for("the {} off the taskbar".format(what),
             lambda: (True if "_NET_WM_STATE_SKIP_TASKBAR" in net_states(xid) else None,
                      net_states(xid)))


def check_comes_back(xid, what, framed=False):
    """Moved as the system may move it (a snap, a configure request of
    another client), the window goes back to the middle."""
    x, y, _, _ = x_geometry(xid)
    watch = StructureWatch(xid)
    try:
        run("xdotool", "windowmove", str(xid), str(x + 60), str(y + 40))
        # Seen moved (the put-back may come before any look at the window).
        wait_for("the {} moved away".format(what),
                 lambda: (True if len(watch.configured_places()) >= 2 else None,
                          watch.configured_places()))
    finally:
        watch.stop()
    check_centred(xid, what + " after it was moved", framed)


def wait_focus(xid, what):
    wait_for("the keyboard on the {}".format(what),
             lambda: (True if run("xdotool", "getwindowfocus").strip() == str(xid) else None,
                      run("xdotool", "getwindowfocus").strip()))


def catch_web_browser(log_path):
    """Makes Wine's shell hand web addresses to a script that writes them
    down, in place of the desktop's browser; returns nothing."""
    script = os.path.join(os.environ["WINEPREFIX"], "record-url")
    with open(script, "w") as f:
        f.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '{}'\n".format(log_path))
    os.chmod(script, 0o755)
    added = wine("reg", "add", r"HKCU\Software\Wine\WineBrowser", "/v", "Browsers", "/d", script,
                 "/f", capture_output=True)
    check(added.returncode == 0, "cannot set Wine's browser: {!r}".format(added.stderr))


def opened_urls(log_path):
    if not os.path.exists(log_path):
        return []
    with open(log_path) as f:
        return f.read().split()


def clipboard_text():
    """The clipboard as the X side has it: Wine hands the Windows clipboard's
    text to X's CLIPBOARD selection."""
    out = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                         timeout=TIMEOUT)
    return out.stdout.decode(errors="replace") if out.returncode == 0 else None


def from_menu(main, box, keys, entry):
    """Opens the name box's menu with a right click and picks an entry by
    the keys given; an entry missing from the menu (or disabled) leaves the
    menu open, and the case fails there."""
    def others():
        return [xid for xid in program_windows() if xid != main]
    click_at(*box, button=3)
    wait_for("the name box's menu for {}".format(entry),
             lambda: (True if others() else None, program_windows()))
    press(*keys)
    wait_for("the menu gone after {}".format(entry),
             lambda: (True if not others() else None, program_windows()))


def check_name_box_menu(main, name):
    """Every entry of the name box's standard menu does its work: Select
    All, Copy, Cut, Undo, Redo, Paste and Delete, by their access keys where
    they have one; the box is left holding the name."""
    x, y, _, _ = x_geometry(main)
    left, top, width, height = MAIN_BOX
    box = (x + 1 + round((left + width / 2) / TWIPS_PER_PIXEL),
           y + 1 + round((top + height / 2) / TWIPS_PER_PIXEL))
    from_menu(main, box, ["Up", "Return"], "Select All")
    from_menu(main, box, ["c"], "Copy")
    wait_for("the name copied to the clipboard",
             lambda: (True if clipboard_text() == name else None, clipboard_text()))
    from_menu(main, box, ["t"], "Cut")
    from_menu(main, box, ["u"], "Undo")
    from_menu(main, box, ["r"], "Redo")
    from_menu(main, box, ["p"], "Paste")
    # Two characters more, selected, and Delete (the entry above Select
    # All, which has no access key) takes them away again.
    type_text(" X")
    press("shift+Left", "shift+Left")
    from_menu(main, box, ["Up", "Up", "Return"], "Delete")


def step_windows():
    url_log = os.path.join(os.environ["WINEPREFIX"], "opened-urls")
    if os.path.exists(url_log):
        os.remove(url_log)
    catch_web_browser(url_log)
    log = tempfile.TemporaryFile()
    # Qt's messages to standard error, not to the debugger, where a face
    # the program embeds and Qt cannot register is told.
    env = dict(wine_environment(), QT_FORCE_STDERR_LOGGING="1")
    with installed_program(log, env=env) as process:
        main = only_window("the main window", timeout=WINE_TIMEOUT)
        check_centred(main, "main window")
        check_off_taskbar(main, "main window")
        check_comes_back(main, "main window")
        decorations = motif_decorations(main)
        check(decorations is None or not decorations & MWM_DECOR_TITLE,
              "the main window asks for a title bar: {}".format(decorations))
        x, y, _, _ = x_geometry(main)

        # About, and any key back to the main window.
        run("xdotool", "mousemove", "--sync", str(x + 1 + round((3600 + 855 / 2) / 15)),
            str(y + 1 + round((2520 + 375 / 2) / 15)))
        run("xdotool", "click", "1")
        about = only_window("the About window", lambda xid: xid != main)
        check_centred(about, "About window")
        # The web link, through the shell to the browser.
        ax, ay, _, _ = x_geometry(about)
        run("xdotool", "mousemove", "--sync", str(ax + 1 + round((1080 + 4335 / 2) / 15)),
            str(ay + 1 + round((2640 + 255 / 2) / 15)))
        run("xdotool", "click", "1")
        wait_for("the web page opened through the shell",
                 lambda: (True if any(u.startswith("https://") for u in opened_urls(url_log))
                          else None, opened_urls(url_log)), timeout=WINE_TIMEOUT)
        wait_focus(about, "About window")
        press("k")
        main = only_window("the main window again")
        wait_focus(main, "main window")

        name = "Mary ann JONES"
        type_text(name)
        check_name_box_menu(main, name)
        press("Return")
        result = only_window("the result window",
                             lambda xid: caption(xid) == RESULT_CAPTION.format(name),
                             timeout=WINE_TIMEOUT)
        check_centred(result, "result window", framed=True)
        check_comes_back(result, "result window", framed=True)
        check_off_taskbar(result, "result window")
        decorations = motif_decorations(result)
        check(decorations is not None and decorations & MWM_DECOR_TITLE,
              "the result window asks for no title bar: {}".format(decorations))
        for button, flag in (("control menu", MWM_DECOR_MENU), ("minimise", MWM_DECOR_MINIMIZE),
                             ("maximise", MWM_DECOR_MAXIMIZE)):
            check(not decorations & flag, "the result window has a {} button".format(button))
        print("result window: {!r}, number {}".format(caption(result), personality_number(name)))

        # Again (Enter), then Escape in the name box ends the program.
        wait_focus(result, "result window")
        press("Return")
        main = only_window("the main window after Again", lambda xid: xid != result)
        wait_focus(main, "main window")
        press("Escape")
        status = process.wait(WINE_TIMEOUT)
        check(status == 0, "the program ended with status {}".format(status))
        log.seek(0)
        said = log.read().decode(errors="replace")
        check("did not register" not in said, "the embedded faces: {}".format(said))
    wait_for_prefix()


def grabber_of(xid):
    _, _, width, height = x_geometry(xid)
    return WindowGrabber(xid, width, height)


def held_still(xid, what, caret=False):
    """Once at rest, no point of the window changes by 0.10 or more for two
    seconds, but in the name box, where the caret is."""
    grabber = grabber_of(xid)
    try:
        settled(grabber, what)
        box = name_box(MAIN_BOX, DRAWN_BORDER, TWIPS_PER_PIXEL)
        check_still(Recording(what).record(grabber, 2.0), what,
                    points_inside(grabber, box) if caret else ())
    finally:
        grabber.close()


def step_flashes():
    """The main window's flashes as designed, counted and reported; after F2
    the main window and the result still; and started as the second
    Start-menu shortcut starts it, still from the first."""
    log = tempfile.TemporaryFile()
    for arguments in ([], ["--reduce-motion"]):
        with installed_program(log, arguments) as process:
            main = only_window("the main window", timeout=WINE_TIMEOUT)
            wait_focus(main, "main window")
            if not arguments:
                grabber = grabber_of(main)
                try:
                    report = flash_report(Recording("the main window").record(grabber, 5.0))
                finally:
                    grabber.close()
                print("the design's main window under Wine: " + describe_flashes(report))
                check(report["flashing points"] > 0, "nothing flashed in the main window")
                press("F2")
            held_still(main, "the main window", caret=True)
            if not arguments:
                name = "Ada Lovelace"
                type_text(name)
                press("Return")
                result = only_window("the result window",
                                     lambda xid: caption(xid) == RESULT_CAPTION.format(name),
                                     timeout=WINE_TIMEOUT)
                held_still(result, "the result window")
                wait_focus(result, "result window")
                press("Return")
                main = only_window("the main window after Again", lambda xid: xid != result)
                wait_focus(main, "main window")
            press("Escape")
            status = process.wait(WINE_TIMEOUT)
            check(status == 0, "the program ended with status {}".format(status))
        wait_for_prefix()


def set_text_size(percent):
    """Settings > Accessibility > Text size as the Settings app sets it: the
    user's TextScaleFactor saved (removed for None) and every top-level
    window told."""
    told = wine(os.environ["VANTREL_TEXT_SIZE"], "none" if percent is None else str(percent),
                capture_output=True, timeout=WINE_TIMEOUT)
    check(told.returncode == 0, "the text size {} not set: status {}".format(
        percent, told.returncode))


def check_zoomed(xid, what, scale):
    """The window's client area the design's times the text size, within a
    pixel, as the X server has the window: a frameless one with its
    one-pixel border around it, which the text size leaves as it is."""
    width, height = CLIENT_TWIPS[what]
    border = 0 if what == "result" else 2 * DRAWN_BORDER
    expected = (width * scale / TWIPS_PER_PIXEL + border, height * scale / TWIPS_PER_PIXEL + border)

    def probe():
        _, _, got_width, got_height = x_geometry(xid)
        near = abs(got_width - expected[0]) <= 1 and abs(got_height - expected[1]) <= 1
        return (True if near else None), (got_width, got_height)
    wait_for("the {} at {:g} times the design, {:g}x{:g} pixels".format(what, scale, *expected),
             probe)
    print("the {} at text size {:g}: {}x{} pixels".format(what, scale, *x_geometry(xid)[2:]))


def step_text_size():
    """Started with Windows' text size at 150 %, every window comes up at
    1.5 times the design; the size changed to 125 % while the program runs
    (saved and announced, as the Settings app does) is taken at once by the
    open result window, still centred, and by the next window opened. The
    setting is removed again at the end, for the cases that follow in the
    prefix."""
    log = tempfile.TemporaryFile()
    try:
        set_text_size(150)
        with installed_program(log) as process:
            main = only_window("the main window", timeout=WINE_TIMEOUT)
            check_zoomed(main, "main", 1.5)
            wait_focus(main, "main window")
            press("F1")
            about = only_window("the About window", lambda xid: xid != main)
            check_zoomed(about, "about", 1.5)
            wait_focus(about, "About window")
            press("k")
            main = only_window("the main window after About", lambda xid: xid != about)
            wait_focus(main, "main window")
            # Okay on an empty box: the notice.
            press("Return")
            notice = only_window("the notice", lambda xid: xid != main)
            check_zoomed(notice, "notice", 1.5)
            wait_focus(notice, "notice")
            press("Return")
            main = only_window("the main window after the notice", lambda xid: xid != notice)
            wait_focus(main, "main window")
            name = "Grace Hopper"
            type_text(name)
            press("Return")
            result = only_window("the result window",
                                 lambda xid: caption(xid) == RESULT_CAPTION.format(name),
                                 timeout=WINE_TIMEOUT)
            check_zoomed(result, "result", 1.5)

            set_text_size(125)
            check_zoomed(result, "result", 1.25)
            check_centred(result, "result window at the new size", framed=True)
            wait_focus(result, "result window")
            press("Return")
            main = only_window("the main window after Again", lambda xid: xid != result)
            check_zoomed(main, "main", 1.25)
            wait_focus(main, "main window")
            press("Escape")
            status = process.wait(WINE_TIMEOUT)
            check(status == 0, "the program ended with status {}".format(status))
    finally:
        set_text_size(None)
        wait_for_prefix()
        log.close()


def mixed_names(seed, count):
    """Names of every kind the command line must handle alike everywhere."""
    rng = random.Random(seed)
    alphabet = ("abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                "\u00e9\u00fc\u00df\u00c5\u0107\u0416\u03a9\u05d0\u0645\u4e2d\u6587"
                "\U0001f600\U0001d11e\ufeff\u200b'-.,0123456789")
    controls = "\t\x01\x1a\x1b\x7f\r"  # \x1a: Ctrl+Z, the end in text mode
    lines = []
    for i in range(count):
        kind = i % 10
        if kind == 0:
            lines.append("")
        elif kind == 1:
            lines.append("   ")
        elif kind == 2:
            lines.append("".join(rng.choice(alphabet + controls)
                                 for _ in range(rng.randint(1, 30))))
        elif kind == 3 and i % 500 == 3:
            lines.append("".join(rng.choice(alphabet) for _ in range(rng.randint(3000, 40000))))
        else:
            lines.append("".join(rng.choice(alphabet) for _ in range(rng.randint(1, 40))))
    data = "\n".join(lines).encode("utf-8", "surrogatepass")
    # Some lines that are not UTF-8, and CR LF ends.
    return data + b"\n\xff\xfe broken\r\nlast line\r\n"


# Where there is no console (a program started with pipes), Windows reads a
# line that is not UTF-8 in the ANSI code page: Wine's for the C locale.
ANSI_CODE_PAGE = "cp1252"


def as_windows_reads(data):
    """The input with each line that is not UTF-8 turned into the UTF-8 of
    its text in the ANSI code page, as the Windows build reads it; the Linux
    build given this must answer as the Windows one given the input."""
    lines = []
    for line in data.split(b"\n"):
        body, end = (line[:-1], b"\r") if line.endswith(b"\r") else (line, b"")
        try:
            body.decode("utf-8")
        except UnicodeDecodeError:
            # Windows maps 1252's five unassigned bytes to the C1 controls
            # of the same number; Python's codec refuses them.
            body = "".join(bytes([b]).decode(ANSI_CODE_PAGE, errors="ignore") or chr(b)
                           for b in body).encode("utf-8")
        lines.append(body + end)
    return b"\n".join(lines)


def step_cli(linux_program, seed):
    # Typed in a console as a user types it: cmd finds vantrel.com on PATH,
    # before vantrel.exe, and waits for it.
    typed = wine("cmd", "/c", "vantrel --version && vantrel --bogus || echo status seen",
                 capture_output=True, timeout=WINE_TIMEOUT)
    check(typed.stdout.replace(b"\r\n", b"\n") == b"vantrel 2.0\nstatus seen\n"
          and b"Unknown option" in typed.stderr,
          "typed in cmd: {!r} {!r}".format(typed.stdout, typed.stderr))
    program = os.path.join(install_dir(), "vantrel.com")
    names = mixed_names(int(seed), 3000)
    cases = [["--explain"], ["--explain", "--json"], ["--help"], ["--version"],
             ["--explain", "Zo\u00eb \u00c5sa", "\u4e2d\u6587"], ["--bogus"]]
    for arguments in cases:
        given = names if arguments in (["--explain"], ["--explain", "--json"]) else b""
        linux = subprocess.run([linux_program, *arguments], input=as_windows_reads(given),
                               capture_output=True,
                               env=dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8"))
        windows = wine(program, *arguments, input=given, capture_output=True,
                       timeout=WINE_TIMEOUT)
        for stream in ("stdout", "stderr"):
            expected, got = getattr(linux, stream), getattr(windows, stream)
            if expected != got:
                at = next((i for i, (a, b) in enumerate(zip(expected, got)) if a != b),
                          min(len(expected), len(got)))
                raise CaseFailure("{} {}: {} bytes from Windows, {} from Linux, first differing "
                                  "at {}: {!r} against {!r}".format(
                                      " ".join(arguments), stream, len(got), len(expected), at,
                                      got[max(0, at - 40):at + 40],
                                      expected[max(0, at - 40):at + 40]))
        check(windows.returncode == linux.returncode,
              "{}: status {} on Windows, {} on Linux".format(" ".join(arguments),
                                                             windows.returncode,
                                                             linux.returncode))
        print("{}: {} bytes out, {} bytes of errors, status {}, the same as on Linux".format(
            " ".join(arguments), len(windows.stdout), len(windows.stderr), windows.returncode))
    wait_for_prefix()


class Console:
    """A program on a pseudo-terminal of its own: Wine gives a console
    program started there a console (its conhost), which draws on the
    terminal what the program writes and hands over what is typed."""

    def __init__(self, command, columns):
        env = wine_environment()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, columns, 0, 0))
                os.execvpe(command[0], command, env)
            finally:
                os._exit(127)
        self.shown = b""
        self.ended = False

    def _read(self):
        """What the console draws within a fifth of a second, if anything."""
        ready, _, _ = select.select([self.fd], [], [], 0.2)
        if not ready or self.ended:
            return
        try:
            data = os.read(self.fd, 65536)
        except OSError:  # EIO once every program on it has ended
            data = b""
        self.ended = not data
        self.shown += data

    def wait_for(self, description, probe, timeout=WINE_TIMEOUT):
        until = time.monotonic() + timeout
        while not probe(self.text()):
            if self.ended or time.monotonic() >= until:
                raise CaseFailure("{} not seen on the console: {!r}".format(
                    description, self.text()[-2000:]))
            self._read()

    def raw(self):
        return not termios.tcgetattr(self.fd)[3] & termios.ICANON

    def type(self, text):
        os.write(self.fd, text.encode("utf-8"))

    def finish(self, timeout=WINE_TIMEOUT):
        until = time.monotonic() + timeout
        while not self.ended and time.monotonic() < until:
            self._read()
        if not self.ended:
            os.kill(self.pid, 9)
        _, status = os.waitpid(self.pid, 0)
        os.close(self.fd)
        return os.waitstatus_to_exitcode(status)

    def text(self):
        """What the console drew, as text: its title, cursor and colour
        sequences left out, a cursor moved right as spaces."""
        text = re.sub(rb"\x1b\][^\x07]*\x07", b"", self.shown)
        text = re.sub(rb"\x1b\[(\d*)C", lambda m: b" " * int(m.group(1) or 1), text)
        text = re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", text)
        return text.replace(b"\r", b"").decode("utf-8", errors="replace")

    def screen_updates(self):
        """How many times the console drew: Wine's hides the cursor for each
        write it shows."""
        return self.shown.count(b"\x1b[?25l")


def linux_on_terminal(linux_program, arguments, columns):
    pid, fd = pty.fork()
    if pid == 0:
        try:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, columns, 0, 0))
            os.execve(linux_program, [linux_program, *arguments],
                      dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8"))
        finally:
            os._exit(127)
    out = b""
    while True:
        try:
            data = os.read(fd, 65536)
        except OSError:
            break
        if not data:
            break
        out += data
    os.waitpid(pid, 0)
    os.close(fd)
    return out.replace(b"\r\n", b"\n").decode("utf-8")


def step_console(linux_program):
    program = os.path.join(install_dir(), "vantrel.com")
    name = "Zo\u00eb \u00c5ngstr\u00f6m"

    # Written to a console of 80 columns: wrapped as the Linux build wraps
    # for 79, since the console moves to a new line as its last column
    # fills, and drawn in a few writes, not a byte at a time.
    console = Console(["wine", program, "--explain", name], 80)
    status = console.finish()
    check(status == 0, "the program ended with {} on the console: {!r}".format(
        status, console.text()))
    expected = linux_on_terminal(linux_program, ["--explain", name], 79)
    check(console.text() == expected, "on a console of 80 columns:\n{}\nnot as on a terminal "
          "of 79:\n{}".format(console.text(), expected))
    check(console.screen_updates() <= 4, "the console drew {} times for one name".format(
        console.screen_updates()))
    print("a console of 80 columns: {} lines, {} writes shown".format(
        expected.count("\n"), console.screen_updates()))

    # Ctrl+C ends it with the console's code pages as they were. A parent
    # that shares the console and outlives the program, as cmd does on
    # Windows (Wine's cmd ends on Ctrl+C with it), tells what the console
    # was left with.
    parent = os.environ["VANTREL_CONSOLE_PARENT"]
    console = Console(["wine", parent, "850", wine_path_of(program), "--explain"], 80)
    try:
        console.wait_for("the console in charge of the terminal", lambda text: console.raw())
        console.type("Ann\r")
        console.wait_for("Ann explained", lambda text: "\n  Number    " in text)
        console.type("\x03")
        console.wait_for("the parent's line", lambda text: "console left with" in text)
    finally:
        console.finish()
    check("console left with input code page 850, output code page 850;" in console.text(),
          "after Ctrl+C: {!r}".format(console.text()[-200:]))
    print("Ctrl+C: the console's code page 850 given back")

    # Piped by cmd's echo, in the console's code page.
    expected = subprocess.run([linux_program, "--explain", "--json", name], capture_output=True,
                              check=True).stdout
    folder = tempfile.mkdtemp(dir=os.environ["WINEPREFIX"])
    console = Console(["wine", "cmd"], 200)
    try:
        # Typed before the console takes the terminal over (out of its line
        # mode), a line would be the terminal's to echo and to end.
        console.wait_for("cmd's prompt on a console in charge of the terminal",
                         lambda text: text.endswith(">") and console.raw())
        for page in (437, 850, 1252, 65001):
            console.type("chcp {}\r".format(page))
            console.wait_for("code page {}".format(page),
                             lambda text: "Active code page: {}\n".format(page) in text)
            out = os.path.join(folder, "{}.json".format(page))
            console.type("echo {}| vantrel --explain --json > {} & echo piped-{}\r".format(
                name, wine_path_of(out), page))
            console.wait_for("the pipe under {}".format(page),
                             lambda text: "\npiped-{}\n".format(page) in text)
            with open(out, "rb") as f:
                got = f.read()
            check(got == expected, "piped under code page {}: {!r}, not {!r}".format(
                page, got, expected))
            print("piped under code page {}: the name as typed".format(page))
        console.type("exit\r")
    finally:
        console.finish()
    wait_for_prefix()


def wine_path_of(linux_path):
    """The Windows path of a Linux path, through Wine's drive Z:."""
    return "Z:" + linux_path.replace("/", "\\")


def step_uninstall():
    folder = install_dir()
    menu = start_menu()
    result = wine(os.path.join(folder, "uninstall.exe"), "/S", capture_output=True,
                  timeout=WINE_TIMEOUT)
    check(result.returncode == 0, "the uninstaller ended with {}".format(result.returncode))
    # The uninstaller goes on from a copy of itself in the temporary folder.
    wait_for_prefix()
    check(not os.path.exists(folder), "left behind in {}: {}".format(folder,
                                                                     installed_files(folder)))
    for shortcut in (SHORTCUT, SHORTCUT_STILL):
        check(not os.path.exists(os.path.join(menu, shortcut)),
              "the Start-menu entry {} is still there".format(shortcut))
    found, values = registered()
    check(not found, "the uninstall entry is still there: {}".format(values))
    check("Vantrel" not in user_path(), "the folder is still on the user's PATH: {}".format(
        user_path()))


class WindowsRelease(PrefixCase):
    """One step a case, run by CTest in this order on the one prefix: the
    installer in VANTREL_SETUP, the Linux build to compare with in
    VANTREL_LINUX_PROGRAM. The uninstall, last, removes the prefix unless a
    case has failed in it."""

    def prefix_done(self):
        return self._testMethodName == "test_uninstall"

    def test_install(self):
        step_install(os.environ["VANTREL_SETUP"])

    def test_windows(self):
        step_windows()

    def test_flashes(self):
        step_flashes()

    def test_text_size(self):
        step_text_size()

    def test_cli(self):
        step_cli(os.environ["VANTREL_LINUX_PROGRAM"], 1961)

    def test_console(self):
        step_console(os.environ["VANTREL_LINUX_PROGRAM"])

    def test_uninstall(self):
        step_uninstall()


if __name__ == "__main__":
    unittest.main()
