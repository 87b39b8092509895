#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""The include rule tried on small trees: a tree whose includes all point
down passes, and each include planted in it that points up a layer, or to
the test headers of a layer above, fails it, naming file and line."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER = pathlib.Path(__file__).with_name("check_includes.py")

# A tree that keeps the rule: each file and the includes it holds.
CLEAN = {
    "engine/module1.h": [],
    "cli/terminaltext.h": [],
    "desktop/motion.h": ["engine/module1.h"],
    "desktop/x11/platform.h": ["desktop/motion.h", "cli/terminaltext.h"],
    "forms/form.h": ["desktop/motion.h"],
    "windows/form1.h": ["forms/form.h", "windows/theme.h"],
    "windows/theme.h": [],
    "app/program.h": ["windows/form1.h"],
    "tests/engine/enginetest.h": ["engine/module1.h"],
    "tests/forms/scriptedrandom.h": ["forms/form.h"],
    "tests/forms/tst_label.cpp": [
        "forms/form.h",
        "desktop/motion.h",
        "tests/forms/scriptedrandom.h",
        "tests/engine/enginetest.h",
        "tst_label.moc",
    ],
    "tests/app/testprogram.h": ["app/program.h", "tests/forms/scriptedrandom.h"],
    "tests/app/tst_form1.cpp": ["tests/app/testprogram.h", "windows/form1.h", "tst_form1.moc"],
}

# Each planted include: the file it goes into, the include, and the words
# the failure must hold.
PLANTED = [
    ("a forms suite including a window", "tests/forms/tst_label.cpp", "windows/form1.h",
     'tests/forms/ may not include "windows/form1.h"'),
    ("a forms suite including the program's test header", "tests/forms/tst_label.cpp",
     "tests/app/testprogram.h", 'tests/forms/ may not include "tests/app/testprogram.h"'),
    ("a forms test header including the program", "tests/forms/scriptedrandom.h",
     "app/program.h", 'tests/forms/ may not include "app/program.h"'),
    ("an engine test header including the desktop", "tests/engine/enginetest.h",
     "desktop/motion.h", 'tests/engine/ may not include "desktop/motion.h"'),
    ("a suite including another suite's moc", "tests/app/tst_form1.cpp", "tst_label.moc",
     '"tst_label.moc" does not name its layer'),
    ("the command line including the desktop", "cli/terminaltext.h", "desktop/motion.h",
     'cli/ may not include "desktop/motion.h"'),
    ("the engine including the command line", "engine/module1.h", "cli/terminaltext.h",
     'engine/ may not include "cli/terminaltext.h"'),
    ("the toolkit including a window", "forms/form.h", "windows/form1.h",
     'forms/ may not include "windows/form1.h"'),
    ("a window including another's header", "windows/form1.h", "windows/form2.h",
     'a window may not include another window\'s "windows/form2.h"'),
]


def write_tree(root, files):
    for name, included in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        lines = ["#pragma once", ""] + [f'#include "{header}"' for header in included]
        path.write_text("\n".join(lines) + "\n", encoding="utf-8")


def check(root):
    return subprocess.run([sys.executable, str(CHECKER), str(root)], capture_output=True,
                          text=True, check=False)


class IncludeRuleTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as temp:
            write_tree(pathlib.Path(temp), CLEAN)
            result = check(temp)
            self.assertEqual(result.returncode, 0, result.stdout)
            self.assertEqual(result.stdout, "")

    def test_planted_include_fails(self):
        for what, name, included, message in PLANTED:
            with self.subTest(what), tempfile.TemporaryDirectory() as temp:
                files = dict(CLEAN)
                files[name] = files[name] + [included]
                write_tree(pathlib.Path(temp), files)
                result = check(temp)
                self.assertEqual(result.returncode, 1, result.stdout)
                line = len(files[name]) + 2
                self.assertEqual(result.stdout.splitlines(), [f"{name}:{line}: {message}"])

    def test_test_folder_of_no_layer_fails(self):
        with tempfile.TemporaryDirectory() as temp:
            write_tree(pathlib.Path(temp), {**CLEAN, "tests/helpers/wait.h": []})
            result = check(temp)
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn("tests/helpers/ is not a layer's folder", result.stdout)


if __name__ == "__main__":
    unittest.main()
