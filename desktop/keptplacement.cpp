// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/keptplacement.h"

#include <QWidget>
#include <cmath>
#include <utility>

namespace desktop {

TimerAlarm::TimerAlarm()
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (ring)
            ring();
    });
}

KeptPlacement::KeptPlacement(QWidget &window, FrameMemory &memory, std::function<bool()> live,
                             std::unique_ptr<WindowSystem> system, std::unique_ptr<Alarm> alarm)
    : m_window(window), m_memory(memory), m_live(std::move(live)), m_system(std::move(system)),
      m_alarm(std::move(alarm))
{
    m_alarm->ring = [this] { keepInPlace(); };
}

void KeptPlacement::show()
{
    // Placed before its native window exists, which Qt then creates there:
    // moved again between its creation and its mapping, a frameless window
    // was at times still told to assistive technology at the place it was
    // created at.
    centreOnScreen(QMargins());
    m_window.winId(); // the native window must exist for its window manager hints
    const bool titleBar = !(m_window.windowFlags() & Qt::FramelessWindowHint);
    m_system->setFixedWindowHints(m_window, titleBar);
    // A window without a title bar asks for no frame and gets none.
    const std::optional<QMargins> frame =
        titleBar ? m_system->frameBeforeMap(m_window) : std::optional(QMargins());
    m_frameKnown = frame.has_value();
    if (titleBar && frame)
        m_memory.setLastTitleFrame(*frame);
    // Where the manager would not say, the frame it gave the last window
    // with a title bar is the best guess, checked once mapped.
    const QMargins expected = frame ? *frame : m_memory.lastTitleFrame().value_or(QMargins());
    if (!expected.isNull())
        centreOnScreen(expected);
    // Mapped where the guess puts it, which may be off by the frame: unseen
    // until the manager has told the frame and it is in place.
    m_unseen = !m_frameKnown;
    if (m_unseen)
        m_system->setSeen(m_window, false);
    m_window.show();
    if (!m_frameKnown)
        m_alarm->start(frameWaitMs);
}

void KeptPlacement::centreOnScreen(const QMargins &frame)
{
    // The pointer's place costs a round trip to the X server, and only
    // tells something where there is more than one screen to choose from.
    std::optional<QRect> area =
        m_system->screenCount() > 1 ? m_system->areaUnderPointer() : std::nullopt;
    if (!area)
        area = m_system->primaryArea();
    if (!area)
        return;
    const QSize outer = m_window.size().grownBy(frame);
    const QPoint frameOrigin = area->topLeft() + QPoint((area->width() - outer.width()) / 2,
                                                        (area->height() - outer.height()) / 2);
    // Placed by its client area, which the window manager keeps where it is
    // asked for (static gravity) and frames around it.
    m_place = frameOrigin + QPoint(frame.left(), frame.top());
    m_doubledCentre = 2 * *m_place + QPoint(m_window.width(), m_window.height());
    if (!m_window.isVisible())
        m_window.setGeometry(QRect(*m_place, m_window.size()));
    else if (origin() != *m_place)
        putBack();
}

QPoint KeptPlacement::origin() const
{
    return m_system->clientOrigin(m_window).value_or(m_window.geometry().topLeft());
}

void KeptPlacement::moved()
{
    if (m_place && m_window.isVisible() && !m_alarm->isActive())
        m_alarm->start(putBackDelayMs);
}

void KeptPlacement::keepInPlace()
{
    if (!m_live() || !m_window.isVisible() || !m_place)
        return;
    if (!m_frameKnown) {
        // A manager that would not tell the frame beforehand tells it once
        // it has framed the window, which is then centred again at once.
        if (const std::optional<QMargins> frame = m_system->frame(m_window)) {
            m_frameKnown = true;
            m_memory.setLastTitleFrame(*frame);
            // Seen once the X server has it in place: at once where the
            // guess was right, else when the put-back is seen through.
            centreOnScreen(*frame);
            if (origin() == *m_place)
                beSeen();
            return;
        }
        if (++m_frameWaits < maxFrameWaits) {
            m_alarm->start(frameWaitMs);
            return;
        }
        // Given up: better off centre than never seen, so kept where it
        // was placed and seen as a window whose frame is known, while the
        // frame is still asked for at every check.
    }
    if (origin() == *m_place) {
        m_putBacks = 0;
        beSeen();
        return;
    }
    // While the manager moves the window by the pointer it would ignore a
    // put-back, or fight it; the window goes back when the button is let go.
    if (m_system->pointerButtonHeld()) {
        m_alarm->start(putBackDelayMs);
        return;
    }
    putBack();
}

void KeptPlacement::putBack()
{
    // A manager that keeps refusing to put it back has the last word.
    if (++m_putBacks > maxPutBacks) {
        beSeen();
        return;
    }
    // Asked of the window system straight: Qt takes its own earlier request
    // as done, and a manager may have dropped it while busy with another
    // move.
    if (!m_system->moveClient(m_window, *m_place))
        m_window.setGeometry(QRect(*m_place, m_window.size()));
    // And seen through: the manager's answer is checked again.
    m_alarm->start(putBackDelayMs);
}

void KeptPlacement::beSeen()
{
    if (std::exchange(m_unseen, false))
        m_system->setSeen(m_window, true);
}

void KeptPlacement::stateChanged()
{
    if (m_window.windowState() != Qt::WindowNoState)
        QTimer::singleShot(0, &m_window, [this] { keepShown(); });
}

void KeptPlacement::keepShown()
{
    // Minimised, with no taskbar entry to bring it back, the window would be
    // lost while the program runs on; maximised or full screen it would
    // lose its design. Shown again as it was, it also takes the keys again.
    if (!m_live() || !m_window.isVisible() || m_window.windowState() == Qt::WindowNoState)
        return;
    const bool wasMinimised = m_window.windowState() & Qt::WindowMinimized;
    m_window.setWindowState(Qt::WindowNoState);
    if (wasMinimised) {
        m_window.raise();
        m_window.activateWindow();
    }
}

void KeptPlacement::resize(const QSize &size)
{
    const QSize before = m_window.size();
    if (size == before)
        return;
    QRect geometry(m_window.geometry().topLeft(), size);
    if (m_window.isVisible()) {
        // Where the window is now: where it was placed, or where it was
        // moved to and the window manager has kept it.
        const QPoint at = m_place ? origin() : geometry.topLeft();
        if (!m_place || at != *m_place || !m_doubledCentre)
            m_doubledCentre = 2 * at + QPoint(before.width(), before.height());
        const auto half = [](int doubled) { return int(std::floor(doubled / 2.0)); };
        geometry.moveTopLeft(QPoint(half(m_doubledCentre->x() - size.width()),
                                    half(m_doubledCentre->y() - size.height())));
        if (m_place) {
            m_place = geometry.topLeft();
            m_putBacks = 0;
        }
    }
    // Moved and resized in one request: the size limits let the new size
    // in first, then hold it.
    m_window.setMinimumSize(size.boundedTo(before));
    m_window.setMaximumSize(size.expandedTo(before));
    m_window.setGeometry(geometry);
    m_window.setFixedSize(size);
    // And seen through, as a put-back is.
    if (m_place && m_window.isVisible() && m_frameKnown)
        m_alarm->start(putBackDelayMs);
}

std::unique_ptr<Placement> makePlacement(QWidget &window, FrameMemory &memory,
                                         std::function<bool()> live)
{
    return std::make_unique<KeptPlacement>(window, memory, std::move(live), platformWindowSystem());
}

} // namespace desktop
