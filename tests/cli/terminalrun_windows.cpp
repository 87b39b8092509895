// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "tests/cli/terminalrun.h"

// A console is not a pseudo-terminal a parent can read what was drawn on:
// the terminal's cases are the POSIX systems'.
std::optional<QByteArray> runOnTerminal(const QString &, const QStringList &, int)
{
    return std::nullopt;
}
