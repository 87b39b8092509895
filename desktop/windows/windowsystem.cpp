// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/x11.h"

#include <QWidget>
#include <QWindow>
#include <windows.h>

// The same functions for Windows, where the program's windows are native
// Win32 windows. Qt gives each the caption and buttons its flags say, and
// learns of every move at once; what it has no flag for, no taskbar
// button, is done here.
namespace desktop {

namespace {

// A window that is owned by another gets no taskbar button, and keeps its
// ordinary caption (a tool window's is smaller). The owner is never shown,
// and lives as long as the process, so that no window it owns is destroyed
// with it.
QWindow &hiddenOwner()
{
    static QWindow *const owner = [] {
        auto *window = new QWindow;
        window->setFlags(Qt::Window | Qt::FramelessWindowHint);
        window->create();
        return window;
    }();
    return *owner;
}

} // namespace

void setFixedWindowHints(QWidget &window, bool)
{
    // Qt sets the owner from the transient parent each time it shows the
    // window.
    if (QWindow *handle = window.windowHandle())
        handle->setTransientParent(&hiddenOwner());
}

// Qt has the frame from the window's styles as soon as the native window
// exists.
std::optional<QMargins> frameExtentsBeforeMap(QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

std::optional<QMargins> frameExtents(QWidget &window) { return frameExtentsBeforeMap(window); }

void setSeenThroughCompositor(QWidget &, bool) {}

// Qt's own geometry is the system's: every move reaches it as it happens.
std::optional<QPoint> clientOrigin(QWidget &) { return std::nullopt; }

bool moveClient(QWidget &, QPoint) { return false; }

bool pointerButtonHeld()
{
    for (const int button : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON})
        if (GetAsyncKeyState(button) & 0x8000)
            return true;
    return false;
}

QByteArray xsettingsProperty() { return {}; }

void watchXsettings(QObject &, std::function<void()>) {}

} // namespace desktop
