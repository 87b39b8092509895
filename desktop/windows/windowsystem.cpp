// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QWidget>
#include <QWindow>
#include <windows.h>

#include "desktop/windowsystem.h"

// The windows on Windows, where they are native Win32 windows. Qt gives
// each the caption and buttons its flags say, and learns of every move at
// once, so its own geometry is the system's; what it has no flag for, no
// taskbar button, is done here.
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

class Win32WindowSystem final : public WindowSystem {
public:
    void setFixedWindowHints(QWidget &window, bool) override
    {
        // Qt sets the owner from the transient parent each time it shows
        // the window.
        if (QWindow *handle = window.windowHandle())
            handle->setTransientParent(&hiddenOwner());
    }

    // Qt has the frame from the window's styles as soon as the native
    // window exists.
    std::optional<QMargins> frameBeforeMap(QWidget &window) override
    {
        const QWindow *handle = window.windowHandle();
        return handle ? handle->frameMargins() : QMargins();
    }

    std::optional<QMargins> frame(QWidget &window) override { return frameBeforeMap(window); }

    bool pointerButtonHeld() override
    {
        for (const int button : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON})
            if (GetAsyncKeyState(button) & 0x8000)
                return true;
        return false;
    }
};

} // namespace

std::unique_ptr<WindowSystem> platformWindowSystem()
{
    return std::make_unique<Win32WindowSystem>();
}

} // namespace desktop
