// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/x11/connection.h"

#include <QGuiApplication>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace desktop::x11 {

// Asked for once, all in one round trip: the program has one connection.
const xcb_atom_t *atoms(xcb_connection_t *connection)
{
    // The first call fills the array and later ones return it whatever connection they pass, so
    // the first must come with a working connection.
    static const std::array<xcb_atom_t, AtomCount> result = [connection] {
        // In the order of enum Atom, whose values index the result: a name added or moved here
        // needs the same change there.
        const char *const names[AtomCount] = {"_NET_WM_STATE_SKIP_TASKBAR",
                                              "_NET_WM_STATE_SKIP_PAGER",
                                              "_NET_WM_STATE",
                                              "_MOTIF_WM_HINTS",
                                              "_NET_WM_WINDOW_TYPE",
                                              "_NET_SUPPORTED",
                                              "_NET_REQUEST_FRAME_EXTENTS",
                                              "_NET_FRAME_EXTENTS",
                                              "_NET_WM_WINDOW_OPACITY",
                                              "_XSETTINGS_S0",
                                              "_XSETTINGS_SETTINGS",
                                              "MANAGER"};
        xcb_intern_atom_cookie_t cookies[AtomCount];
        // Every request is sent before the first reply is awaited; waiting inside this loop would
        // cost a round trip for each atom. The 0 has the server create a name it does not know
        // yet.
        for (int i = 0; i < AtomCount; ++i)
            cookies[i] = xcb_intern_atom(connection, 0, std::uint16_t(qstrlen(names[i])), names[i]);
        std::array<xcb_atom_t, AtomCount> found{};
        for (int i = 0; i < AtomCount; ++i) {
            xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
            // A failed request leaves XCB_ATOM_NONE in its place, so the other atoms keep their
            // indices.
            found[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            // xcb hands the reply over to the caller; freeing a null one does nothing.
            free(reply);
        }
        return found;
    }();
    return result.data();
}

xcb_connection_t *connection()
{
    // qGuiApp is null before the application is constructed, and the interface is null on a
    // platform other than X11.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t *connection)
{
    // The root of the first screen the server lists. The connection is used unchecked, so a null
    // from connection() must be caught before this call.
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

} // namespace desktop::x11
