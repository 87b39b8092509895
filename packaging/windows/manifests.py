#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""Writes the release's manifests for the Windows package managers:

- winget's multi-file manifest (version, default locale, installer) for the
  installer: NSIS ("nullsoft"), per user, silent with /S, and the uninstall
  entry's key as its product code, so that winget knows the installed copy;
- Scoop's manifest for the portable zip, which is what Scoop installs: an
  app in a folder of its own, vantrel.com shimmed as "vantrel", a
  Start-menu shortcut to vantrel.exe.

Called by make_packages.py once the installer and the zip are final (signed,
when they are), since the manifests carry their SHA-256.
"""

import hashlib
import json
import os

WINGET_MANIFEST_VERSION = "1.10.0"


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def yaml_document(schema_kind, fields):
    """A YAML document of scalars, lists and mappings: every string written
    as a JSON string, which YAML reads as the same string."""
    lines = ["# Written by the program's packaging/windows/manifests.py.",
             "# yaml-language-server: $schema=https://aka.ms/winget-manifest.{}.{}.schema.json"
             .format(schema_kind, WINGET_MANIFEST_VERSION), ""]

    def scalar(value):
        return json.dumps(value, ensure_ascii=False) if isinstance(value, str) else str(value)

    def emit(value, indent):
        pad = "  " * indent
        for key, item in value.items():
            if isinstance(item, dict):
                lines.append("{}{}:".format(pad, key))
                emit(item, indent + 1)
            elif isinstance(item, list):
                lines.append("{}{}:".format(pad, key))
                for element in item:
                    if isinstance(element, dict):
                        first = True
                        for k, v in element.items():
                            prefix = "- " if first else "  "
                            first = False
                            if isinstance(v, (dict, list)):
                                raise ValueError("nested too deep for this writer")
                            lines.append("{}{}{}: {}".format(pad, prefix, k, scalar(v)))
                    else:
                        lines.append("{}- {}".format(pad, scalar(element)))
            else:
                lines.append("{}{}: {}".format(pad, key, scalar(item)))

    emit(fields, 0)
    return "\n".join(lines) + "\n"


def winget(release, setup):
    identifier = release["identifier"]
    common = {"PackageIdentifier": identifier, "PackageVersion": release["version"]}
    version = dict(common, DefaultLocale="en-US", ManifestType="version",
                   ManifestVersion=WINGET_MANIFEST_VERSION)
    locale = dict(common, PackageLocale="en-US", Publisher=release["publisher"],
                  PublisherUrl=release["web_page"], PackageName=release["name"],
                  PackageUrl=release["web_page"], License="Freeware",
                  Copyright="Copyright 2004 Perrow. Freeware.",
                  ShortDescription=release["description"], Moniker="vantrel",
                  ManifestType="defaultLocale", ManifestVersion=WINGET_MANIFEST_VERSION)
    entry = {"DisplayName": release["name"], "Publisher": release["publisher"],
             "DisplayVersion": release["display_version"],
             "ProductCode": release["product_code"]}
    installer = dict(
        common, MinimumOSVersion="10.0.0.0", InstallerType="nullsoft", Scope="user",
        InstallModes=["interactive", "silent", "silentWithProgress"],
        InstallerSwitches={"Silent": "/S", "SilentWithProgress": "/S"},
        UpgradeBehavior="install", Commands=["vantrel"],
        ProductCode=release["product_code"], ReleaseDate=release["date"],
        ElevationRequirement="elevationProhibited", AppsAndFeaturesEntries=[entry],
        Installers=[{"Architecture": "x64",
                     "InstallerUrl": release["download_url"] + os.path.basename(setup),
                     "InstallerSha256": sha256(setup).upper()}],
        ManifestType="installer", ManifestVersion=WINGET_MANIFEST_VERSION)
    return {identifier + ".yaml": yaml_document("version", version),
            identifier + ".locale.en-US.yaml": yaml_document("defaultLocale", locale),
            identifier + ".installer.yaml": yaml_document("installer", installer)}


def scoop(release, portable, zip_folder):
    manifest = {
        "version": release["version"],
        "description": release["description"],
        "homepage": release["web_page"],
        "license": "Freeware",
        "architecture": {"64bit": {"url": release["download_url"] + os.path.basename(portable),
                                   "hash": sha256(portable)}},
        "extract_dir": zip_folder,
        "bin": [["vantrel.com", "vantrel"]],
        "shortcuts": [["vantrel.exe", release["name"]]],
    }
    return json.dumps(manifest, indent=4, ensure_ascii=False) + "\n"


def write(folder, release, setup, portable, zip_folder):
    """The manifests into folder/winget/ and folder/scoop/vantrel.json."""
    winget_folder = os.path.join(folder, "winget")
    scoop_folder = os.path.join(folder, "scoop")
    os.makedirs(winget_folder, exist_ok=True)
    os.makedirs(scoop_folder, exist_ok=True)
    for name, text in winget(release, setup).items():
        with open(os.path.join(winget_folder, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    with open(os.path.join(scoop_folder, "vantrel.json"), "w", encoding="utf-8",
              newline="\n") as f:
        f.write(scoop(release, portable, zip_folder))
