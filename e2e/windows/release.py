#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""What the Windows release is made of, as a user or a packager gets it: the
portable zip (its readme, its dates, Qt's plugins), the program's source
beside the installer, the account of how Qt was built, the packages signed
with a throw-away certificate, and the winget and Scoop manifests against
their published schemas (schemas/) and the uninstall entry the installer
writes (Entry, in the prefix WINEPREFIX names, installed by
installed.WindowsRelease.test_install). From e2e/windows/, once tools/windows
has written the packages:

    VANTREL_WINDOWS_BUILD=build-windows python3 -m unittest -v release
"""

import datetime
import hashlib
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest
import zipfile

from prefixes import PrefixCase  # noqa: E402
import prefixes  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
VERSION = "2.0.0.0"
FOLDER = "vantrel-" + VERSION


def build():
    return os.environ.get("VANTREL_WINDOWS_BUILD", os.path.join(SOURCE, "build-windows"))


def case_prefix(name):
    """A case's own Wine prefix, in the build beside the other cases' (and
    on its file system, where the template's files can be shared)."""
    return os.path.join(build(), "e2e", "windows", name + "-prefix")


def package(kind):
    return os.path.join(build(), "{}-{}".format(FOLDER, kind))


def release_epoch():
    return int(os.environ.get("SOURCE_DATE_EPOCH") or subprocess.run(
        ["git", "-C", SOURCE, "log", "-1", "--format=%ct", "HEAD"], capture_output=True,
        text=True, check=True).stdout.strip())


def release_time():
    """The commit's time as a zip holds it: UTC, seconds in twos."""
    moment = datetime.datetime.fromtimestamp(release_epoch(), datetime.timezone.utc)
    return moment.timetuple()[:5] + (moment.second - moment.second % 2,)


class Portable(unittest.TestCase):
    """The zip and the source archive as tools/windows writes them."""

    @classmethod
    def setUpClass(cls):
        cls.zip = zipfile.ZipFile(package("portable.zip"))
        cls.names = cls.zip.namelist()

    @classmethod
    def tearDownClass(cls):
        cls.zip.close()

    def test_readme(self):
        self.assertIn(FOLDER + "/readme.txt", self.names)
        text = self.zip.read(FOLDER + "/readme.txt")
        self.assertNotIn(b"\n", text.replace(b"\r\n", b""), "every line ends in CR LF")
        text = text.decode("utf-8")
        for needed in ("vantrel.exe", "vantrel.com", "console", "nothing outside this folder",
                       "delete the folder"):
            self.assertIn(needed, text)

    def test_dates_are_the_release_commit(self):
        expected = release_time()
        self.assertGreater(expected[0], 2004)
        wrong = [(i.filename, i.date_time) for i in self.zip.infolist()
                 if i.date_time != expected]
        self.assertEqual(wrong, [], "the commit's time is {}".format(expected))

    def test_executables_are_dated_by_the_commit(self):
        # The time in each PE header, which strip writes, is the release's
        # too, not the build's.
        epoch = release_epoch()
        for name in self.names:
            if name.endswith((".exe", ".com", ".dll")):
                data = self.zip.read(name)
                header = int.from_bytes(data[0x3C:0x40], "little")
                self.assertEqual(data[header:header + 4], b"PE\0\0", name)
                stamp = int.from_bytes(data[header + 8:header + 12], "little")
                self.assertEqual(stamp, epoch, name)

    def test_qt_plugins_as_qt_deploys_them(self):
        # windeployqt's rules for Gui and Widgets: the Windows platform
        # alone, Widgets' style, every image format built.
        qt = qt_prefix()
        for folder, expected in (("platforms", ["qwindows.dll"]),
                                 ("styles", sorted(os.listdir(os.path.join(qt, "plugins",
                                                                           "styles")))),
                                 ("imageformats", sorted(os.listdir(
                                     os.path.join(qt, "plugins", "imageformats"))))):
            shipped = sorted(n.split("/")[-1] for n in self.names
                             if n.startswith("{}/{}/".format(FOLDER, folder)))
            self.assertEqual(shipped, expected, folder)
        self.assertIn(FOLDER + "/styles/qwindowsvistastyle.dll", self.names)

    def test_source_is_the_release_commit(self):
        archive = package("source.tar.gz")
        head = subprocess.run(["git", "-C", SOURCE, "rev-parse", "HEAD"], capture_output=True,
                              text=True, check=True).stdout.strip()
        with open(archive, "rb") as f:
            tar = subprocess.run(["gzip", "-dc"], stdin=f, capture_output=True,
                                 check=True).stdout
        commit = subprocess.run(["git", "get-tar-commit-id"], input=tar, capture_output=True,
                                check=True).stdout.decode().strip()
        self.assertEqual(commit, head)
        listed = subprocess.run(["tar", "-tf", "-"], input=tar, capture_output=True,
                                check=True).stdout.decode().split()
        tracked = subprocess.run(["git", "-C", SOURCE, "ls-tree", "-r", "--name-only", "HEAD"],
                                 capture_output=True, text=True, check=True).stdout.split()
        files = sorted(n[len(FOLDER) + 1:] for n in listed if not n.endswith("/"))
        self.assertEqual(files, sorted(tracked))

    def test_qt_account_names_compiler_and_options(self):
        text = self.zip.read(FOLDER + "/licences/qt-source.txt").decode("utf-8")
        self.assertRegex(text, r"MinGW-w64 GCC 12\.[0-9.]+ with POSIX threads")
        self.assertIn("-source.tar.gz", text)
        options = re.findall(r"-D(\w+)=(\S+)", text)
        features = {name[len("FEATURE_"):]: value for name, value in options
                    if name.startswith("FEATURE_")}
        self.assertIn("tabletevent", features)
        # Every feature the account says was off is off in the Qt shipped,
        # as far as Qt records them (its public features).
        enabled, disabled = qt_public_features()
        for feature, value in features.items():
            if value == "OFF":
                self.assertNotIn(feature, enabled, "-DFEATURE_{}=OFF".format(feature))
        self.assertTrue(set(features) & disabled, "no option of the account seen in Qt")


ICON_SIZES = [16, 20, 24, 32, 40, 48, 64, 256]


def icon_images(executable, folder):
    """The images of an executable's first icon, as icoutils read it:
    (width, bit depth, whether the image is stored as PNG) for each."""
    out = os.path.join(folder, os.path.basename(executable) + ".ico")
    with open(out, "wb") as f:
        subprocess.run(["wrestool", "-x", "-t", "14", executable], stdout=f, check=True)
    listed = subprocess.run(["icotool", "-l", out], capture_output=True, text=True,
                            check=True).stdout
    with open(out, "rb") as f:
        data = f.read()
    images = []
    count = int.from_bytes(data[4:6], "little")
    for index, line in enumerate(listed.splitlines()):
        width = int(re.search(r"--width=(\d+)", line).group(1))
        depth = int(re.search(r"--bit-depth=(\d+)", line).group(1))
        entry = data[6 + 16 * index:6 + 16 * (index + 1)]
        offset = int.from_bytes(entry[12:16], "little")
        images.append((width, depth, data[offset:offset + 8] == b"\x89PNG\r\n\x1a\n"))
    assert count == len(images), (count, listed)
    return images


class Icon(unittest.TestCase):
    """The icon in both executables and the installer: every size Windows
    asks for from 100 % to 200 % and Explorer's largest view, 32-bit colour
    with alpha, the 256-pixel one as PNG."""

    def test_every_size_in_each_executable(self):
        stage = os.path.join(build(), "packaging", "windows", "stage")
        expected = [(size, 32, size == 256) for size in ICON_SIZES]
        with tempfile.TemporaryDirectory() as folder:
            for executable in (os.path.join(stage, "vantrel.exe"),
                               os.path.join(stage, "vantrel.com"), package("setup.exe")):
                with self.subTest(os.path.basename(executable)):
                    self.assertEqual(sorted(icon_images(executable, folder)), expected)

    def test_images_are_the_drawn_ones(self):
        # Each image as icoutils extracts it is, pixel for pixel, the picture
        # drawn at that size (resources/icons/).
        stage = os.path.join(build(), "packaging", "windows", "stage")
        with tempfile.TemporaryDirectory() as folder:
            icon_images(os.path.join(stage, "vantrel.exe"), folder)
            subprocess.run(["icotool", "-x", "-o", folder,
                            os.path.join(folder, "vantrel.exe.ico")], check=True)
            for size in ICON_SIZES:
                [extracted] = [n for n in os.listdir(folder)
                               if n.endswith("_{0}x{0}x32.png".format(size))]
                drawn = os.path.join(SOURCE, "resources", "icons", "icon-{}.png".format(size))
                self.assertEqual(png_pixels(os.path.join(folder, extracted)), png_pixels(drawn),
                                 "the {} px image".format(size))


def png_pixels(path):
    """The RGBA bytes of an 8-bit RGBA PNG, unfiltered."""
    sys.path.insert(0, os.path.join(SOURCE, "resources"))
    import icon_pixels
    with open(path, "rb") as f:
        width, height, rows = icon_pixels.rgba_rows(f.read(), path)
    return width, height, b"".join(rows)


class Style(PrefixCase):
    """The portable program started on an X desktop (under e2e/desktop.sh)
    in a Wine prefix of its own loads the style Qt draws Windows' controls
    with from its own folder, as Qt's plugin loader reports it."""

    def prefix(self):
        return case_prefix("style")

    def test_vista_style_loads_from_the_folder(self):
        work = tempfile.TemporaryDirectory(prefix="vantrel-style-")
        self.addCleanup(work.cleanup)
        work = work.name
        env = wine_environment(self.prefix())
        # Wine hands on QT_* variables only as WINEQT_*.
        env.update(WINEQT_DEBUG_PLUGINS="1", WINEQT_FORCE_STDERR_LOGGING="1")
        process = None
        try:
            with zipfile.ZipFile(package("portable.zip")) as z:
                z.extractall(work)
            prefixes.make(self.prefix())
            log_path = os.path.join(work, "plugins.log")
            with open(log_path, "wb") as log:
                process = subprocess.Popen(["wine", os.path.join(work, FOLDER, "vantrel.exe")],
                                           env=env, stdin=subprocess.DEVNULL, stdout=log,
                                           stderr=subprocess.STDOUT)
            loaded = re.compile(r'"[^"]*/{}/styles/qwindowsvistastyle\.dll" loaded library'
                                .format(re.escape(FOLDER)))
            text = ""
            for _ in range(600):
                with open(log_path, "rb") as f:
                    text = f.read().decode("utf-8", "replace")
                if loaded.search(text) or process.poll() is not None:
                    break
                threading.Event().wait(0.5)
            self.assertRegex(text, loaded, "the style plugin was not loaded from the folder")
        finally:
            if process is not None and process.poll() is None:
                process.kill()
            subprocess.run(["wineserver", "-k"], env=env, capture_output=True)
            subprocess.run(["wineserver", "-w"], env=env, capture_output=True, timeout=300)


def qt_prefix():
    with open(os.path.join(build(), "CMakeCache.txt")) as f:
        qt_dir = re.search(r"^Qt6_DIR:PATH=(.*)$", f.read(), re.M).group(1)
    return os.path.normpath(os.path.join(qt_dir, "..", "..", ".."))


def qt_public_features():
    enabled, disabled = set(), set()
    cmake = os.path.join(qt_prefix(), "lib", "cmake")
    for module in ("Qt6Core", "Qt6Gui", "Qt6Widgets"):
        with open(os.path.join(cmake, module, module + "Targets.cmake")) as f:
            text = f.read()
        for kind, found in (("ENABLED", enabled), ("DISABLED", disabled)):
            for value in re.findall(r"QT_{}_PUBLIC_FEATURES \"([^\"]*)\"".format(kind), text):
                found.update(value.split(";"))
    return enabled, disabled


def load_schema(name):
    with open(os.path.join(HERE, "schemas", name), encoding="utf-8") as f:
        return json.load(f)


def schema_errors(document, schema_name):
    import jsonschema
    schema = load_schema(schema_name)
    validator = jsonschema.validators.validator_for(schema)(
        schema, format_checker=jsonschema.FormatChecker())
    return ["{}: {}".format("/".join(str(p) for p in e.absolute_path), e.message)
            for e in validator.iter_errors(document)]


def winget_manifests():
    """The three documents of winget's manifest, by their ManifestType."""
    import yaml
    folder = os.path.join(build(), "manifests", "winget")
    found = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            document = yaml.safe_load(f)
        found[document["ManifestType"]] = (name, document)
    return found


def scoop_manifest():
    with open(os.path.join(build(), "manifests", "scoop", "vantrel.json"),
              encoding="utf-8") as f:
        return json.load(f)


def file_sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class Manifests(unittest.TestCase):
    """winget's and Scoop's manifests as tools/windows writes them, against
    the schemas those projects publish and the files they describe."""

    def test_winget_manifest_is_valid(self):
        found = winget_manifests()
        self.assertEqual(sorted(found), ["defaultLocale", "installer", "version"])
        for kind, (name, document) in found.items():
            with self.subTest(name):
                version = document["ManifestVersion"]
                self.assertEqual(schema_errors(document, "manifest.{}.{}.json".format(
                    kind, version)), [])
                self.assertEqual(name.split(".")[:2], document["PackageIdentifier"].split("."))
        identities = {(d["PackageIdentifier"], d["PackageVersion"]) for _, d in found.values()}
        self.assertEqual(len(identities), 1, identities)

    def test_winget_installer_is_the_release(self):
        installer = winget_manifests()["installer"][1]
        self.assertEqual(installer["InstallerType"], "nullsoft")
        self.assertEqual(installer["Scope"], "user")
        self.assertEqual(installer["InstallerSwitches"]["Silent"], "/S")
        self.assertEqual(installer["PackageVersion"], VERSION)
        [entry] = installer["Installers"]
        setup = package("setup.exe")
        self.assertEqual(entry["InstallerSha256"], file_sha256(setup).upper())
        self.assertTrue(entry["InstallerUrl"].endswith("/" + os.path.basename(setup)))

    def test_scoop_manifest_is_valid_and_the_zip(self):
        manifest = scoop_manifest()
        self.assertEqual(schema_errors(manifest, "scoop.schema.json"), [])
        download = manifest["architecture"]["64bit"]
        portable = package("portable.zip")
        self.assertEqual(download["hash"], file_sha256(portable))
        self.assertTrue(download["url"].endswith("/" + os.path.basename(portable)))
        with zipfile.ZipFile(portable) as z:
            names = z.namelist()
        for target in [b[0] for b in manifest["bin"]] + [s[0] for s in manifest["shortcuts"]]:
            self.assertIn("{}/{}".format(manifest["extract_dir"], target), names)

    def test_schemas_catch_a_broken_manifest(self):
        # The validation must be able to fail: a wrong installer type, a
        # hash that is not one and a manifest without its version.
        installer = dict(winget_manifests()["installer"][1], InstallerType="nsis")
        self.assertTrue(schema_errors(installer, "manifest.installer.1.10.0.json"))
        scoop = dict(scoop_manifest())
        scoop["architecture"] = {"64bit": dict(scoop["architecture"]["64bit"], hash="abc")}
        self.assertTrue(schema_errors(scoop, "scoop.schema.json"))
        del scoop["version"]
        self.assertTrue(schema_errors(scoop, "scoop.schema.json"))


APP_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall"


class Entry(PrefixCase):
    """winget's manifest against the uninstall entry the installer wrote in
    the shared prefix: winget finds the installed copy by that entry."""

    def prefix_done(self):
        return False  # the uninstall's, after this

    def test_manifest_matches_the_uninstall_entry(self):
        installer = winget_manifests()["installer"][1]
        locale = winget_manifests()["defaultLocale"][1]
        [apps] = installer["AppsAndFeaturesEntries"]
        key = APP_KEY + "\\" + installer["ProductCode"]
        query = subprocess.run(["wine", "reg", "query", key],
                               env=wine_environment(os.environ["WINEPREFIX"]),
                               capture_output=True, text=True, timeout=300)
        self.assertEqual(query.returncode, 0, "no uninstall entry {}".format(key))
        values = dict(re.findall(r"^\s+(\w+)\s+REG_\w+\s+(.*?)\r?$", query.stdout, re.M))
        self.assertEqual(apps["ProductCode"], installer["ProductCode"])
        for field in ("DisplayName", "Publisher", "DisplayVersion"):
            self.assertEqual(values.get(field), apps[field], field)
        self.assertEqual(values.get("Publisher"), locale["Publisher"])
        self.assertEqual(values.get("DisplayName"), locale["PackageName"])
        # Per user, as Scope says: in the user's own programs folder, under
        # HKCU (the key above).
        self.assertIn("\\AppData\\Local\\Programs\\", values.get("InstallLocation", ""))
        self.assertIn("/S", values.get("QuietUninstallString", ""))


def wine_environment(prefix):
    env = dict(os.environ, WINEPREFIX=prefix, LC_ALL="C.UTF-8")
    env.setdefault("WINEDEBUG", "-all")
    env.setdefault("WINEDLLOVERRIDES", "mscoree,mshtml=")
    return env


def signature(path, ca, tsa=None):
    """osslsigncode's verdict on a file against the certificate (and the
    time-stamp authority's, which must then have stamped it): the status
    and what it said."""
    command = ["osslsigncode", "verify", "-CAfile", ca, "-in", path]
    if tsa:
        command[2:2] = ["-TSA-CAfile", tsa]
    out = subprocess.run(command, capture_output=True, text=True)
    ok = out.returncode == 0 and "Signature verification: ok" in out.stdout
    if tsa:
        ok = ok and "Timestamp Server Signature verification: ok" in out.stdout
    return ok, out.stdout + out.stderr


TSA_CONFIG = """[tsa]
default_tsa = throwaway
[throwaway]
serial = {folder}/serial
signer_cert = {folder}/tsa.pem
signer_key = {folder}/tsa.key
signer_digest = sha256
default_policy = 1.3.6.1.4.1.59999.1
digests = sha256
ess_cert_id_chain = no
ess_cert_id_alg = sha256
"""


class TimeStampAuthority:
    """An RFC 3161 time-stamp server on this machine: each request answered
    by openssl ts -reply with a throw-away authority's certificate."""

    def __init__(self, folder):
        self.folder = folder
        self.certificate = os.path.join(folder, "tsa.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                        "-keyout", os.path.join(folder, "tsa.key"), "-out", self.certificate,
                        "-days", "2", "-subj", "/CN=Vantrel throw-away time stamps",
                        "-addext", "extendedKeyUsage=critical,timeStamping",
                        "-addext", "keyUsage=critical,digitalSignature"],
                       check=True, capture_output=True)
        with open(os.path.join(folder, "serial"), "w") as f:
            f.write("01\n")
        config = os.path.join(folder, "tsa.cnf")
        with open(config, "w") as f:
            f.write(TSA_CONFIG.format(folder=folder))
        self.requests = 0
        authority = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                query = self.rfile.read(int(self.headers["Content-Length"]))
                reply = subprocess.run(["openssl", "ts", "-reply", "-config", config,
                                        "-queryfile", "/dev/stdin", "-out", "/dev/stdout"],
                                       input=query, capture_output=True).stdout
                authority.requests += 1
                self.send_response(200 if reply else 500)
                self.send_header("Content-Type", "application/timestamp-reply")
                self.send_header("Content-Length", str(len(reply)))
                self.end_headers()
                self.wfile.write(reply)

            def log_message(self, *arguments):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = "http://127.0.0.1:{}/".format(self.server.server_address[1])
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


class Signing(PrefixCase):
    """The packages made again from the build's installed tree, signed with
    a certificate made here; every executable a user runs must verify.
    Made again unsigned, they are the build's to the byte. Each set of
    packages, with its copy of the tree, is removed once checked."""

    PASSWORD = "throw-away pass phrase"

    def prefix(self):
        return case_prefix("signing")

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="vantrel-signing-")
        # Removed however the class ends, its set-up failing included.
        cls.addClassCleanup(shutil.rmtree, cls.work, ignore_errors=True)
        cls.ca = os.path.join(cls.work, "cert.pem")
        key = os.path.join(cls.work, "key.pem")
        cls.pkcs12 = os.path.join(cls.work, "signer.p12")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                        "-keyout", key, "-out", cls.ca, "-days", "2",
                        "-subj", "/CN=Vantrel throw-away code signing",
                        "-addext", "extendedKeyUsage=codeSigning",
                        "-addext", "keyUsage=digitalSignature"],
                       check=True, capture_output=True)
        subprocess.run(["openssl", "pkcs12", "-export", "-inkey", key, "-in", cls.ca,
                        "-out", cls.pkcs12, "-passout", "pass:" + cls.PASSWORD],
                       check=True, capture_output=True)
        cls.tsa = TimeStampAuthority(cls.work)
        cls.addClassCleanup(cls.tsa.stop)

    def make_packages(self, folder, environ):
        """make_packages.py as the build runs it, on a copy of the build's
        installed tree, writing into folder."""
        stage = os.path.join(folder, "stage")
        shutil.copytree(os.path.join(build(), "packaging", "windows", "stage"), stage)
        nsi = os.path.join(folder, "vantrel.nsi")
        shutil.copy(os.path.join(build(), "packaging", "windows", "vantrel.nsi"), nsi)
        outputs = {"setup": os.path.join(folder, "setup.exe"),
                   "zip": os.path.join(folder, "portable.zip"),
                   "source": os.path.join(folder, "source.tar.gz")}
        command = [sys.executable, os.path.join(SOURCE, "packaging", "windows",
                                                "make_packages.py"),
                   "@" + os.path.join(build(), "packaging", "windows", "make_packages.args"),
                   "--stage", stage, "--nsi", nsi, "--setup", outputs["setup"],
                   "--zip", outputs["zip"], "--source-archive", outputs["source"],
                   "--manifests", os.path.join(folder, "manifests")]
        env = {k: v for k, v in os.environ.items() if not k.startswith("VANTREL_SIGNING_")}
        env.update(environ)
        result = subprocess.run(command, env=env, capture_output=True, text=True)
        return result, stage, outputs

    def packages_folder(self):
        """A folder for one set of packages, removed at the case's end."""
        folder = tempfile.mkdtemp(dir=self.work)
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        return folder

    def test_signed_release_verifies(self):
        folder = self.packages_folder()
        result, stage, outputs = self.make_packages(folder, {
            "VANTREL_SIGNING_CERT": self.pkcs12, "VANTREL_SIGNING_PASSWORD": self.PASSWORD,
            "VANTREL_SIGNING_TIMESTAMP": self.tsa.url})
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertNotIn(self.PASSWORD, result.stdout + result.stderr)
        extracted = os.path.join(folder, "unzipped")
        with zipfile.ZipFile(outputs["zip"]) as z:
            z.extractall(extracted)
        files = {"installer": outputs["setup"],
                 "vantrel.exe": os.path.join(stage, "vantrel.exe"),
                 "vantrel.com": os.path.join(stage, "vantrel.com"),
                 "vantrel.exe in the zip": os.path.join(extracted, FOLDER, "vantrel.exe"),
                 "vantrel.com in the zip": os.path.join(extracted, FOLDER, "vantrel.com"),
                 "the uninstaller": self.installed_uninstaller(outputs["setup"])}
        for what, path in files.items():
            ok, said = signature(path, self.ca, self.tsa.certificate)
            self.assertTrue(ok, "{} does not verify, time stamp included: {}".format(what, said))
        # One stamp for each file signed: both executables, the uninstaller
        # and the installer.
        self.assertEqual(self.tsa.requests, 4)

    def installed_uninstaller(self, setup):
        """The uninstaller as the installer writes it, in a Wine prefix of
        its own (NSIS makes it at install time from what it carries)."""
        prefix = self.prefix()
        env = wine_environment(prefix)
        prefixes.make(prefix)
        # Debian's Wine 8 reports Windows 7 unless told, which the installer
        # refuses.
        subprocess.run(["wine", "winecfg", "-v", "win10"], env=env, capture_output=True,
                       check=True, timeout=300)
        target = "C:\\vantrel-signed"
        subprocess.run(["wine", setup, "/S", "/D=" + target], env=env, capture_output=True,
                       check=True, timeout=300)
        subprocess.run(["wineserver", "-w"], env=env, check=True, timeout=300)
        path = os.path.join(prefix, "drive_c", "vantrel-signed", "uninstall.exe")
        self.assertTrue(os.path.exists(path), "the signed installer wrote no uninstaller")
        return path

    def test_made_again_the_same_bytes(self):
        # Unsigned, from the same installed tree at the same commit: the
        # same zip and source, byte for byte (strip's PE time included).
        folder = self.packages_folder()
        result, _, outputs = self.make_packages(folder, {})
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        for kind, made in (("portable.zip", outputs["zip"]),
                           ("source.tar.gz", outputs["source"])):
            with open(made, "rb") as a, open(package(kind), "rb") as b:
                self.assertTrue(a.read() == b.read(), "{} differs".format(kind))

    def test_unsigned_without_a_certificate(self):
        ok, said = signature(package("setup.exe"), self.ca)
        self.assertFalse(ok, said)
        self.assertIn("No signature found", said)

    def test_half_a_setting_is_refused(self):
        for environ in ({"VANTREL_SIGNING_CERT": self.pkcs12},
                        {"VANTREL_SIGNING_PASSWORD": self.PASSWORD},
                        {"VANTREL_SIGNING_CERT": self.pkcs12,
                         "VANTREL_SIGNING_PASSWORD": "not the password"}):
            with self.subTest(sorted(environ)), \
                    tempfile.TemporaryDirectory(dir=self.work) as folder:
                result, _, outputs = self.make_packages(folder, environ)
                self.assertNotEqual(result.returncode, 0)
                self.assertEqual([k for k, path in outputs.items() if os.path.exists(path)],
                                 [], "packages written without their signature")


if __name__ == "__main__":
    unittest.main()
