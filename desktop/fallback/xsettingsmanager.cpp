// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/freedesktop/xsettingsmanager.h"

// Built for the free desktops' settings where the program is made without
// the X window system's backend: with no X display to read them from, the
// XSETTINGS say nothing, and the other sources speak alone.
namespace desktop {

QByteArray xsettingsProperty() { return {}; }

void watchXsettings(QObject &, std::function<void()>) {}

void refuseMalformedXsettings(QObject &) {}

} // namespace desktop
