// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/x11.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMargins>
#include <QPoint>
#include <QWidget>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <limits>
#include <thread>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace desktop {

namespace {

// The desktop code's own messages: hints or settings a window system refused.
Q_LOGGING_CATEGORY(lcDesktop, "vantrel.desktop")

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

// Asked for once, all in one round trip: the program has one connection.
const xcb_atom_t *atoms(xcb_connection_t *connection)
{
    static const std::array<xcb_atom_t, AtomCount> result = [connection] {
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
        for (int i = 0; i < AtomCount; ++i)
            cookies[i] = xcb_intern_atom(connection, 0, std::uint16_t(qstrlen(names[i])), names[i]);
        std::array<xcb_atom_t, AtomCount> found{};
        for (int i = 0; i < AtomCount; ++i) {
            xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
            found[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            free(reply);
        }
        return found;
    }();
    return result.data();
}

xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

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

} // namespace

namespace {

xcb_window_t xsettingsManager(xcb_connection_t *connection)
{
    const xcb_atom_t selection = atoms(connection)[XsettingsSelection];
    if (selection == XCB_ATOM_NONE)
        return XCB_WINDOW_NONE;
    xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const xcb_window_t manager = owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
    free(owner);
    return manager;
}

// Adds to the events this client hears of a window, keeping those Qt asked
// for on the same connection. False when the window is gone; its error is
// taken here, so that it does not reach Qt's log.
bool selectEvents(xcb_connection_t *connection, xcb_window_t window, std::uint32_t events)
{
    xcb_generic_error_t *error = nullptr;
    xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), &error);
    free(error);
    if (!attributes)
        return false;
    const std::uint32_t mask = attributes->your_event_mask | events;
    free(attributes);
    free(xcb_request_check(connection, xcb_change_window_attributes_checked(
                                           connection, window, XCB_CW_EVENT_MASK, &mask)));
    return true;
}

// Hears of the XSETTINGS manager's changes among the events Qt reads from
// the connection, and lets Qt have every one of them too.
class XsettingsWatch : public QObject, public QAbstractNativeEventFilter {
public:
    XsettingsWatch(QObject &context, xcb_connection_t *connection, std::function<void()> changed)
        : QObject(&context), m_connection(connection), m_root(rootWindow(connection)),
          m_changed(std::move(changed))
    {
        // A new manager announces itself to the root window's clients.
        selectEvents(m_connection, m_root, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        watchManager();
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~XsettingsWatch() override
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != QByteArrayView("xcb_generic_event_t"))
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const xcb_atom_t *atom = atoms(m_connection);
        switch (event->response_type & 0x7F) {
        case XCB_PROPERTY_NOTIFY: {
            const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            if (m_manager != XCB_WINDOW_NONE && notify->window == m_manager &&
                notify->atom == atom[XsettingsSettings])
                m_changed();
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto *destroyed = reinterpret_cast<const xcb_destroy_notify_event_t *>(event);
            if (m_manager != XCB_WINDOW_NONE && destroyed->window == m_manager) {
                m_manager = XCB_WINDOW_NONE;
                m_changed();
            }
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
            if (message->window == m_root && message->type == atom[Manager] &&
                message->data.data32[1] == atom[XsettingsSelection]) {
                watchManager();
                m_changed();
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    void watchManager()
    {
        m_manager = xsettingsManager(m_connection);
        if (m_manager != XCB_WINDOW_NONE &&
            !selectEvents(m_connection, m_manager,
                          XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY))
            m_manager = XCB_WINDOW_NONE;
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    xcb_window_t m_manager = XCB_WINDOW_NONE;
    std::function<void()> m_changed;
};

} // namespace

void watchXsettings(QObject &context, std::function<void()> changed)
{
    if (xcb_connection_t *connection = x11Connection())
        new XsettingsWatch(context, connection, std::move(changed));
}

QByteArray xsettingsProperty()
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return {};
    const xcb_atom_t settings = atoms(connection)[XsettingsSettings];
    if (settings == XCB_ATOM_NONE)
        return {};
    const xcb_window_t manager = xsettingsManager(connection);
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
    xcb_connection_t *connection = x11Connection();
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
    const xcb_void_cookie_t hintsSet = xcb_change_property_checked(
        connection, XCB_PROP_MODE_REPLACE, id, atom[MotifHints], atom[MotifHints], 32, 5, &hints);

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

std::optional<QMargins> frameExtents(QWidget &window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return QMargins();
    const std::vector<std::uint32_t> extents =
        cardinals(connection, xcb_window_t(window.winId()), atoms(connection)[FrameExtents],
                  XCB_ATOM_CARDINAL);
    if (extents.size() != 4)
        return std::nullopt;
    return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

std::optional<QMargins> frameExtentsBeforeMap(QWidget &window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return QMargins();
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t *atom = atoms(connection);
    const xcb_window_t root = rootWindow(connection);

    // A manager that supports the request lists it on the root window.
    const std::vector<std::uint32_t> supported =
        cardinals(connection, root, atom[Supported], XCB_ATOM_ATOM);
    if (std::find(supported.begin(), supported.end(), atom[RequestFrameExtents]) == supported.end())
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
        if (const std::optional<QMargins> extents = frameExtents(window))
            return extents;
        std::this_thread::sleep_for(milliseconds(1));
    } while (steady_clock::now() < deadline);
    return std::nullopt;
}

void setSeenThroughCompositor(QWidget &window, bool seen)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t opacity = atoms(connection)[WindowOpacity];
    // Without the property a window is opaque; 0 is fully transparent.
    if (seen) {
        xcb_delete_property(connection, id, opacity);
    } else {
        const std::uint32_t transparent = 0;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, opacity, XCB_ATOM_CARDINAL, 32,
                            1, &transparent);
    }
    xcb_flush(connection);
}

std::optional<QPoint> clientOrigin(QWidget &window)
{
    xcb_connection_t *connection = x11Connection();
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

bool moveClient(QWidget &window, QPoint origin)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return false;
    const std::uint32_t values[] = {std::uint32_t(origin.x()), std::uint32_t(origin.y())};
    xcb_configure_window(connection, xcb_window_t(window.winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(connection);
    return true;
}

bool pointerButtonHeld()
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return false;
    xcb_query_pointer_reply_t *reply = xcb_query_pointer_reply(
        connection, xcb_query_pointer(connection, rootWindow(connection)), nullptr);
    constexpr std::uint16_t buttons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 |
                                      XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5;
    const bool held = reply && (reply->mask & buttons);
    free(reply);
    return held;
}

} // namespace desktop
