// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QMargins>
#include <functional>
#include <memory>
#include <optional>

class QSize;
class QWidget;

namespace desktop {

// The frame the window manager last put around a window with a title bar,
// kept from one window to the next: the best guess for the next where the
// manager does not tell it beforehand.
class FrameMemory {
public:
    virtual ~FrameMemory() = default;
    virtual std::optional<QMargins> lastTitleFrame() const = 0;
    virtual void setLastTitleFrame(const QMargins &frame) = 0;
};

// Where a window goes on the screen and how it stays there: centred, and
// kept where and as it was shown whatever a window manager or another
// client does to it. Each window system places windows its own way; the
// window only tells its placement when it is first shown, moved or changed
// in state.
class Placement {
public:
    virtual ~Placement() = default;
    // Places the window, not yet visible, and shows it.
    virtual void show() = 0;
    // The window has moved, at its own request or another's.
    virtual void moved() = 0;
    // The window was minimised, maximised or made full screen.
    virtual void stateChanged() = 0;
    // Gives the window another fixed size, as when its contents are zoomed:
    // a window on the screen keeps its centre where it is (where it was
    // placed, or where it was moved to and left), and is kept there from
    // then on; one that is not shown yet is placed as it shows.
    virtual void resize(const QSize &size) = 0;
};

// A window's placement, for a window that outlives it: a KeptPlacement on
// the platform's window system. live tells whether the window may still be
// placed: a window unloaded, or of a program that has ended, is left alone.
std::unique_ptr<Placement> makePlacement(QWidget &window, FrameMemory &memory,
                                         std::function<bool()> live);

} // namespace desktop
