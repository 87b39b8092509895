// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "forms/animations.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace forms {

Animations::Animations(QWidget &window) : m_window(window) { window.installEventFilter(this); }

void Animations::add(QTimer &timer) { m_timers.append(&timer); }

void Animations::setStill(bool still)
{
    if (still) {
        for (QTimer *timer : std::as_const(m_timers))
            timer->stop();
        m_resting.clear();
        return;
    }
    const bool seen = !m_watched || m_watched->isExposed();
    for (QTimer *timer : std::as_const(m_timers)) {
        if (timer->isActive() || m_resting.contains(timer))
            continue;
        if (seen)
            timer->start();
        else
            m_resting.append(timer);
    }
}

bool Animations::eventFilter(QObject *watched, QEvent *event)
{
    // The window system tells its window, which the widget has once it is
    // shown; a window made again is watched afresh.
    if (watched == &m_window && event->type() == QEvent::Show &&
        m_window.windowHandle() != m_watched) {
        m_watched = m_window.windowHandle();
        if (m_watched)
            m_watched->installEventFilter(this);
    } else if (watched == m_watched && event->type() == QEvent::Expose) {
        exposureChanged(m_watched->isExposed());
    }
    return QObject::eventFilter(watched, event);
}

void Animations::exposureChanged(bool exposed)
{
    if (!exposed) {
        // Only those running rest: with reduced motion or once the window
        // is unloaded, none of them runs, and none is started again.
        for (QTimer *timer : std::as_const(m_timers)) {
            if (timer->isActive() && !m_resting.contains(timer)) {
                timer->stop();
                m_resting.append(timer);
            }
        }
        return;
    }
    for (QTimer *timer : std::as_const(m_resting))
        timer->start();
    m_resting.clear();
}

} // namespace forms
