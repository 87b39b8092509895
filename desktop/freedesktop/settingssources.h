// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QDBusConnection>
#include <chrono>
#include <memory>

#include "desktop/settingssources.h"

// The settings sources of the free desktops, on X and Wayland alike.
namespace desktop {

// GNOME's and other GTK desktops' settings as their XSETTINGS manager hands
// them to X clients: Gtk/EnableAnimations, and Net/ThemeName for a
// high-contrast theme. Says nothing without an X display. Read at once; followed from
// followAfter on, and read again then.
std::unique_ptr<SettingsSource> xsettingsSource(std::chrono::milliseconds followAfter);

// KDE's animation speed in the kdeglobals files, merged as
// kdeAnimationDurationFactor merges them: instant (a factor of 0) turns
// animations off; any other speed, or none that can be read, says nothing.
// Read again when KConfig announces a change on the session bus or, where
// no bus or no KDE announces it, when a file changes. Read and followed as
// the XSETTINGS are.
std::unique_ptr<SettingsSource> kdeglobalsSource(std::chrono::milliseconds followAfter);

// GNOME's settings as the desktop portal hands them to Wayland clients on
// bus: org.gnome.desktop.interface enable-animations and text-scaling-factor,
// and org.gnome.desktop.a11y.interface high-contrast, each asked for alone
// (Read), so that what else the portal holds costs nothing. Its first answer is
// waited for no longer than startWait, so that a missing or silent portal
// cannot hold up the first frame; one that comes later still counts.
std::unique_ptr<SettingsSource> portalSource(const QDBusConnection &bus,
                                             std::chrono::milliseconds startWait);

// The session bus where one is to be had; not connected otherwise, rather
// than have the bus library start one for the X display.
QDBusConnection sessionBusIfAny();

} // namespace desktop
