#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""Signs Windows executables in place with Authenticode, by osslsigncode,
when the environment names a certificate; leaves them as they are when it
names none.

    sign.py [--name NAME] [--url URL] FILE...

VANTREL_SIGNING_CERT      the certificate and its key, a PKCS#12 file
VANTREL_SIGNING_PASSWORD  the PKCS#12 file's password
VANTREL_SIGNING_TIMESTAMP an RFC 3161 time-stamp server's address (optional)

The password goes to osslsigncode through a pipe (-readpass /dev/fd/N), so
that it is on no command line another user can read and in no file. One of
the two first set without the other is an error: a release meant to be
signed must not come out unsigned.
"""

import argparse
import os
import subprocess
import sys


def signing_settings(environ):
    """The certificate, password and time-stamp server, or None to leave
    the files unsigned."""
    cert = environ.get("VANTREL_SIGNING_CERT", "")
    password = environ.get("VANTREL_SIGNING_PASSWORD")
    if not cert and password is None:
        return None
    if not cert:
        sys.exit("sign.py: VANTREL_SIGNING_PASSWORD is set but VANTREL_SIGNING_CERT is not")
    if password is None:
        sys.exit("sign.py: VANTREL_SIGNING_CERT is set but VANTREL_SIGNING_PASSWORD is not")
    if not os.path.isfile(cert):
        sys.exit(f"sign.py: VANTREL_SIGNING_CERT names no file: {cert}")
    return cert, password, environ.get("VANTREL_SIGNING_TIMESTAMP", "")


def sign(path, settings, name, url):
    cert, password, timestamp = settings
    signed = path + ".signed"
    read_end, write_end = os.pipe()
    command = ["osslsigncode", "sign", "-pkcs12", cert, "-readpass", f"/dev/fd/{read_end}",
               "-h", "sha256", "-n", name]
    if url:
        command += ["-i", url]
    if timestamp:
        command += ["-ts", timestamp]
    command += ["-in", path, "-out", signed]
    try:
        process = subprocess.Popen(command, pass_fds=[read_end], stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT)
        os.close(read_end)
        read_end = -1
        with os.fdopen(write_end, "wb") as pipe:
            write_end = -1
            pipe.write(password.encode("utf-8"))
        output = process.communicate()[0].decode(errors="replace")
    finally:
        for fd in (read_end, write_end):
            if fd >= 0:
                os.close(fd)
    if process.returncode != 0 or not os.path.exists(signed):
        if os.path.exists(signed):
            os.remove(signed)
        sys.exit(f"sign.py: osslsigncode could not sign {path}:\n{output}")
    os.replace(signed, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--name", default="Vantrel Dedadaveve")
    parser.add_argument("--url", default="")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    settings = signing_settings(os.environ)
    if settings is None:
        return
    for path in args.files:
        sign(path, settings, args.name, args.url)
        print(f"signed {path}")


if __name__ == "__main__":
    main()
