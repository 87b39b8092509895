#pragma once

#include <QByteArray>

class QWidget;

namespace forms {

// Tells the window manager what the forms toolkit's fixed windows are: no
// taskbar or pager entry, and no move, resize, minimise, maximise or close
// function (so no such buttons on a title bar). Qt has no flags for either;
// on X11 both are window properties set before the window is mapped, which
// Qt keeps when it maps it. Does nothing on other platforms.
void setFixedWindowHints(QWidget &window, bool titleBar);

// The _XSETTINGS_SETTINGS property of the XSETTINGS manager of screen 0,
// the desktop's settings for X clients as its bytes; empty when there is no
// manager (no GNOME or other GTK desktop, not X11) or it cannot be read.
QByteArray xsettingsProperty();

} // namespace forms
