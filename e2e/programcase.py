# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""The base of the end-to-end cases: each a fresh start of the program on
the desktop e2e/desktop.sh provides, and afterwards exactly one window up
or the program ended. Run a module under e2e/desktop.sh, with the program
to test in VANTREL_PROGRAM:

    VANTREL_PROGRAM=build/vantrel e2e/desktop.sh --wm kwin \
        /usr/bin/python3 -m unittest -v result      (from e2e/)
"""

import os
import sys
import tempfile
import unittest
import warnings

from accessibility import Desktop
from program import Program
from session import Session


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
