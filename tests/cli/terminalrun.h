// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

// The program run on a terminal, for the suites that check what it prints
// there.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Runs program on a pseudo-terminal of the given width, with no display,
// and returns what it printed there, its line ends as a file has them;
// nothing where there is no pseudo-terminal (a container without /dev/pts,
// a platform without them).
std::optional<QByteArray> runOnTerminal(const QString &program, const QStringList &arguments,
                                        int columns);
