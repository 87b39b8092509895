/*
 * Runs a headless Weston process for as long as the object lives: the constructor blocks until the
 * compositor's socket appears or the process ends, started() tells which, and the destructor stops
 * it.
 */
#pragma once

#include <QFile>
#include <QProcess>
#include <QtTest>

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
        // Watching the process as well as the socket ends the wait early when Weston cannot start,
        // instead of using up the full minute.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket) || m_process.state() == QProcess::NotRunning,
                                 60000);
        // Both are required, since a socket file can exist without a live process behind it.
        m_started = QFile::exists(socket) && m_process.state() == QProcess::Running;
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
