// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QFile>
#include <QProcess>
#include <QtTest>

// Display servers of a test's own, for the suites that start on one.

// Xvfb on a display number of its choosing, optionally with the one
// MIT-MAGIC-COOKIE-1 of `authority` (an Xauthority file) required.
class Xvfb {
public:
    explicit Xvfb(const QString &authority = {}, int screens = 1)
    {
        QStringList arguments{QStringLiteral("-displayfd"), QStringLiteral("1"),
                              QStringLiteral("-nolisten"), QStringLiteral("tcp")};
        for (int screen = 0; screen < screens; ++screen)
            arguments << QStringLiteral("-screen") << QString::number(screen)
                      << QStringLiteral("640x480x24");
        if (!authority.isEmpty())
            arguments << QStringLiteral("-auth") << authority;
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QStringLiteral("Xvfb"), arguments);
        // Xvfb writes its display number once it takes connections.
        QTRY_VERIFY_WITH_TIMEOUT(
            m_process.canReadLine() || m_process.state() == QProcess::NotRunning, 60000);
        m_display = ":" + m_process.readLine().trimmed();
    }
    ~Xvfb()
    {
        m_process.terminate();
        m_process.waitForFinished(30000);
    }

    // Empty when Xvfb did not start.
    QByteArray display() const { return m_display == ":" ? QByteArray() : m_display; }

private:
    QProcess m_process;
    QByteArray m_display;
};

// Whether the socket at `path` takes connections. Its file is there from
// the moment it is bound, before it listens; Linux lists each socket that
// listens in /proc/net/unix with __SO_ACCEPTCON among its flags.
inline bool listeningAt(const QString &path)
{
    QFile sockets(QStringLiteral("/proc/net/unix"));
    if (!sockets.open(QIODevice::ReadOnly))
        return false;
    constexpr unsigned acceptsConnections = 0x10000;
    const QByteArray wanted = QFile::encodeName(path);
    for (const QByteArray &line : sockets.readAll().split('\n')) {
        // Num RefCount Protocol Flags Type St Inode Path
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 8 && fields[7] == wanted &&
            (fields[3].toUInt(nullptr, 16) & acceptsConnections))
            return true;
    }
    return false;
}

// Weston, headless, at the socket `name` in `runtimeDirectory`: a real
// Wayland compositor for the suites that start on one.
class Weston {
public:
    Weston(const QString &runtimeDirectory, const QByteArray &name)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDirectory);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(QStringLiteral("weston"),
                        {QStringLiteral("--backend=headless-backend.so"),
                         QStringLiteral("--use-pixman"),
                         QStringLiteral("--socket=") + QString::fromLatin1(name),
                         QStringLiteral("--idle-time=0")});
        const QString socket = runtimeDirectory + u'/' + QString::fromLatin1(name);
        // Until QProcess has heard that the program started, its state is
        // Starting, whatever the program has done since.
        if (!m_process.waitForStarted(60000))
            return;
        QTRY_VERIFY_WITH_TIMEOUT(listeningAt(socket) || m_process.state() == QProcess::NotRunning,
                                 60000);
        m_started = listeningAt(socket) && m_process.state() == QProcess::Running;
    }
    ~Weston()
    {
        m_process.terminate();
        m_process.waitForFinished(30000);
    }

    bool started() const { return m_started; }

private:
    QProcess m_process;
    bool m_started = false;
};
