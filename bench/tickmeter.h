// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

// What an animated window costs while it is up, measured inside the process
// that shows it: its own CPU time (every thread), the X server's (negative
// where it cannot be seen from here), and the pixels it repaints. The program's side and the design
// floor's use this same meter, so their figures are alike in every way but the window.
//
// A repaint is the union of the paint events' regions of one window within
// one pass of the event loop (one backing-store sync), in the window's
// coordinates: what is drawn and then flushed to the server once, however
// many widgets are stacked over each pixel.
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/clocks.h"

namespace bench {

inline double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline long xserverPid() { return std::atol(qgetenv("VANTREL_BENCH_XSERVER_PID").constData()); }

// Waits warmUpMs past start() (the first frames and ticks), then measures
// for seconds and prints one line for the runner:
//   tick cpu=S xserver=S wall=S pixels=N frames=N
// and quits the application.
class TickMeter : public QObject {
public:
    TickMeter(int warmUpMs, int seconds) : m_warmUpMs(warmUpMs), m_seconds(seconds)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    void start()
    {
        QTimer::singleShot(m_warmUpMs, Qt::PreciseTimer, this, [this] { begin(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_measuring && event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            QWidget *window = widget->window();
            const QRegion region = static_cast<QPaintEvent *>(event)->region().translated(
                widget->mapTo(window, QPoint(0, 0)));
            if (m_frames.isEmpty())
                QMetaObject::invokeMethod(this, &TickMeter::closeFrames, Qt::QueuedConnection);
            m_frames[window] += region;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void begin()
    {
        m_measuring = true;
        m_wall0 = wallSeconds();
        m_cpu0 = processCpuSeconds();
        m_x0 = cpuSecondsOf(xserverPid());
        QTimer::singleShot(m_seconds * 1000, Qt::PreciseTimer, this, [this] { finish(); });
    }

    void closeFrames()
    {
        for (const QRegion &frame : std::as_const(m_frames)) {
            for (const QRect &rect : frame)
                m_pixels += double(rect.width()) * rect.height();
            ++m_frameCount;
        }
        m_frames.clear();
    }

    void finish()
    {
        m_measuring = false;
        const double wall = wallSeconds() - m_wall0, cpu = processCpuSeconds() - m_cpu0;
        const double x1 = cpuSecondsOf(xserverPid());
        closeFrames();
        std::printf("tick cpu=%.6f xserver=%.6f wall=%.6f pixels=%.0f frames=%d\n", cpu,
                    m_x0 >= 0 && x1 >= 0 ? x1 - m_x0 : -1.0, wall, m_pixels, m_frameCount);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    int m_warmUpMs;
    int m_seconds;
    bool m_measuring = false;
    double m_wall0 = 0, m_cpu0 = 0, m_x0 = 0;
    double m_pixels = 0;
    int m_frameCount = 0;
    QHash<QWidget *, QRegion> m_frames;
};

} // namespace bench
