# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""The built program, started as a user starts it: its process, its
windows on the screen and what it wrote."""

import os
import subprocess
import tempfile

import pyatspi

from accessibility import Window
from processes import run, stop_process
from xserver import x_geometry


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
