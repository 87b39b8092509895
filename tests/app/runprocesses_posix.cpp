// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "tests/app/runprocesses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Plays a server that accepts nothing, and clears away processes that a run left behind.
// SilentSocket binds and listens but never calls accept(), so connections stay in the backlog;
// when asked, it fills that backlog with connections of its own and holds them until it is
// destroyed. endProcessesMarked() finds its targets through /proc by an exact environment entry.
SilentSocket::~SilentSocket()
{
    for (const int waiting : m_waiting)
        close(waiting);
    if (m_fd >= 0)
        close(m_fd);
}

bool SilentSocket::listen(const QString &path, bool full)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un where = {};
    // An object listens once only, and the path must leave room for the terminating zero that the
    // zeroed structure supplies.
    if (m_fd >= 0 || size_t(name.size()) >= sizeof where.sun_path)
        return false;
    where.sun_family = AF_UNIX;
    std::memcpy(where.sun_path, name.constData(), size_t(name.size()));
    m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return false;
    if (bind(m_fd, reinterpret_cast<const sockaddr *>(&where), sizeof where) != 0 ||
        ::listen(m_fd, full ? 0 : 64) != 0) {
        close(m_fd);
        m_fd = -1;
        return false;
    }
    // Connections made until the queue takes no more: the next one would
    // wait, or fail with EAGAIN where it does not block.
    while (full && m_waiting.size() < 16) {
        const int waiting = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (waiting < 0)
            return false;
        if (connect(waiting, reinterpret_cast<const sockaddr *>(&where), sizeof where) != 0) {
            // errno is saved first because close() may change it. EAGAIN alone means a full queue;
            // any other error counts as failure.
            const bool queueFull = errno == EAGAIN;
            close(waiting);
            return queueFull;
        }
        m_waiting.push_back(waiting);
    }
    return !full;
}

QStringList endProcessesMarked(const QByteArray &mark)
{
    QStringList ended;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &name : pids) {
        bool isProcess = false;
        const int pid = name.toInt(&isProcess);
        QFile environment(QStringLiteral("/proc/%1/environ").arg(name));
        // The suite may carry the mark itself, so its own process is passed over. Splitting at the
        // zero bytes compares whole entries: "RUN=1" does not match "RUN=12".
        if (!isProcess || pid == getpid() || !environment.open(QIODevice::ReadOnly) ||
            !environment.readAll().split('\0').contains(mark))
            continue;
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(name));
        // The command line is read before the kill, while the process still has one; if it cannot
        // be opened, the process number stands in for it.
        ended.append(command.open(QIODevice::ReadOnly)
                         ? QString::fromLocal8Bit(command.readAll().replace('\0', ' ').trimmed())
                         : name);
        kill(pid, SIGKILL);
    }
    return ended;
}
