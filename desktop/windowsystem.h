// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <memory>
#include <optional>

class QWidget;

namespace desktop {

// What a placement learns from the window system and asks of it. This base
// knows what Qt alone knows, as on a platform whose windows Qt places: no
// frame, and the window where Qt has it. A platform's backend overrides
// what its window system tells or does beyond that.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    virtual int screenCount() const;
    // The available area of the screen under the pointer, and of the
    // primary screen; none where there is no such screen.
    virtual std::optional<QRect> areaUnderPointer() const;
    virtual std::optional<QRect> primaryArea() const;

    // Tells the window manager what the forms toolkit's fixed windows are:
    // no taskbar or pager entry, and no move, resize, minimise, maximise or
    // close function (so no such buttons on a title bar). Asked once the
    // native window exists and before it is mapped.
    // docs/window-managers.md tells what each manager makes of the hints.
    virtual void setFixedWindowHints(QWidget &window, bool titleBar);
    // The frame the manager will put around the window, asked before it is
    // mapped; none when the manager does not say.
    virtual std::optional<QMargins> frameBeforeMap(QWidget &window);
    // The frame the manager has put around the mapped window, once it has.
    virtual std::optional<QMargins> frame(QWidget &window);
    // Drawn or kept transparent by a compositor: a window that must be
    // mapped before its manager tells its frame stays unseen until it has
    // been placed with that frame.
    virtual void setSeen(QWidget &window, bool seen);
    // Where the window's client area is as the window system has it; none
    // where only Qt's own geometry tells.
    virtual std::optional<QPoint> clientOrigin(QWidget &window);
    // Asks the window system itself for the client area at origin; false
    // where that is Qt's to ask.
    virtual bool moveClient(QWidget &window, QPoint origin);
    // Whether a pointer button is down, whichever client has the pointer:
    // while one is, a window manager may be moving a window by it.
    virtual bool pointerButtonHeld();
};

// The window system of the platform the program is built for: defined in
// its backend's folder, which CMake picks.
std::unique_ptr<WindowSystem> platformWindowSystem();

} // namespace desktop
