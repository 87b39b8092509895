// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

#include "desktop/windowsystem.h"
#include "desktop/x11/connection.h"

// The windows on X11 through a window manager: the hints Qt has no flags
// for (both window properties set before the window is mapped, which Qt
// keeps when it maps it), the frame, where a window really is, and a window
// kept unseen under a compositor. On any display Qt drives without X
// (Wayland, offscreen) the calls find no connection and answer as Qt alone
// would.
namespace desktop {

using namespace x11;

namespace {

// The desktop code's own messages: hints a window system refused.
Q_LOGGING_CATEGORY(lcDesktop, "vantrel.desktop")

// A property of 32-bit values, or none when the window does not have it.
std::vector<std::uint32_t> cardinals(xcb_connection_t *connection, xcb_window_t window,
                                     xcb_atom_t property, xcb_atom_t type)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, type, 0, 4096);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::vector<std::uint32_t> values;
    if (reply && reply->format == 32) {
        const auto *data = static_cast<const std::uint32_t *>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    return values;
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

class X11WindowSystem final : public WindowSystem {
public:
    void setFixedWindowHints(QWidget &window, bool titleBar) override
    {
        xcb_connection_t *connection = x11::connection();
        if (!connection)
            return;
        const auto id = xcb_window_t(window.winId());
        const xcb_atom_t *atom = atoms(connection);

        const xcb_atom_t states[] = {atom[SkipTaskbar], atom[SkipPager]};
        const xcb_void_cookie_t stateSet = xcb_change_property_checked(
            connection, XCB_PROP_MODE_REPLACE, id, atom[State], XCB_ATOM_ATOM, 32, 2, states);

        // Qt offers every function when no button is asked for; none is meant.
        const MotifWmHints hints{mwmHintsFunctions | mwmHintsDecorations, 0,
                                 titleBar ? mwmDecorBorder | mwmDecorTitle : 0u, 0, 0};
        const xcb_void_cookie_t hintsSet =
            xcb_change_property_checked(connection, XCB_PROP_MODE_REPLACE, id, atom[MotifHints],
                                        atom[MotifHints], 32, 5, &hints);

        // KWin reads the Motif functions only of a window without a window
        // type, the mark of a client that knows the newer hints; with it, KWin
        // offers move on any window. Without a type every other manager takes
        // the window as the normal window Qt names it.
        xcb_delete_property(connection, id, atom[WindowType]);

        // The later request is checked first, so that one round trip answers
        // both. A window the manager was not told about shows a taskbar entry
        // and buttons the program has no use for; once is enough to say so.
        xcb_generic_error_t *const errors[] = {xcb_request_check(connection, hintsSet),
                                               xcb_request_check(connection, stateSet)};
        static bool warned = false;
        for (xcb_generic_error_t *error : errors) {
            if (error && !std::exchange(warned, true))
                qCWarning(lcDesktop, "The window manager hints were refused (X error %d).",
                          int(error->error_code));
            free(error);
        }
    }

    std::optional<QMargins> frame(QWidget &window) override
    {
        xcb_connection_t *connection = x11::connection();
        if (!connection)
            return QMargins();
        const std::vector<std::uint32_t> extents =
            cardinals(connection, xcb_window_t(window.winId()), atoms(connection)[FrameExtents],
                      XCB_ATOM_CARDINAL);
        if (extents.size() != 4)
            return std::nullopt;
        return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
    }

    std::optional<QMargins> frameBeforeMap(QWidget &window) override
    {
        xcb_connection_t *connection = x11::connection();
        if (!connection)
            return QMargins();
        const auto id = xcb_window_t(window.winId());
        const xcb_atom_t *atom = atoms(connection);
        const xcb_window_t root = rootWindow(connection);

        // A manager that supports the request lists it on the root window.
        const std::vector<std::uint32_t> supported =
            cardinals(connection, root, atom[Supported], XCB_ATOM_ATOM);
        if (std::find(supported.begin(), supported.end(), atom[RequestFrameExtents]) ==
            supported.end())
            return std::nullopt;

        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = id;
        request.type = atom[RequestFrameExtents];
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char *>(&request));
        xcb_flush(connection);

        // The manager answers by setting the property, usually within a few
        // milliseconds; the bound only matters for one that never does.
        using namespace std::chrono;
        const auto deadline = steady_clock::now() + milliseconds(1000);
        do {
            if (const std::optional<QMargins> extents = frame(window))
                return extents;
            std::this_thread::sleep_for(milliseconds(1));
        } while (steady_clock::now() < deadline);
        return std::nullopt;
    }

    void setSeen(QWidget &window, bool seen) override
    {
        xcb_connection_t *connection = x11::connection();
        if (!connection)
            return;
        const auto id = xcb_window_t(window.winId());
        const xcb_atom_t opacity = atoms(connection)[WindowOpacity];
        // Without the property a window is opaque; 0 is fully transparent.
        if (seen) {
            xcb_delete_property(connection, id, opacity);
        } else {
            const std::uint32_t transparent = 0;
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, opacity, XCB_ATOM_CARDINAL,
                                32, 1, &transparent);
        }
        xcb_flush(connection);
    }

    std::optional<QPoint> clientOrigin(QWidget &window) override
    {
        xcb_connection_t *connection = x11::connection();
        if (!connection)
            return std::nullopt;
        const auto id = xcb_window_t(window.winId());
        xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, id, rootWindow(connection), 0, 0),
            nullptr);
        std::optional<QPoint> origin;
        if (reply)
            origin = QPoint(reply->dst_x, reply->dst_y);
        free(reply);
        return origin;
    }

    bool moveClient(QWidget &window, QPoint origin) override
    {
        xcb_connection_t *connection = x11::connection();
        if (!connection)
            return false;
        const std::uint32_t values[] = {std::uint32_t(origin.x()), std::uint32_t(origin.y())};
        xcb_configure_window(connection, xcb_window_t(window.winId()),
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
        xcb_flush(connection);
        return true;
    }

    bool pointerButtonHeld() override
    {
        xcb_connection_t *connection = x11::connection();
        if (!connection)
            return false;
        xcb_query_pointer_reply_t *reply = xcb_query_pointer_reply(
            connection, xcb_query_pointer(connection, rootWindow(connection)), nullptr);
        constexpr std::uint16_t buttons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 |
                                          XCB_BUTTON_MASK_3 | XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5;
        const bool held = reply && (reply->mask & buttons);
        free(reply);
        return held;
    }
};

} // namespace

std::unique_ptr<WindowSystem> platformWindowSystem() { return std::make_unique<X11WindowSystem>(); }

} // namespace desktop
