// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <cstdio>
#include <cstdlib>

#include "bench/clocks.h"

// Ends the process once the first frame of the watched window is on the
// screen, after printing "firstpaint NS" for the runner (bench/clocks.h).
// The exit waits for the event loop: the paint event comes inside the
// backing-store sync, and the frame is flushed only when that sync returns.
class FirstPaintExit : public QObject {
public:
    explicit FirstPaintExit(QObject *watched) : QObject(watched)
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QMetaObject::invokeMethod(this, &FirstPaintExit::finish, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void finish()
    {
        std::printf("firstpaint %lld\n", bench::runnerClockNs());
        std::fflush(stdout);
        // No teardown: the figure is the start, not the end.
        std::_Exit(0);
    }

    bool m_painted = false;
};
