// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QWidget>
#include <utility>

#include "desktop/keptplacement.h"
#include "desktop/x11.h"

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

std::unique_ptr<Placement> makePlacement(QWidget &window, FrameMemory &memory,
                                         std::function<bool()> live)
{
    return std::make_unique<KeptPlacement>(window, memory, std::move(live),
                                           std::make_unique<WindowSystem>());
}

void watchXsettings(QObject &, std::function<void()>) {}

} // namespace desktop
