# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""The cases' Wine prefixes: each made from the build's template
(VANTREL_WINE_TEMPLATE, tools/wine_prefix.py), removed once the cases run
in it have passed, and kept for a look, where the failure says, when one
has not."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tools"))

import wine_prefix  # noqa: E402

# In a prefix that a failed case left, so that a later case that would
# remove it keeps it.
KEPT = "vantrel-kept"


def template():
    return os.environ["VANTREL_WINE_TEMPLATE"]


def make(prefix):
    """The prefix afresh, as wineboot would make it."""
    wine_prefix.make(prefix, template())


class PrefixCase(unittest.TestCase):
    """A case run in the Wine prefix that prefix() names (WINEPREFIX's unless
    told). A failure keeps the prefix and adds where to its report; a pass
    removes it when the case is the prefix's last (prefix_done)."""

    def prefix(self):
        return os.environ["WINEPREFIX"]

    def prefix_done(self):
        return True

    def run(self, result=None):
        if result is None:
            return super().run(result)
        reports = (result.failures, result.errors, result.unexpectedSuccesses)
        before = [len(r) for r in reports]
        outcome = super().run(result)
        failed = [len(r) for r in reports] != before
        prefix = self.prefix()
        if failed and os.path.isdir(prefix):
            open(os.path.join(prefix, KEPT), "w").close()
            note = "\nThe Wine prefix is kept for a look: {}".format(prefix)
            for report, start in zip(reports[:2], before):
                for i in range(start, len(report)):
                    report[i] = (report[i][0], report[i][1] + note)
            print(note.strip(), file=sys.stderr)
        elif (not failed and self.prefix_done()
              and not os.path.exists(os.path.join(prefix, KEPT))):
            wine_prefix.remove(prefix)
        return outcome
