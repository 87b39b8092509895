// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "tests/app/runprocesses.h"

// No local sockets at a path, and no process table read here.
SilentSocket::~SilentSocket() = default;

bool SilentSocket::listen(const QString &, bool) { return false; }

QStringList endProcessesMarked(const QByteArray &) { return {}; }
