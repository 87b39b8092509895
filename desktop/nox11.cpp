#include "desktop/x11.h"

#include <QWidget>

// Built in place of the X code where the program is made without it: the
// windows get what Qt alone gives them, placed by Qt and with no taskbar
// hints, as on any platform that is not X11.
namespace desktop {

void setFixedWindowHints(QWidget &, bool) {}

std::optional<QMargins> frameExtentsBeforeMap(QWidget &) { return QMargins(); }

std::optional<QMargins> frameExtents(QWidget &) { return QMargins(); }

void setSeenThroughCompositor(QWidget &, bool) {}

std::optional<QPoint> clientOrigin(QWidget &) { return std::nullopt; }

bool moveClient(QWidget &, QPoint) { return false; }

bool pointerButtonHeld() { return false; }

QByteArray xsettingsProperty() { return {}; }

void watchXsettings(QObject &, std::function<void()>) {}

} // namespace desktop
