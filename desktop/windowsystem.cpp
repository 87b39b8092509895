// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/windowsystem.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace desktop {

// Answers from Qt's screen list, and gives the calls about single windows neutral results that a
// backend may override: hints are dropped, frames are empty and no move is made.
int WindowSystem::screenCount() const { return int(QGuiApplication::screens().size()); }

std::optional<QRect> WindowSystem::areaUnderPointer() const
{
    // Null where the pointer's position lies on no screen, as in a gap between screens of unequal
    // height.
    if (const QScreen *screen = QGuiApplication::screenAt(QCursor::pos()))
        return screen->availableGeometry();
    return std::nullopt;
}

std::optional<QRect> WindowSystem::primaryArea() const
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return std::nullopt;
}

void WindowSystem::setFixedWindowHints(QWidget &, bool) {}

// Zero margins rather than nullopt: the frame counts as known and empty, not as still untold.
std::optional<QMargins> WindowSystem::frameBeforeMap(QWidget &) { return QMargins(); }

std::optional<QMargins> WindowSystem::frame(QWidget &) { return QMargins(); }

void WindowSystem::setSeen(QWidget &, bool) {}

std::optional<QPoint> WindowSystem::clientOrigin(QWidget &) { return std::nullopt; }

// False goes with clientOrigin()'s nullopt: both leave the position to Qt.
bool WindowSystem::moveClient(QWidget &, QPoint) { return false; }

bool WindowSystem::pointerButtonHeld() { return false; }

} // namespace desktop
