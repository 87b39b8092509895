#!/usr/bin/python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""Runs Orca, the screen reader, as /usr/bin/orca does, with one change: its
debug log is written out after every line, so that a test reading the log
sees each utterance as it is spoken rather than in 8 kB blocks.

    /usr/bin/python3 e2e/orca_logged.py --debug-file LOG [orca options]
"""

import importlib.machinery
import importlib.util
import sys

ORCA = "/usr/bin/orca"

loader = importlib.machinery.SourceFileLoader("orca_launcher", ORCA)
launcher = importlib.util.module_from_spec(importlib.util.spec_from_loader("orca_launcher", loader))
loader.exec_module(launcher)

from orca import debug  # noqa: E402  (the launcher puts Orca on the path first)

_println = debug.println


def println(*args, **kwargs):
    _println(*args, **kwargs)
    if debug.debugFile:
        debug.debugFile.flush()


debug.println = println

if __name__ == "__main__":
    sys.exit(launcher.main())
