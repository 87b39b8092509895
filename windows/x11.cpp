#include "windows/x11.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <xcb/xcb.h>

namespace forms {

namespace {

struct Atoms {
    xcb_atom_t skipTaskbar;
    xcb_atom_t skipPager;
    xcb_atom_t state;
    xcb_atom_t motifHints;
};

// Asked for once, all in one round trip: the program has one connection.
const Atoms &atoms(xcb_connection_t *connection)
{
    static const Atoms result = [connection] {
        const char *const names[] = {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
                                     "_NET_WM_STATE", "_MOTIF_WM_HINTS"};
        xcb_intern_atom_cookie_t cookies[4];
        for (int i = 0; i < 4; ++i)
            cookies[i] = xcb_intern_atom(connection, 0, std::uint16_t(qstrlen(names[i])), names[i]);
        xcb_atom_t found[4];
        for (int i = 0; i < 4; ++i) {
            xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
            found[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            free(reply);
        }
        return Atoms{found[0], found[1], found[2], found[3]};
    }();
    return result;
}

// The Motif window manager hints, as window managers still read them.
struct MotifWmHints {
    std::uint32_t flags;
    std::uint32_t functions;
    std::uint32_t decorations;
    std::int32_t inputMode;
    std::uint32_t status;
};
constexpr std::uint32_t mwmHintsFunctions = 1u << 0;
constexpr std::uint32_t mwmHintsDecorations = 1u << 1;
constexpr std::uint32_t mwmDecorBorder = 1u << 1;
constexpr std::uint32_t mwmDecorTitle = 1u << 3;

} // namespace

void setFixedWindowHints(QWidget &window, bool titleBar)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    const auto id = xcb_window_t(window.winId());

    const Atoms &atom = atoms(connection);
    const xcb_atom_t states[] = {atom.skipTaskbar, atom.skipPager};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom.state, XCB_ATOM_ATOM, 32, 2,
                        states);

    // Qt offers every function when no button is asked for; none is meant.
    const MotifWmHints hints{mwmHintsFunctions | mwmHintsDecorations, 0,
                             titleBar ? mwmDecorBorder | mwmDecorTitle : 0u, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom.motifHints, atom.motifHints, 32,
                        5, &hints);
    xcb_flush(connection);
}

} // namespace forms
