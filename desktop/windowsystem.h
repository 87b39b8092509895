// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QByteArray>
#include <QMargins>
#include <QPoint>
#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace desktop {

// Tells the window manager what the forms toolkit's fixed windows are: no
// taskbar or pager entry, and no move, resize, minimise, maximise or close
// function (so no such buttons on a title bar). Qt has no flags for either;
// on X11 both are window properties set before the window is mapped, which
// Qt keeps when it maps it. Does nothing on other platforms.
// docs/window-managers.md tells what each manager makes of them.
void setFixedWindowHints(QWidget &window, bool titleBar);

// The frame the window manager will put around the window, asked of it
// before the window is mapped, so that the window can be placed with its
// frame from the first frame on. None when the manager does not answer
// (KWin does not); no frame off X11, where no client places its windows.
std::optional<QMargins> frameExtentsBeforeMap(QWidget &window);
// The frame the window manager has put around the window, once it has.
std::optional<QMargins> frameExtents(QWidget &window);

// Makes the window fully transparent, or opaque again, where a compositing
// manager draws it (_NET_WM_WINDOW_OPACITY): a window that must be mapped
// before its manager tells its frame stays unseen until it has been placed
// with that frame, and after, in the same order on the one connection.
// Nothing happens without a compositor, or off X11.
void setSeenThroughCompositor(QWidget &window, bool seen);

// Where the window's client area is on the screen, as the X server has it
// (Qt learns of a move only when the window manager reports it, and takes
// its own requests as done). None off X11.
std::optional<QPoint> clientOrigin(QWidget &window);
// Asks for the window's client area at origin, as any client may; false
// off X11.
bool moveClient(QWidget &window, QPoint origin);

// Whether a pointer button is held down, whichever client has the pointer:
// while one is, a window manager may be moving a window by it.
bool pointerButtonHeld();

// The _XSETTINGS_SETTINGS property of the XSETTINGS manager of screen 0,
// the desktop's settings for X clients as its bytes; empty when there is no
// manager (no GNOME or other GTK desktop, not X11) or it cannot be read.
QByteArray xsettingsProperty();

// Calls changed whenever what xsettingsProperty() gives may have changed:
// the manager rewrote its property, went away, or a new one took over. For
// as long as context lives; nothing off X11.
void watchXsettings(QObject &context, std::function<void()> changed);

} // namespace desktop
