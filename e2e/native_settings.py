# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""GNOME's settings changed while the program runs alone on Wayland, where
no XSETTINGS reach it: the desktop portal (xdg-desktop-portal with GNOME's
backends) hands on what gsettings says, as in a GNOME session without X.
Whether the main window moves is read from its protocol log: it sends a
frame for each change it shows, and none while it stands still.

Run under e2e/desktop.sh --wm mutter-native."""

import os
import re
import shutil
import subprocess
import time
import unittest

from gi.repository import Gio, GLib

from checks import check, wait_for
from live_settings import ANIMATIONS
from native import NativeTests

PORTAL = "/usr/libexec/xdg-desktop-portal"
PORTAL_BACKEND = "/usr/libexec/xdg-desktop-portal-gtk"
DCONF_SERVICE = "/usr/libexec/dconf-service"
# Patience for the bus to start the portal and its backends, on a busy
# machine with cold caches.
PORTAL_TIMEOUT = 60
# Frames that show the window changing, and how long a window that stands
# still sends none.
MOVING_FRAMES = 3
STILL_SECONDS = 1


class PortalSettingsTests(NativeTests):
    def setUp(self):
        for path, package in ((PORTAL, "xdg-desktop-portal"),
                              (PORTAL_BACKEND, "xdg-desktop-portal-gtk"),
                              (DCONF_SERVICE, "dconf-service")):
            if not os.path.exists(path):
                self.skipTest("no {} (package {})".format(path, package))
        if not shutil.which("gsettings"):
            self.skipTest("no gsettings (package libglib2.0-bin)")
        # The settings are the case's desktop's own: desktop.sh gives it its
        # own configuration folder, where dconf's service writes.
        self.environment = dict(os.environ, GSETTINGS_BACKEND="dconf")
        # The bus starts the portal and its backends on demand with the
        # environment a GNOME session hands it: its desktop, its display.
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        handed = {name: self.environment[name]
                  for name in ("WAYLAND_DISPLAY", "GSETTINGS_BACKEND", "XDG_CONFIG_HOME")}
        handed["XDG_CURRENT_DESKTOP"] = "GNOME"
        self.bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "UpdateActivationEnvironment", GLib.Variant("(a{ss})", (handed,)),
                           None, Gio.DBusCallFlags.NONE, -1, None)
        self.gsettings(*ANIMATIONS, "true")
        # Served before the program starts, as in a session long under way.
        wait_for("the portal to say animations are on",
                 lambda: (True if self.portal_says(*ANIMATIONS) is True else None,
                          "the portal says {}".format(self.portal_says(*ANIMATIONS))),
                 PORTAL_TIMEOUT)
        super().setUp()

    def gsettings(self, schema, key, value):
        subprocess.run(["gsettings", "set", schema, key, value], env=self.environment,
                       check=True)

    def portal_says(self, namespace, key):
        try:
            reply = self.bus.call_sync(
                "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                "org.freedesktop.portal.Settings", "Read", GLib.Variant("(ss)", (namespace, key)),
                None, Gio.DBusCallFlags.NONE, PORTAL_TIMEOUT * 1000, None)
        except GLib.Error as error:
            return "nothing: {}; the desktop's log: {}".format(error.message, self.portal_log())
        value = reply.unpack()[0]
        # Read answers the value in a variant of its own.
        return value.unpack() if isinstance(value, GLib.Variant) else value

    @staticmethod
    def portal_log():
        with open(os.environ["VANTREL_DESKTOP_LOG"], errors="replace") as log:
            return " | ".join(line.strip() for line in log if "portal" in line)[-1500:]

    def frames(self):
        """How many frames the main window has sent so far."""
        return len(re.findall(r"wl_surface@{}\.commit\(".format(self.main), self.output()))

    def check_moves(self, what):
        start = self.frames()

        def moved():
            sent = self.frames() - start
            return (True if sent >= MOVING_FRAMES else None,
                    "{} frames since".format(sent))
        wait_for("the main window to move with " + what, moved)

    def comes_to_rest(self, what):
        """Waits until the main window has sent no frame for a while, and
        says how long after the change its last one came."""
        start = time.monotonic()
        last = {"frames": self.frames(), "at": start}

        def still():
            frames, now = self.frames(), time.monotonic()
            if frames != last["frames"]:
                last.update(frames=frames, at=now)
            quiet = now - last["at"]
            return (True if quiet >= STILL_SECONDS else None,
                    "a frame {:.2f} s ago".format(quiet))
        wait_for("the main window to stand still with " + what, still)
        print("    {}: still after {:.2f} s".format(what, last["at"] - start))

    def test_gnome_animations_changed_while_up(self):
        self.check_moves("animations on")
        for animations in ("false", "true", "false"):
            self.gsettings(*ANIMATIONS, animations)
            if animations == "true":
                self.check_moves("animations on again")
            else:
                self.comes_to_rest("Reduce Animation on")
        check(self.process.poll() is None, "the program ended")


if __name__ == "__main__":
    unittest.main()
