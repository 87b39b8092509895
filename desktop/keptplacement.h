// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "desktop/placement.h"
#include "desktop/windowsystem.h"

class QWidget;

namespace desktop {

// The one wait a placement has at a time, for a frame or for a move to be
// seen through: ring is called once, ms after start, in place of a call
// still due.
class Alarm {
public:
    virtual ~Alarm() = default;
    virtual void start(int ms) = 0;
    virtual bool isActive() const = 0;
    std::function<void()> ring;
};

// An alarm on Qt's event loop.
class TimerAlarm final : public Alarm {
public:
    TimerAlarm();
    void start(int ms) override { m_timer.start(ms); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

// A window centred on its screen with the frame its manager puts around
// it, and put back where it was shown when moved, as on X, where a
// client places its own windows and the manager frames and may move them.
// The frame is asked for before the window is mapped; a manager that does
// not answer has it guessed from the last window with a title bar, and the
// window kept unseen until the manager has told it and it is in place.
class KeptPlacement final : public Placement {
public:
    // How often a window moved away is put back before the window
    // manager's refusal is taken as final, and how long a move is waited
    // out.
    static constexpr int maxPutBacks = 50;
    static constexpr int putBackDelayMs = 50;
    // How long a frame the window manager did not announce is waited for.
    static constexpr int maxFrameWaits = 100;
    static constexpr int frameWaitMs = 10;

    KeptPlacement(QWidget &window, FrameMemory &memory, std::function<bool()> live,
                  std::unique_ptr<WindowSystem> system,
                  std::unique_ptr<Alarm> alarm = std::make_unique<TimerAlarm>());

    void show() override;
    void moved() override;
    void stateChanged() override;
    void resize(const QSize &size) override;

private:
    // Centres the window with the frame the window manager puts around it.
    void centreOnScreen(const QMargins &frame);
    QPoint origin() const;
    void keepInPlace();
    void putBack();
    void beSeen();
    void keepShown();

    QWidget &m_window;
    FrameMemory &m_memory;
    std::function<bool()> m_live;
    std::unique_ptr<WindowSystem> m_system;
    std::unique_ptr<Alarm> m_alarm;
    // Where the window's client area was placed when it was shown.
    std::optional<QPoint> m_place;
    // The centre of the client area there, in half pixels, so that a window
    // resized and resized back is where it was to the pixel.
    std::optional<QPoint> m_doubledCentre;
    bool m_frameKnown = false;
    // Kept transparent until placed with a frame the manager did not tell
    // beforehand.
    bool m_unseen = false;
    int m_putBacks = 0;
    int m_frameWaits = 0;
};

} // namespace desktop
