# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""The desktop's settings changed while the program runs: GNOME's
animations through its own settings daemon and through xsettingsd, KDE's
animation speed in kdeglobals with and without KConfig's notice, and high
contrast; and F1, which brings up About from the main window."""

import ctypes
import ctypes.util
import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from checks import check, contrast_ratio, wait_for
from motion import MotionTests
from processes import run
from programcase import ProgramCase
from xinput import press
from xserver import window_pixels

KDE_INSTANT = "[KDE]\nAnimationDurationFactor=0\n"
KDE_NORMAL = "[KDE]\nAnimationDurationFactor=1\n"
GSD_XSETTINGS = "/usr/libexec/gsd-xsettings"
ANIMATIONS = ("org.gnome.desktop.interface", "enable-animations")
HIGH_CONTRAST = ("org.gnome.desktop.a11y.interface", "high-contrast")
# The ratio every text keeps to its background with high contrast.
HIGH_CONTRAST_RATIO = 7.0


def xsettings_owner():
    """The window of the XSETTINGS manager of screen 0, or 0 for none."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XGetSelectionOwner.restype = ctypes.c_ulong
    x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    try:
        return x11.XGetSelectionOwner(display, x11.XInternAtom(display, b"_XSETTINGS_S0", 0))
    finally:
        x11.XCloseDisplay(display)


def xsettings_owned():
    return xsettings_owner() != 0


def xsettings_property():
    """The bytes of the XSETTINGS manager's settings, as xprop reads them."""
    output = run("xprop", "-id", str(xsettings_owner()), "-notype", "_XSETTINGS_SETTINGS",
                 check_status=False)
    _, _, values = output.partition("=")
    return bytes(int(value, 16) for value in values.replace(" ", "").split(",") if value)


def ppm_pixels(shot):
    """The pixels of a binary PPM as (red, green, blue) triples."""
    fields = shot.split(maxsplit=4)
    check(fields[0] == b"P6" and fields[3] == b"255", "not an 8-bit PPM")
    data = fields[4]
    return [tuple(data[i:i + 3]) for i in range(0, len(data), 3)]


def blend_of(pixel, a, b):
    """Whether a pixel lies between two colours, as text antialiased in one
    on the other does."""
    share = None
    for value, start, end in zip(pixel, a, b):
        if start == end:
            if abs(value - start) > 2:
                return False
            continue
        part = (value - start) / (end - start)
        if not -0.02 <= part <= 1.02 or (share is not None and abs(share - part) > 0.05):
            return False
        share = part
    return True


