// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a run of the program meets and leaves outside itself, for the suites
// that start it in a child, where the platform has local sockets and a
// process table to read.

// A local socket at a path that takes connections and never answers, as a
// stopped bus does: they wait in its backlog, never taken in.
class SilentSocket {
public:
    SilentSocket() = default;
    ~SilentSocket();
    // False where it cannot listen there, or the platform has no such sockets.
    // With `full`, its queue of connections not yet taken is filled, so that
    // a new one is neither refused nor made (a stopped server's, swamped).
    bool listen(const QString &path, bool full = false);

    SilentSocket(const SilentSocket &) = delete;
    SilentSocket &operator=(const SilentSocket &) = delete;

private:
    int m_fd = -1;
    std::vector<int> m_waiting;
};

// Ends every process whose environment holds the entry `mark` ("NAME=value"),
// and returns their command lines; nothing where the platform has no
// process table to read.
QStringList endProcessesMarked(const QByteArray &mark);
