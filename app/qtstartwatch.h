// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace app {

// Qt's own messages while it starts, from the application object's making
// until the first window is up. Where Qt cannot start, the program ends
// with one line of its own and status 1 in place of what Qt would do: for
// a platform plugin that does not load or a display that is gone, Qt
// aborts after a page of advice; without a thread of its own (a limit on
// threads or on the address space), it goes on and waits for ever on the
// session bus, or never reads the display's events. Its warnings are held
// back meanwhile, so that a start that fails says that one line, and
// handed on as the watch ends; debugging output goes on as it comes.
class QtStartWatch {
public:
    QtStartWatch();
    ~QtStartWatch();
    QtStartWatch(const QtStartWatch &) = delete;
    QtStartWatch &operator=(const QtStartWatch &) = delete;

private:
    struct Held {
        QtMsgType type;
        QByteArray file;
        int line;
        QByteArray function;
        QByteArray category;
        QString message;
    };

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);
    [[noreturn]] static void end(const QString &reason);

    QList<Held> m_held;
};

} // namespace app