class LiveSettingsTests(ProgramCase):
    starts_program = False
    settled_shot = MotionTests.settled_shot
    check_still = MotionTests.check_still
    check_moves = MotionTests.check_moves

    def scratch(self, prefix):
        folder = tempfile.TemporaryDirectory(prefix=prefix)
        self.addCleanup(folder.cleanup)
        return folder.name

    def background(self, command, environment=None, log=None):
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL,
                                   stdout=log or subprocess.DEVNULL, stderr=subprocess.STDOUT,
                                   env=environment)
        self.addCleanup(process.wait)
        self.addCleanup(process.terminate)
        return process

    def comes_to_rest(self, window, what):
        """Waits until the window stands still, says how long that took, and
        checks that it stays so."""
        start = time.monotonic()
        self.settled_shot(window)
        print("    {}: still after {:.2f} s".format(what, time.monotonic() - start))
        self.check_still(window)

    # GNOME

    def test_xsettings_changed_while_up(self):
        folder = self.scratch("vantrel-xsettings-")
        config = os.path.join(folder, "xsettingsd.conf")

        def serve(enable_animations):
            with open(config, "w") as file:
                file.write("Gtk/EnableAnimations {}\n".format(enable_animations))

        serve(1)
        manager = self.background(["xsettingsd", "-c", config])
        wait_for("xsettingsd to serve the settings",
                 lambda: (True if xsettings_owned() else None, "no manager"))
        self.start()
        main = self.s.fresh_main()
        self.check_moves(main)
        for animations in (0, 1, 0):
            serve(animations)
            manager.send_signal(signal.SIGHUP)  # xsettingsd reads its file again
            if animations:
                self.check_moves(main)
            else:
                self.comes_to_rest(main, "animations off")

    def gnome_settings(self, initial):
        """GNOME's settings daemon handing the settings to X clients, the
        desktop's own where it runs one; returns the way to change them.
        The settings are the case's desktop's own (desktop.sh gives it its
        own configuration folder, where dconf's service writes)."""
        if not os.path.exists(GSD_XSETTINGS) or not shutil.which("gsettings"):
            self.skipTest("no gsd-xsettings or gsettings")
        environment = dict(os.environ, GSETTINGS_BACKEND="dconf")

        def gsettings(schema, key, value):
            subprocess.run(["gsettings", "set", schema, key, value], env=environment, check=True)

        for schema, key, value in initial:
            gsettings(schema, key, value)
        if xsettings_owned():
            return gsettings
        log_path = os.path.join(self.scratch("vantrel-gsd-"), "gsd.log")
        log = open(log_path, "w")
        self.addCleanup(log.close)
        daemon = self.background([GSD_XSETTINGS], environment, log)

        def owned():
            if daemon.poll() is not None:
                with open(log_path) as text:
                    check(False, "gsd-xsettings ended: " + text.read())
            return (True if xsettings_owned() else None, "no manager yet")

        wait_for("gsd-xsettings to serve the settings", owned, 60)
        return gsettings

    def test_gnome_animations_changed_while_up(self):
        gsettings = self.gnome_settings([(*ANIMATIONS, "true")])
        # The daemon hands on the shell's own AnimationsEnabled, so only
        # under gnome-shell.
        if b"Gtk/EnableAnimations" not in xsettings_property():
            self.skipTest("gsd-xsettings serves no Gtk/EnableAnimations without gnome-shell")
        self.start()
        main = self.s.fresh_main()
        self.check_moves(main)
        gsettings(*ANIMATIONS, "false")
        self.comes_to_rest(main, "Reduce Animation on")
        gsettings(*ANIMATIONS, "true")
        self.check_moves(main)

    def test_gnome_high_contrast_changed_while_up(self):
        gsettings = self.gnome_settings([(*HIGH_CONTRAST, "false")])
        self.start()
        main = self.s.fresh_main()
        self.check_moves(main)
        gsettings(*HIGH_CONTRAST, "true")
        self.comes_to_rest(main, "High Contrast on")
        self.check_high_contrast(main)
        gsettings(*HIGH_CONTRAST, "false")
        self.check_moves(main)

    # KDE

    def kdeglobals_changed_while_up(self, notice):
        folder = self.scratch("vantrel-config-")
        path = os.path.join(folder, "kdeglobals")

        def save(text):
            # As KConfig saves: a new file in the old one's place.
            with open(path + ".new", "w") as file:
                file.write("[General]\nColorScheme=BreezeDark\n\n" + text)
            os.replace(path + ".new", path)
            if notice:
                run("gdbus", "emit", "--session", "--object-path", "/kdeglobals", "--signal",
                    "org.kde.kconfig.notify.ConfigChanged",
                    "{'KDE': [b'AnimationDurationFactor']}")

        save(KDE_NORMAL)
        self.start(environment={"XDG_CONFIG_HOME": folder})
        main = self.s.fresh_main()
        self.check_moves(main)
        save(KDE_INSTANT)
        self.comes_to_rest(main, "animation speed instant")
        save(KDE_NORMAL)
        self.check_moves(main)

    def test_kdeglobals_changed_while_up(self):
        self.kdeglobals_changed_while_up(notice=False)

    def test_kdeglobals_changed_while_up_with_notice(self):
        self.kdeglobals_changed_while_up(notice=True)

    # High contrast and F1

    def check_high_contrast(self, window):
        """Over two seconds the window shows one picture, in two colours at
        7:1 or more and blends of them (antialiased text) alone."""
        first = self.settled_shot(window)
        deadline = time.monotonic() + 2
        while True:
            check(window_pixels(window.xid) == first,
                  "the {} window changed with high contrast".format(window.kind))
            if time.monotonic() > deadline:
                break
            time.sleep(0.2)
        counts = {}
        for pixel in ppm_pixels(first):
            counts[pixel] = counts.get(pixel, 0) + 1
        back, text = sorted(counts, key=counts.get, reverse=True)[:2]
        ratio = contrast_ratio(back, text)
        print("    text {} on {}: {:.1f}:1".format(text, back, ratio))
        check(ratio >= HIGH_CONTRAST_RATIO, "a contrast of {:.1f}:1".format(ratio))
        strays = {pixel for pixel in counts if not blend_of(pixel, text, back)}
        check(not strays, "colours beside the two: {}".format(sorted(strays)[:10]))

    def test_high_contrast_fixed_colours(self):
        self.start(["--high-contrast"])
        main = self.s.fresh_main()
        self.s.type_name(main, "Ann", "Ann")
        self.check_high_contrast(main)

    def test_f1_opens_about(self):
        self.start()
        main = self.s.fresh_main()
        self.s.type_name(main, "Ann", "Ann")
        press("F1")
        about = self.s.only_window("about")
        self.s.wait_focus(about)
        press("space")
        self.s.fresh_main()


if __name__ == "__main__":
    unittest.main()
