#pragma once

class QWidget;

namespace forms {

// Asks the window manager to give the window no taskbar or pager entry.
// Qt has no flag for it; on X11 it is a window state set before mapping.
// Does nothing on other platforms.
void keepOutOfTaskbar(QWidget &window);

} // namespace forms
