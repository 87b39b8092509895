// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// The XSETTINGS property as GNOME and other GTK desktops write it.
namespace desktop {

// The value of Gtk/EnableAnimations in the bytes of an XSETTINGS manager's
// _XSETTINGS_SETTINGS property: GNOME's "Animations" switch as GTK
// desktops hand it to every X client. Nothing when the property does not
// hold the setting as an integer, or is not a well-formed property.
std::optional<bool> xsettingsEnableAnimations(QByteArrayView property);

// The value of Net/ThemeName in such a property, the GTK theme the desktop
// uses; nothing likewise.
std::optional<QByteArray> xsettingsThemeName(QByteArrayView property);

// Whether the property is one that reads to its end: its byte order,
// count and every setting's lengths and type within the bytes it has. Qt
// 6.4's X platform reads a property that is not with the server grabbed,
// and on some (a count past the settings there, a length that reads as
// negative) goes on reading for minutes.
bool xsettingsWellFormed(QByteArrayView property);

// Whether a theme of that name is one of GNOME's high-contrast themes.
bool isHighContrastTheme(QByteArrayView themeName);

} // namespace desktop
