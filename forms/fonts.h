// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QFont>
#include <QString>

namespace forms {

// Registers the embedded Garamond and the stand-ins for the other families
// the windows name. Call once, after the application object exists.
void registerFonts();

// Loads the system's font configuration, which Qt otherwise loads at the
// first font it needs; the largest single step of the start, it needs no
// application object, so it can be done while the start waits on other work.
void loadFontConfiguration();

// A font by the name a window asks for, at a size in points as the windows
// were designed at 96 dots per inch, so text fits its label at any DPI;
// times the scale of a window the desktop's text size zooms.
QFont font(const QString &family, double points, bool bold, bool italic = false,
           double scale = 1.0);

} // namespace forms
