// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <xcb/xcb.h>

// The program's one connection to the X server, Qt's own, which the X11
// window system and the XSETTINGS manager's property share.
namespace desktop::x11 {

enum Atom {
    SkipTaskbar,
    SkipPager,
    State,
    MotifHints,
    WindowType,
    Supported,
    RequestFrameExtents,
    FrameExtents,
    WindowOpacity,
    XsettingsSelection,
    XsettingsSettings,
    Manager,
    AtomCount
};

// The atoms above, asked for once, all in one round trip.
const xcb_atom_t *atoms(xcb_connection_t *connection);

// Qt's connection; none where Qt runs on another platform (Wayland,
// offscreen), where every call of the X11 backend answers as Qt alone would.
xcb_connection_t *connection();

xcb_window_t rootWindow(xcb_connection_t *connection);

} // namespace desktop::x11
