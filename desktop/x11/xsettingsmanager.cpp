// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/freedesktop/xsettingsmanager.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

#include "desktop/freedesktop/xsettings.h"
#include "desktop/x11/connection.h"

// The XSETTINGS manager of screen 0 on Qt's own X connection.
namespace desktop {

using namespace x11;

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

// The XSETTINGS managers' property changes among the events Qt reads from
// the connection, in one filter: from its start it keeps from Qt every
// change to a property Qt could not read to its end and ends the program;
// once it follows the manager, it also tells of its changes, which Qt has
// as well.
class XsettingsEvents : public QObject, public QAbstractNativeEventFilter {
public:
    XsettingsEvents(QObject &context, xcb_connection_t *connection)
        : QObject(&context), m_connection(connection), m_root(rootWindow(connection))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~XsettingsEvents() override
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    // The one filter of a context, made at its first use.
    static XsettingsEvents &of(QObject &context, xcb_connection_t *connection)
    {
        for (QObject *child : context.children())
            if (auto *events = dynamic_cast<XsettingsEvents *>(child))
                return *events;
        return *new XsettingsEvents(context, connection);
    }

    void follow(std::function<void()> changed)
    {
        m_changed = std::move(changed);
        // A new manager announces itself to the root window's clients.
        selectEvents(m_connection, m_root, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        watchManager();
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
            const xcb_atom_t settings = atom[XsettingsSettings];
            if (settings == XCB_ATOM_NONE || notify->atom != settings)
                break;
            // Refused before anything reads it, this one or Qt.
            if (m_refused ||
                (notify->state == XCB_PROPERTY_NEW_VALUE && !readable(notify->window, settings))) {
                refuse();
                return true;
            }
            if (m_changed && m_manager != XCB_WINDOW_NONE && notify->window == m_manager)
                m_changed();
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto *destroyed = reinterpret_cast<const xcb_destroy_notify_event_t *>(event);
            if (m_changed && m_manager != XCB_WINDOW_NONE && destroyed->window == m_manager) {
                m_manager = XCB_WINDOW_NONE;
                m_changed();
            }
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
            if (m_changed && message->window == m_root && message->type == atom[Manager] &&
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

    // Whether the property as it is now is one Qt reads to its end: of its
    // own type and well formed, or gone.
    bool readable(xcb_window_t window, xcb_atom_t settings)
    {
        xcb_generic_error_t *error = nullptr;
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, settings, XCB_GET_PROPERTY_TYPE_ANY, 0,
                             std::numeric_limits<std::uint32_t>::max() / 4),
            &error);
        free(error);
        // An empty property of any type Qt reads at once.
        bool result = !reply || xcb_get_property_value_length(reply) == 0;
        if (!result && reply->type == settings)
            result = xsettingsWellFormed(
                QByteArrayView(static_cast<const char *>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply)));
        free(reply);
        return result;
    }

    // The one line, once; every change after it is kept from Qt too, while
    // the program ends.
    void refuse()
    {
        if (m_refused)
            return;
        m_refused = true;
        std::fprintf(stderr, "vantrel: the desktop settings (XSETTINGS) on the X display changed "
                             "to ones that are not well formed, and Qt's X platform would hold "
                             "the display while it reads them\n");
        std::fflush(stderr);
        QCoreApplication::exit(1);
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    xcb_window_t m_manager = XCB_WINDOW_NONE;
    std::function<void()> m_changed;
    bool m_refused = false;
};

} // namespace

void refuseMalformedXsettings(QObject &context)
{
    if (xcb_connection_t *connection = x11::connection())
        XsettingsEvents::of(context, connection);
}

void watchXsettings(QObject &context, std::function<void()> changed)
{
    if (xcb_connection_t *connection = x11::connection())
        XsettingsEvents::of(context, connection).follow(std::move(changed));
}

QByteArray xsettingsProperty()
{
    xcb_connection_t *connection = x11::connection();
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

} // namespace desktop
