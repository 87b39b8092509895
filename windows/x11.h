#pragma once

class QWidget;

namespace forms {

// Tells the window manager what the forms toolkit's fixed windows are: no
// taskbar or pager entry, and no move, resize, minimise, maximise or close
// function (so no such buttons on a title bar). Qt has no flags for either;
// on X11 both are window properties set before the window is mapped, which
// Qt keeps when it maps it. Does nothing on other platforms.
void setFixedWindowHints(QWidget &window, bool titleBar);

} // namespace forms
