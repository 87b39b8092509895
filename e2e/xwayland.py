# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""A Wayland session whose XWayland cannot start ends at once, with one line
that says so and status 2, as one that misses a tool does, rather than
leaving its case waiting for the test runner's limit. Run outside any
desktop: each case starts desktop.sh itself, in a mount namespace of its
own where broken_xwayland.py stands in for XWayland, with the X sockets'
folder and the abstract sockets (a network namespace) of its own, so that
no other desktop's X server can answer in its stead."""

import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest

from cases import rows

HERE = os.path.dirname(os.path.abspath(__file__))
# Far beyond what a session takes to give up, and below the test runner's
# limit, so that a session that waits for ever fails here with what it said.
BOUND = 200
# The path mutter and gnome-shell start XWayland by, and the one KWin finds
# on PATH.
XWAYLAND_PATHS = sorted({"/usr/bin/Xwayland", shutil.which("Xwayland") or "/usr/bin/Xwayland"})


def namespace_command():
    """The way into mount and network namespaces of a case's own: as root,
    or as a user mapped to root in a user namespace of its own."""
    for command in (["unshare", "--mount", "--net"],
                    ["unshare", "--map-root-user", "--mount", "--net"]):
        try:
            if subprocess.run(command + ["true"], capture_output=True).returncode == 0:
                return command
        except OSError:
            break
    return None


class BrokenXwaylandTests(unittest.TestCase):
    # Each Wayland session with XWayland, each way for it to fail, what the
    # line says (the compositor's own words where it has any), and how
    # often XWayland is started: once where the compositor does not start it
    # again by itself (KWin does, after a crash), since a session whose
    # XWayland failed is not tried again.
    @rows({
        "kwin-wayland-ends": ("kwin-wayland", "ends", "start within", None),
        "kwin-wayland-never-answers": ("kwin-wayland", "never_answers", "start within", 1),
        "kwin-wayland-refuses": ("kwin-wayland", "refuses", "start", None),
        "mutter-wayland-ends": ("mutter-wayland", "ends", "answer on :", 1),
        "mutter-wayland-never-answers": ("mutter-wayland", "never_answers", "answer on :", 1),
        "mutter-wayland-refuses": ("mutter-wayland", "refuses",
                                   r"start \(the compositor said: .*Failed to init X11 display", 1),
        "gnome-shell-ends": ("gnome-shell", "ends",
                             r"start \(the compositor said: .*X Wayland crashed", 1),
        "gnome-shell-never-answers": ("gnome-shell", "never_answers", "answer on :", 1),
        "gnome-shell-refuses": ("gnome-shell", "refuses",
                                r"start \(the compositor said: .*Failed to init X11 display", 1),
    })
    def test_session_says_xwayland_failed(self, session, way, said, starts):
        namespace = namespace_command()
        if namespace is None:
            self.skipTest("no mount namespace to be had here (unshare --mount, as root or in "
                          "a user namespace)")
        scratch = tempfile.TemporaryDirectory(prefix="vantrel-xwayland-")
        self.addCleanup(scratch.cleanup)
        stand_in = os.path.join(scratch.name, "Xwayland")
        started = os.path.join(scratch.name, "started")
        with open(stand_in, "w") as script:
            script.write("#!/bin/sh\nexec {} {} {} {} \"$@\"\n".format(
                shlex.quote(sys.executable), shlex.quote(os.path.join(HERE, "broken_xwayland.py")),
                shlex.quote(started), way))
        os.chmod(stand_in, 0o755)
        os.chmod(scratch.name, 0o755)
        setup = " && ".join(
            ["mount --bind {} {}".format(shlex.quote(stand_in), shlex.quote(path))
             for path in XWAYLAND_PATHS]
            + ["mkdir -p /tmp/.X11-unix", "mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix",
               'exec "$0" --wm "$1" true'])
        desktop = subprocess.Popen(
            namespace + ["sh", "-c", setup, os.path.join(HERE, "desktop.sh"), session],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
            start_new_session=True)
        try:
            out, err = desktop.communicate(timeout=BOUND)
        except subprocess.TimeoutExpired:
            os.killpg(desktop.pid, 15)
            out, err = desktop.communicate()
            self.fail("the {} session was still starting after {} s; it said {!r}".format(
                session, BOUND, err))
        lines = err.splitlines()
        self.assertEqual(desktop.returncode, 2, "exit status; it said {!r}".format(err))
        self.assertEqual(len(lines), 1, "one line, not {!r}".format(err))
        self.assertRegex(lines[0], r"^desktop\.sh: the {} session did not start: its XWayland "
                         r"did not {}".format(session, said))
        self.assertEqual(out, "")
        if starts is not None:
            with open(started) as log:
                self.assertEqual(len(log.readlines()), starts, "XWayland's starts")


if __name__ == "__main__":
    unittest.main()
