// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "app/qtstartwatch.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace app {

namespace {

// A message handler is a plain function; it finds the one watch through
// this while the watch is installed, and the handler it hands on to after.
std::mutex watchMutex;
QtStartWatch *watching = nullptr;
QtMessageHandler handedOnTo = nullptr;

// A context's names as they came, where a missing one is not an empty one.
const char *orNull(const QByteArray &name) { return name.isNull() ? nullptr : name.constData(); }

QString firstLine(const QString &message) { return message.section(QLatin1Char('\n'), 0, 0); }

} // namespace

QtStartWatch::QtStartWatch()
{
    const std::lock_guard<std::mutex> lock(watchMutex);
    watching = this;
    handedOnTo = qInstallMessageHandler(handle);
}

QtStartWatch::~QtStartWatch()
{
    const std::lock_guard<std::mutex> lock(watchMutex);
    qInstallMessageHandler(handedOnTo);
    watching = nullptr;
    for (const Held &held : std::as_const(m_held)) {
        const QMessageLogContext context(orNull(held.file), held.line, orNull(held.function),
                                         orNull(held.category));
        handedOnTo(held.type, context, held.message);
    }
}

void QtStartWatch::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    std::unique_lock<std::mutex> lock(watchMutex);
    // Debugging output, and what comes in as the watch ends, goes on at
    // once. Information is held: Qt gives up on a platform plugin that
    // would not start (its display gone) with a line of information.
    if (!watching || type == QtDebugMsg) {
        const QtMessageHandler next = handedOnTo;
        lock.unlock();
        next(type, context, message);
        return;
    }
    // Qt's every way of saying that a thread of its own did not start (a
    // critical message, through qErrnoWarning).
    if (message.startsWith(QLatin1String("QThread::start: ")))
        end(firstLine(message));
    if (type == QtFatalMsg) {
        // What the platform plugin said before it gave up names the cause
        // (the display that did not answer, the plugin that did not load);
        // Qt's last word only says that there is no platform.
        for (const Held &held : std::as_const(watching->m_held))
            if (held.category.startsWith("qt.qpa."))
                end(firstLine(held.message));
        end(firstLine(message));
    }
    watching->m_held.append(
        {type, context.file, context.line, context.function, context.category, message});
}

void QtStartWatch::end(const QString &reason)
{
    // A display's or a plugin's name in Qt's words is the user's own.
    QString printable = reason;
    for (QChar &c : printable)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    std::fprintf(stderr, "vantrel: Qt could not start: %s\n", qPrintable(printable));
    std::fflush(nullptr);
    std::_Exit(1);
}

} // namespace app
