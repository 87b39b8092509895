#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""The installer and uninstaller under Wine, each case in a fresh prefix of
its own (WINEPREFIX, made from VANTREL_WINE_TEMPLATE) with the installer in VANTREL_SETUP: the user's PATH
of any length given back as it was, an install into another folder, a
running copy, Windows older than 10. From e2e/windows/:

    WINEPREFIX=DIR VANTREL_SETUP=SETUP.EXE VANTREL_SETUP_HELPER=SETUPHELPER.EXE \
        python3 -m unittest -v installer.Installer.test_path

A running copy is seen as the installer sees it, through the mutex it
holds (setuphelper.exe running FOLDER, the installer's own helper): Wine
does not keep a running program's files from being replaced.
"""

import codecs
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from checks import check, wait_for  # noqa: E402
from installed import (SHORTCUT, WINE_TIMEOUT, install_dir, installed_files,  # noqa: E402
                       registered, start_menu, wait_for_prefix, wine, wine_environment,
                       wine_path)
from prefixes import PrefixCase  # noqa: E402
import prefixes  # noqa: E402

REG_SZ, REG_EXPAND_SZ, REG_DWORD = 1, 2, 4
ENVIRONMENT = r"HKEY_CURRENT_USER\Environment"


def fresh_prefix(version="win10"):
    """A new prefix, reporting that version of Windows (Debian's Wine 8
    reports 7 unless told)."""
    prefixes.make(os.environ["WINEPREFIX"])
    wine("winecfg", "-v", version, capture_output=True, timeout=WINE_TIMEOUT, check=True)
    wait_for_prefix()


def windows_folder(variable):
    out = wine("cmd", "/c", "echo %{}%".format(variable), capture_output=True, text=True,
               check=True)
    return out.stdout.strip()


def default_folder():
    return windows_folder("LOCALAPPDATA") + r"\Programs\Vantrel"


# Without pipes to wait on: a service Wine starts (explorer.exe for the first
# window station) would keep them open until the prefix's end.
QUIET = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL, "timeout": WINE_TIMEOUT}


def run_setup(*arguments):
    """setup.exe /S with the arguments as typed: NSIS reads /D= from the
    command line as it is, spaces and all, unquoted, so it goes through cmd."""
    setup = wine("winepath", "-w", os.environ["VANTREL_SETUP"], capture_output=True, text=True,
                 check=True).stdout.strip()
    result = wine("cmd", "/c", " ".join([setup, "/S", *arguments]), **QUIET)
    wait_for_prefix()
    return result.returncode


def run_uninstaller(folder):
    """The uninstaller as Installed apps starts it, silently; it goes on
    from a copy of itself, which the wait covers."""
    result = wine(folder + r"\uninstall.exe", "/S", **QUIET)
    wait_for_prefix()
    return result.returncode


def hex_bytes(data):
    text = ",".join("{:02x}".format(b) for b in data)
    # Lines as regedit writes them, continued with a backslash.
    step = 25 * 3
    return ",\\\r\n  ".join(text[i:i + step - 1] for i in range(0, len(text), step))


def set_path(value):
    """Writes the user's PATH as (type, text), or deletes it for None,
    through regedit, which takes a value of any length."""
    if value is None:
        line = '"Path"=-'
    elif value[0] == REG_DWORD:
        line = '"Path"=dword:{:08x}'.format(value[1])
    else:
        data = (value[1] + "\0").encode("utf-16-le")
        line = '"Path"=hex({}):{}'.format(value[0], hex_bytes(data))
    text = "Windows Registry Editor Version 5.00\r\n\r\n[{}]\r\n{}\r\n".format(ENVIRONMENT, line)
    with tempfile.NamedTemporaryFile(suffix=".reg", delete=False) as f:
        f.write(codecs.BOM_UTF16_LE + text.encode("utf-16-le"))
    try:
        wine("regedit", "/S", f.name, capture_output=True, timeout=WINE_TIMEOUT, check=True)
    finally:
        os.remove(f.name)
    wait_for_prefix()
    check(user_path() == value, "PATH not written as asked: {!r}".format(user_path()))


def parse_value(text):
    """regedit's export of a value: a quoted string, dword: or hex(N):."""
    if text.startswith('"'):
        body = text[1:-1]
        out, i = [], 0
        while i < len(body):
            if body[i] == "\\" and i + 1 < len(body):
                i += 1
                out.append({"n": "\n", "0": "\0"}.get(body[i], body[i]))
            else:
                out.append(body[i])
            i += 1
        return REG_SZ, "".join(out)
    if text.startswith("dword:"):
        return REG_DWORD, int(text[6:], 16)
    kind, _, data = text.partition(":")
    raw = bytes(int(b, 16) for b in data.split(",") if b)
    value_type = int(kind[4:-1]) if kind.startswith("hex(") else 3
    if value_type in (REG_SZ, REG_EXPAND_SZ):
        decoded = raw.decode("utf-16-le")
        return value_type, decoded[:-1] if decoded.endswith("\0") else decoded
    return value_type, raw


def user_path():
    """The user's PATH as (type, text), None when there is none, read whole
    through regedit's export."""
    with tempfile.TemporaryDirectory() as folder:
        exported = os.path.join(folder, "environment.reg")
        wine("regedit", "/E", exported, ENVIRONMENT, capture_output=True, timeout=WINE_TIMEOUT,
             check=True)
        wait_for_prefix()
        with open(exported, "rb") as f:
            text = f.read().decode("utf-16")
    joined = text.replace("\\\r\n", "").replace("\r\n", "\n")
    for line in joined.split("\n"):
        line = line.strip()
        if line.lower().startswith('"path"='):
            return parse_value(line[len('"path"='):])
    return None


def long_path(length, end=""):
    """A PATH of exactly that many characters, of the kinds users have:
    variables left unexpanded, spaces, letters beyond ASCII, a trailing
    backslash; ending in end."""
    parts = ["%USERPROFILE%\\bin{}", "C:\\Program Files\\Größe Tools {}\\bin",
             "D:\\ツール{}\\", "C:\\msys64\\usr\\bin{}"]
    text, i = "", 0
    while len(text) < length:
        text += (";" if text else "") + parts[i % len(parts)].format(i)
        i += 1
    text = text[:length - len(end)]
    if text.endswith(";"):
        text = text[:-1] + "x"
    return text + end


def with_folder(value, folder):
    """The PATH once the folder is added to it."""
    if value is None:
        return REG_EXPAND_SZ, folder
    kind, text = value
    if not text:
        return kind, folder
    return kind, text + folder + ";" if text.endswith(";") else text + ";" + folder


def running_copy(folder):
    result = wine(os.environ["VANTREL_SETUP_HELPER"], "running", folder, **QUIET)
    check(result.returncode in (0, 1), "the helper failed: {}".format(result.returncode))
    return result.returncode == 1


def check_installed(folder):
    files = installed_files(wine_path(folder))
    for needed in ("vantrel.exe", "vantrel.com", "uninstall.exe", "Qt6Core.dll",
                   os.path.join("platforms", "qwindows.dll")):
        check(needed in files, "{} not installed in {}: {}".format(needed, folder, files))
    found, values = registered()
    check(found and folder.lower() in values.lower(),
          "the uninstall entry does not name {}: {}".format(folder, values))
    check(os.path.exists(os.path.join(start_menu(), SHORTCUT)), "no Start-menu entry")


class Installer(PrefixCase):
    """Each case in a prefix of its own, removed when it passes."""

    def test_path(self):
        """Every PATH comes back exactly as it was after an install and an
        uninstall, with the one element between; one that cannot be read
        as text is left alone, and so is one that has the folder already."""
        fresh_prefix()
        folder = default_folder()
        rows = [
            ("no PATH", None, True),
            ("an empty PATH", (REG_EXPAND_SZ, ""), True),
            ("900 characters", (REG_EXPAND_SZ, long_path(900)), True),
            ("1,023 characters", (REG_EXPAND_SZ, long_path(1023)), True),
            ("1,024 characters", (REG_EXPAND_SZ, long_path(1024)), True),
            ("1,199 characters of REG_SZ", (REG_SZ, long_path(1199)), True),
            ("5,000 characters ending in ;", (REG_EXPAND_SZ, long_path(5000, ";")), True),
            ("30,000 characters", (REG_EXPAND_SZ, long_path(30000)), True),
            ("a number, not text", (REG_DWORD, 7), False),
            ("the folder there already",
             (REG_EXPAND_SZ, long_path(1500) + ";" + folder.upper() + "\\;" + long_path(200)),
             False),
        ]
        for name, value, added in rows:
            with self.subTest(name):
                set_path(value)
                check(run_setup() == 0, "{}: the installer failed".format(name))
                expected = with_folder(value, folder) if added else value
                got = user_path()
                check(got == expected, "{}: installed, the PATH is {!r}".format(
                    name, got if got is None or len(str(got)) < 200 else str(got)[-200:]))
                check(run_uninstaller(folder) == 0, "{}: the uninstaller failed".format(name))
                got = user_path()
                check(got == value, "{}: uninstalled, the PATH is {!r}, not as it was".format(
                    name, got if got is None or len(str(got)) < 200 else str(got)[-200:]))
                check(not registered()[0], "{}: the uninstall entry is left".format(name))

    def test_running_copy(self):
        """A silent install over a running copy, and a silent uninstall
        under one, close it and go on: the install is whole, or gone. Run
        on a desktop (e2e/desktop.sh): the windows are closed as a user
        would close them."""
        fresh_prefix()
        folder = default_folder()
        check(run_setup() == 0, "the first install failed")
        rows = [
            ("the windows, installed over", ["vantrel.exe"], run_setup, True),
            ("the console twin reading names, uninstalled under",
             ["vantrel.com", "--explain"], lambda: run_uninstaller(folder), False),
        ]
        for name, command, step, installed in rows:
            with self.subTest(name):
                copy = subprocess.Popen(["wine", folder + "\\" + command[0], *command[1:]],
                                        env=wine_environment(), stdin=subprocess.PIPE,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                try:
                    wait_for("the copy seen running", lambda: (running_copy(folder) or None, None),
                             timeout=WINE_TIMEOUT)
                    check(step() == 0, "{}: the installer or uninstaller failed".format(name))
                    copy.wait(WINE_TIMEOUT)
                    check(not running_copy(folder), "{}: the copy still runs".format(name))
                finally:
                    if copy.poll() is None:
                        copy.kill()
                        subprocess.run(["wineserver", "-k"], env=wine_environment())
                if installed:
                    check_installed(folder)
                else:
                    check(not os.path.exists(wine_path(folder)), "{}: left behind: {}".format(
                        name, installed_files(wine_path(folder))))
                    check(not registered()[0], "{}: the uninstall entry is left".format(name))

    def test_another_folder(self):
        """An install into another folder removes the earlier one first: one
        install, one entry, one element on a PATH longer than NSIS's
        strings, which an uninstall gives back as it was."""
        fresh_prefix()
        original = (REG_EXPAND_SZ, long_path(1100))
        set_path(original)
        first, second = default_folder(), r"C:\Other Place\Vantrel"
        check(run_setup() == 0, "the first install failed")
        check(run_setup("/D=" + second) == 0, "the install into another folder failed")
        check(not os.path.exists(wine_path(first)), "the earlier install is left: {}".format(
            installed_files(wine_path(first))))
        check_installed(second)
        check(user_path() == with_folder(original, second),
              "the PATH is not the old one with the new folder: {!r}".format(user_path()))
        check(run_uninstaller(second) == 0, "the uninstaller failed")
        check(user_path() == original, "uninstalled, the PATH is not as it was")
        check(not registered()[0], "the uninstall entry is left")

    def test_old_windows(self):
        """Windows 7 is refused, with a status that says so, and nothing is
        installed."""
        fresh_prefix("win7")
        status = run_setup()
        check(status != 0, "the installer ended with 0 on Windows 7")
        check(not os.path.exists(install_dir()), "installed on Windows 7: {}".format(
            installed_files(install_dir())))
        check(not registered()[0], "an uninstall entry on Windows 7")


if __name__ == "__main__":
    unittest.main()
