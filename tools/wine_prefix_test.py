#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""Prefixes made by wine_prefix.py from the build's template: the DLLs are
the template's own files, everything Wine writes is a prefix's own, and
what one prefix's programs do (a registry value set, wineboot run again)
reaches neither the template nor another prefix.

    wine_prefix_test.py TEMPLATE
"""

import os
import subprocess
import sys
import tempfile
import unittest

import wine_prefix

TEMPLATE = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "wine-template")
KEY = r"HKCU\Software\Vantrel\PrefixTest"


def wine(prefix, *arguments):
    return subprocess.run(["wine", *arguments], env=wine_prefix.wine_environment(prefix),
                          capture_output=True, text=True, timeout=600)


def snapshot(folder):
    """Every file's size and time of change, by path."""
    found = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            if not os.path.islink(path):
                st = os.stat(path)
                found[os.path.relpath(path, folder)] = (st.st_size, st.st_mtime_ns)
    return found


class Prefixes(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        wine_prefix.ensure_template(TEMPLATE)
        # Beside the template, on its file system.
        cls.work = tempfile.TemporaryDirectory(prefix="wine-prefix-test-",
                                               dir=os.path.dirname(TEMPLATE))
        cls.first = os.path.join(cls.work.name, "first")
        cls.second = os.path.join(cls.work.name, "second")
        for prefix in (cls.first, cls.second):
            wine_prefix.make(prefix, TEMPLATE)

    @classmethod
    def tearDownClass(cls):
        for prefix in (cls.first, cls.second):
            wine_prefix.remove(prefix)
        cls.work.cleanup()

    def test_what_is_shared_and_what_is_not(self):
        rows = [
            ("a DLL", os.path.join("drive_c", "windows", "system32", "kernel32.dll"), True),
            ("an EXE", os.path.join("drive_c", "windows", "system32", "wineboot.exe"), True),
            ("the machine's registry", "system.reg", False),
            ("the user's registry", "user.reg", False),
            ("win.ini", os.path.join("drive_c", "windows", "win.ini"), False),
            ("Wine's update stamp", ".update-timestamp", False),
        ]
        for what, path, shared in rows:
            with self.subTest(what):
                made = os.stat(os.path.join(self.first, path))
                template = os.stat(os.path.join(TEMPLATE, path))
                self.assertEqual(made.st_ino == template.st_ino, shared)
                if not shared:
                    self.assertEqual(made.st_nlink, 1)
        with open(os.path.join(self.first, ".update-timestamp")) as f:
            self.assertEqual(f.read().strip(), "disable", "Wine would update the shared DLLs")
        self.assertFalse(os.path.exists(os.path.join(self.first, wine_prefix.STAMP)))

    def test_changes_stay_in_their_prefix(self):
        before = snapshot(TEMPLATE)
        set_value = wine(self.first, "reg", "add", KEY, "/v", "LogPixels", "/t", "REG_DWORD",
                         "/d", "144", "/f")
        self.assertEqual(set_value.returncode, 0, set_value.stderr)
        boot = subprocess.run(["wineboot", "-i"], env=wine_prefix.wine_environment(self.first),
                              capture_output=True, text=True, timeout=600)
        self.assertEqual(boot.returncode, 0, boot.stderr)
        subprocess.run(["wineserver", "-w"], env=wine_prefix.wine_environment(self.first),
                       check=True, timeout=600)
        self.assertEqual(wine(self.first, "reg", "query", KEY).returncode, 0)
        self.assertNotEqual(wine(self.second, "reg", "query", KEY).returncode, 0,
                            "the value reached the other prefix")
        after = snapshot(TEMPLATE)
        self.assertEqual({p for p in after if after[p] != before.get(p)}, set(),
                         "the template's files changed")

    def test_made_again_over_a_prefix_but_not_over_other_files(self):
        marker = os.path.join(self.second, "drive_c", "left-over")
        open(marker, "w").close()
        wine_prefix.make(self.second, TEMPLATE)
        self.assertFalse(os.path.exists(marker))
        other = os.path.join(self.work.name, "not-a-prefix")
        os.mkdir(other)
        open(os.path.join(other, "kept"), "w").close()
        with self.assertRaises(RuntimeError):
            wine_prefix.make(other, TEMPLATE)
        self.assertTrue(os.path.exists(os.path.join(other, "kept")))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
