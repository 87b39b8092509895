// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QByteArray>
#include <functional>

class QObject;

// What the XSETTINGS source reads from the display: defined by the X
// window system's backend, or by the fallback where the program is built
// without it.
namespace desktop {

// The _XSETTINGS_SETTINGS property of the XSETTINGS manager of screen 0,
// the desktop's settings for X clients as its bytes; empty when there is no
// manager (no GNOME or other GTK desktop, no X display) or it cannot be
// read.
QByteArray xsettingsProperty();

// The two below hear the managers' property changes through one filter
// of Qt's X events for each context, made by the first of them called
// with it and kept for as long as context lives; nothing without an X
// display.

// Calls changed whenever what xsettingsProperty() gives may have changed:
// the manager rewrote its property, went away, or a new one took over.
// The watch refuses malformed settings as refuseMalformedXsettings does.
void watchXsettings(QObject &context, std::function<void()> changed);

// Ends the program with its one line and status 1 when a manager's
// property turns to one of another type or not well formed: Qt's X
// platform reads each change it hears of with the server grabbed, and
// such a property holds that reading, and every other client of the
// display, for minutes or for ever. The change is heard here before Qt
// hears of it, or the watch tells of it, and kept from Qt.
void refuseMalformedXsettings(QObject &context);

} // namespace desktop
