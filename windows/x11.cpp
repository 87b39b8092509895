#include "windows/x11.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <limits>
#include <utility>
#include <xcb/xcb.h>

#include "windows/toolkit.h"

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

QByteArray xsettingsProperty()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return {};
    xcb_connection_t *connection = x11->connection();

    const auto intern = [connection](const char *name) {
        return xcb_intern_atom(connection, 1, std::uint16_t(qstrlen(name)), name);
    };
    const xcb_intern_atom_cookie_t selectionCookie = intern("_XSETTINGS_S0");
    const xcb_intern_atom_cookie_t settingsCookie = intern("_XSETTINGS_SETTINGS");
    const auto atom = [connection](xcb_intern_atom_cookie_t cookie) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return result;
    };
    const xcb_atom_t selection = atom(selectionCookie);
    const xcb_atom_t settings = atom(settingsCookie);
    // Atoms that nobody has made yet mean that no manager ever ran.
    if (selection == XCB_ATOM_NONE || settings == XCB_ATOM_NONE)
        return {};

    xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const xcb_window_t manager = owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
    free(owner);
    if (manager == XCB_WINDOW_NONE)
        return {};

    // A manager that has gone away since gives an error, taken here so that
    // it does not reach Qt's event queue and its log.
    xcb_generic_error_t *error = nullptr;
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, manager, settings, settings, 0,
                                                std::numeric_limits<std::uint32_t>::max() / 4),
                               &error);
    free(error);
    QByteArray bytes;
    if (reply && reply->format == 8 && reply->type == settings)
        bytes = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    free(reply);
    return bytes;
}

void setFixedWindowHints(QWidget &window, bool titleBar)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    const auto id = xcb_window_t(window.winId());

    const Atoms &atom = atoms(connection);
    const xcb_atom_t states[] = {atom.skipTaskbar, atom.skipPager};
    const xcb_void_cookie_t stateSet = xcb_change_property_checked(
        connection, XCB_PROP_MODE_REPLACE, id, atom.state, XCB_ATOM_ATOM, 32, 2, states);

    // Qt offers every function when no button is asked for; none is meant.
    const MotifWmHints hints{mwmHintsFunctions | mwmHintsDecorations, 0,
                             titleBar ? mwmDecorBorder | mwmDecorTitle : 0u, 0, 0};
    const xcb_void_cookie_t hintsSet = xcb_change_property_checked(
        connection, XCB_PROP_MODE_REPLACE, id, atom.motifHints, atom.motifHints, 32, 5, &hints);

    // The later request is checked first, so that one round trip answers
    // both. A window the manager was not told about shows a taskbar entry
    // and buttons the program has no use for; once is enough to say so.
    xcb_generic_error_t *const errors[] = {xcb_request_check(connection, hintsSet),
                                           xcb_request_check(connection, stateSet)};
    static bool warned = false;
    for (xcb_generic_error_t *error : errors) {
        if (error && !std::exchange(warned, true))
            qCWarning(lcVantrel, "The window manager hints were refused (X error %d).",
                      int(error->error_code));
        free(error);
    }
}

} // namespace forms
