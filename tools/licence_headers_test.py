#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""A copy of the tree with new files that carry no licence header: reuse
lint fails on it naming each, tools/licence-headers gives each the header in
its kind's comment syntax, after which reuse lint passes, and a second run
changes nothing.

    licence_headers_test.py SOURCE_DIR REUSE
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
REUSE = sys.argv[2] if len(sys.argv) > 2 else "reuse"
# The tags spelt in two parts, so that this file's text holds no tag.
TAG = "SPDX-"
TAGS = [TAG + "FileCopyrightText: 2004 Perrow", TAG + "License-Identifier: LicenseRef-freeware"]

# Each new file: what it is, its path, its text, and the header lines it
# must then open with (after the line that has to stay first).
NEW_FILES = [
    ("a C++ unit", "forms/newunit.cpp", '#include "forms/newunit.h"\n',
     [f"// {tag}" for tag in TAGS] + [""]),
    ("a header", "forms/newunit.h", "#pragma once\n", [f"// {tag}" for tag in TAGS] + [""]),
    ("a C file", "e2e/new.c", "int main(void) { return 0; }\n",
     [f"// {tag}" for tag in TAGS] + [""]),
    ("a CMake file", "cli/new/CMakeLists.txt", "add_library(x STATIC x.cpp)\n",
     [f"# {tag}" for tag in TAGS] + [""]),
    ("a Python module", "e2e/new_case.py", '"""A new case."""\n',
     [f"# {tag}" for tag in TAGS] + [""]),
    ("a script without a name ending, after its #! line", "tools/new-tool",
     "#!/usr/bin/env bash\necho new\n", ["#!/usr/bin/env bash"] + [f"# {tag}" for tag in TAGS] + [""]),
    ("a Markdown page", "docs/new.md", "# New\n", [f"<!-- {tag} -->" for tag in TAGS] + [""]),
    ("an XML file, after its declaration", "packaging/new.xml.in",
     '<?xml version="1.0"?>\n<component/>\n',
     ['<?xml version="1.0"?>'] + [f"<!-- {tag} -->" for tag in TAGS] + [""]),
    ("a manual page, with no blank line", "packaging/new.1.in", ".TH NEW 1\n",
     [f'.\\" {tag}' for tag in TAGS] + [".TH NEW 1"]),
]


def tree_files(root):
    """The tree's files as Git has them; outside a Git checkout, every file
    but the build's and Python's caches."""
    listed = subprocess.run(
        ["git", "-C", str(root), "ls-files", "--cached", "--others", "--exclude-standard", "-z"],
        capture_output=True, text=True, check=False)
    if listed.returncode == 0:
        return [name for name in listed.stdout.split("\0") if name]
    return [path.relative_to(root).as_posix() for path in root.rglob("*")
            if path.is_file() and not any(part.startswith("build") or part in (".git", "__pycache__")
                                          for part in path.relative_to(root).parts)]


def run(*command, cwd):
    return subprocess.run(command, cwd=cwd, capture_output=True, text=True, check=False)


class NewFileTest(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.temp.name)
        for name in tree_files(SOURCE):
            if (SOURCE / name).is_file():
                (self.root / name).parent.mkdir(parents=True, exist_ok=True)
                shutil.copy2(SOURCE / name, self.root / name)
        subprocess.run(["git", "init", "-q", str(self.root)], check=True)

    def tearDown(self):
        self.temp.cleanup()

    def lint(self):
        return run(REUSE, "lint", cwd=self.root)

    def headers(self):
        return run(sys.executable, str(self.root / "tools" / "licence-headers"), cwd=self.root)

    def test_copy_as_it_is_passes(self):
        result = self.lint()
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_new_files_without_header(self):
        for _, name, text, _ in NEW_FILES:
            (self.root / name).parent.mkdir(parents=True, exist_ok=True)
            (self.root / name).write_text(text, encoding="utf-8")

        refused = self.lint()
        self.assertNotEqual(refused.returncode, 0, refused.stdout)
        added = self.headers()
        self.assertEqual(added.returncode, 0, added.stderr)
        for what, name, text, header in NEW_FILES:
            with self.subTest(what):
                self.assertIn(f"* {name}\n", refused.stdout)
                self.assertIn(f"{name}: header added", added.stdout.splitlines())
                lines = (self.root / name).read_text(encoding="utf-8").splitlines()
                self.assertEqual(lines[:len(header)], header)
                self.assertTrue(
                    "\n".join(lines).endswith(text.rstrip("\n").split("\n", 1)[-1]))
        self.assertEqual(len(added.stdout.splitlines()), len(NEW_FILES), added.stdout)

        passed = self.lint()
        self.assertEqual(passed.returncode, 0, passed.stdout)
        before = {name: (self.root / name).read_text(encoding="utf-8") for _, name, _, _ in NEW_FILES}
        again = self.headers()
        self.assertEqual((again.returncode, again.stdout), (0, ""))
        for _, name, _, _ in NEW_FILES:
            self.assertEqual((self.root / name).read_text(encoding="utf-8"), before[name])

    def test_files_declared_in_dep5_are_left_alone(self):
        names = ["resources/first.dat", "resources/second.dat"]
        for name in names:
            (self.root / name).write_text("data\n", encoding="utf-8")
        with open(self.root / ".reuse" / "dep5", "a", encoding="utf-8") as dep5:
            dep5.write(f"\nFiles: {names[0]}\n {names[1]}\n"
                       "Copyright: 2004 Perrow\nLicense: LicenseRef-freeware\n")
        result = self.headers()
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
        for name in names:
            self.assertEqual((self.root / name).read_text(encoding="utf-8"), "data\n")
        lint = self.lint()
        self.assertEqual(lint.returncode, 0, lint.stdout)

    def test_file_of_an_unknown_kind_is_named(self):
        (self.root / "resources" / "new.dat").write_text("data\n", encoding="utf-8")
        result = self.headers()
        self.assertEqual(result.returncode, 1)
        self.assertIn("resources/new.dat: no comment syntax known", result.stderr)
        self.assertEqual((self.root / "resources" / "new.dat").read_text(encoding="utf-8"), "data\n")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
