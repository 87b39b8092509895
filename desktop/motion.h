// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace desktop {

// Whether the windows move on their own: as designed, or held still for a
// user who asked for reduced motion (the flashing labels and the moving
// background are the kind of fast, large flashing that troubles people with
// photosensitive epilepsy or migraine).
enum class Motion { Animated, Reduced };

// The value of Gtk/EnableAnimations in the bytes of an XSETTINGS manager's
// _XSETTINGS_SETTINGS property: GNOME's "Animations" switch as GTK
// desktops hand it to every X client. Nothing when the property does not
// hold the setting as an integer, or is not a well-formed property.
std::optional<bool> xsettingsEnableAnimations(QByteArrayView property);

// The value of Net/ThemeName in such a property, the GTK theme the desktop
// uses; nothing likewise.
std::optional<QByteArray> xsettingsThemeName(QByteArrayView property);

// Whether a theme of that name is one of GNOME's high-contrast themes.
bool isHighContrastTheme(QByteArrayView themeName);

// KDE's AnimationDurationFactor as the kdeglobals files among the generic
// configuration places give it now, merged as KDE's own configuration
// library merges them: the user's file overrules the system's, except where
// a system file locks the entry or the [KDE] group with [$i]. Only the first
// MiB of each kdeglobals is read: real ones are a few KiB, and a huge one
// must not cost its size in memory at every read. Nothing when no file sets
// it or its value is not a number, without a word.
std::optional<double> kdeAnimationDurationFactor();

} // namespace desktop
