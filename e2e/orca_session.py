# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""Orca, the screen reader, running on the test desktop, and what it says.

Speech goes through speech-dispatcher and espeak-ng into libao's null
driver, so no sound card is needed; every utterance is read back from
Orca's debug log, where it appears as "SPEECH OUTPUT: '...'". Everything
lives in a private home and the desktop's private XDG folders.

Orca allows one instance per user and kills the others when asked to
replace them, so this one is never started while another runs: a lock
file serialises the test runs of this machine's user, and a screen reader
of the user's own, not started here, makes the case skip rather than
disturb it. What is started here is stopped by its process group.
"""

import fcntl
import os
import re
import shutil
import signal
import subprocess
import tempfile
import unittest
from collections import namedtuple

from checks import CaseFailure, check, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
# Orca reads a window only once it has caught up with the events before it;
# on a loaded machine that is seconds after the window is shown.
SPEECH_TIMEOUT = 30.0
LOCK_TIMEOUT = 240.0

SPEECHD_SETTINGS = """
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
"""

ENTRY_START = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - SPEECH OUTPUT: '(.*)$")
# An utterance ends with its closing quote, then the voice it is said in,
# or a list of voices for the parts of a line read in flat review.
ENTRY_END = re.compile(r"^(.*)'(?: voice=\S+)? ?(?:\{[^{}]*\}|\[(?:\{[^{}]*\}(?:, )?)*\])\s*$",
                       re.S)
# A timestamped log line goes on over lines indented this far.
CONTINUATION = " " * 18


def other_orcas():
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                           capture_output=True, text=True)
    return [int(pid) for pid in found.stdout.split()]


def stop_group(process):
    if process is None or process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait(10)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
    except ProcessLookupError:
        pass


# A place in the log: how many utterances and lines came before it.
Mark = namedtuple("Mark", "said lines")


class SpeechLog:
    """Orca's debug log and the utterances in it, read as the log grows."""

    def __init__(self, path):
        self.path = path
        self.lines = []
        self.said = []
        self._offset = 0
        self._partial = ""
        self._pending = None

    def poll(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as log:
                log.seek(self._offset)
                text = log.read()
                self._offset = log.tell()
        except FileNotFoundError:
            return
        lines = (self._partial + text).split("\n")
        self._partial = lines.pop()
        self.lines.extend(lines)
        for line in lines:
            if self._pending is not None:
                self._pending += "\n" + (line[len(CONTINUATION):]
                                         if line.startswith(CONTINUATION) else line)
            else:
                start = ENTRY_START.match(line)
                if not start:
                    continue
                self._pending = start.group(1)
            end = ENTRY_END.match(self._pending)
            if end:
                self.said.append(end.group(1))
                self._pending = None


def said_as(expected, utterance):
    """Orca ends some utterances with a full stop of its own."""
    if isinstance(expected, re.Pattern):
        return expected.fullmatch(utterance) is not None
    return utterance in (expected, expected + ".")


class ScreenReader:
    def __init__(self, work_dir):
        self.work_dir = work_dir
        self.log = SpeechLog(os.path.join(work_dir, "orca-debug.log"))
        self._lock = None
        self._speechd = None
        self._orca = None

    def start(self):
        self._take_lock()
        mine = other_orcas()
        if mine:
            raise unittest.SkipTest("a screen reader of this user runs already (pid {}); "
                                    "a second Orca would disturb it".format(mine))
        home = os.path.join(self.work_dir, "home")
        os.makedirs(home)
        with open(os.path.join(home, ".libao"), "w") as libao:
            libao.write("default_driver=null\n")
        config = os.path.join(os.environ["XDG_CONFIG_HOME"], "speech-dispatcher")
        shutil.copytree("/etc/speech-dispatcher", config)
        with open(os.path.join(config, "speechd.conf"), "a") as speechd_conf:
            speechd_conf.write(SPEECHD_SETTINGS)
        env = dict(os.environ, HOME=home, LANGUAGE="en", LC_ALL="C.UTF-8")

        subprocess.run(["gsettings", "set", "org.gnome.desktop.a11y.applications",
                        "screen-reader-enabled", "true"], env=env, check=True)
        self._speechd = self._spawn(["speech-dispatcher", "-s", "-t", "0"], env, "speechd")
        socket = os.path.join(os.environ["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
        wait_for("speech-dispatcher", lambda: (True if os.path.exists(socket) else None,
                                               self._exited(self._speechd)), SPEECH_TIMEOUT)
        self._orca = self._spawn(["/usr/bin/python3", os.path.join(HERE, "orca_logged.py"),
                                  "--debug-file", self.log.path], env, "orca")
        self.wait_said(["Screen reader on"], Mark(0, 0), "Orca to start")

    def _take_lock(self):
        path = os.path.join(tempfile.gettempdir(), "vantrel-orca-{}.lock".format(os.getuid()))
        self._lock = open(path, "a")

        def taken():
            try:
                fcntl.flock(self._lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                return True, None
            except BlockingIOError:
                return None, "another screen-reader test holds " + path

        wait_for("the screen reader's lock", taken, LOCK_TIMEOUT)

    def _spawn(self, command, env, name):
        # A group of its own, stopped as a whole; and should the test itself
        # be killed, it goes with it rather than stay behind as this user's
        # Orca.
        output = open(os.path.join(self.work_dir, name + ".out"), "w")
        return subprocess.Popen(["setpriv", "--pdeathsig", "TERM", "--"] + command, env=env,
                                stdin=subprocess.DEVNULL, stdout=output,
                                stderr=subprocess.STDOUT, start_new_session=True)

    def _exited(self, process):
        status = process.poll()
        check(status is None, "{} ended with status {}".format(process.args[4], status))
        return "running"

    def stop(self):
        stop_group(self._orca)
        stop_group(self._speechd)
        if self._lock is not None:
            self._lock.close()

    def mark(self):
        """Where the next step's utterances begin."""
        self.log.poll()
        return Mark(len(self.log.said), len(self.log.lines))

    def wait_log(self, line, since):
        """Waits until Orca has logged this line after the mark since."""

        def logged():
            self.log.poll()
            return (True if line in self.log.lines[since.lines:] else None), None

        wait_for("Orca to log {!r}".format(line), logged, SPEECH_TIMEOUT)

    def wait_said(self, expected, since, what=None, timeout=SPEECH_TIMEOUT):
        """Waits until Orca has said each of expected, in this order, after
        the mark since, and returns all it said from there."""

        def heard():
            self.log.poll()
            said = self.log.said[since.said:]
            position = 0
            for utterance in said:
                if position < len(expected) and said_as(expected[position], utterance):
                    position += 1
            if self._orca is not None:
                self._exited(self._orca)
            return (said if position == len(expected) else None), said

        try:
            return wait_for(what or "Orca to say {!r}".format(expected), heard, timeout)
        except CaseFailure:
            output = os.path.join(self.work_dir, "orca.out")
            if os.path.exists(output):
                with open(output) as text:
                    print("    Orca's output:\n" + text.read()[-3000:])
            raise
