# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""The commands a case runs and the processes it starts."""

import subprocess

from checks import CaseFailure


def run(*command, check_status=True):
    result = subprocess.run(command, capture_output=True, text=True)
    if check_status and result.returncode != 0:
        raise CaseFailure("{} failed: {}".format(" ".join(command), result.stderr.strip()))
    return result.stdout


def stop_process(process):
    """Ends a program the case started: TERM, then KILL after five seconds."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
