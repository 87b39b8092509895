// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "tests/app/screenscale.h"

#include <QCoreApplication>
#include <QProcess>
#include <QWidget>
#include <cstdlib>
#include <xcb/xcb.h>

#include "tests/desktop/displayservers.h"

// Measures windows by asking the X server directly, and reruns the suite's own executable on a
// private Xvfb with a chosen DPI. For such a run the server starts first, then XftDpi writes the
// resource and holds its connection, and only then does the child start, so that Qt finds the DPI
// in place. The child's exit decides between Passed and Failed.
QString nativePlatformName() { return QStringLiteral("xcb"); }

// Asked of the X server on a connection of the suite's own, on the display
// Qt uses.
QSize nativeSize(const QWidget &window)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    QSize size;
    // xcb_connect() returns a connection object even on failure, so the error is asked for here
    // and the disconnect below is needed in both cases.
    if (!xcb_connection_has_error(connection)) {
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(
            connection, xcb_get_geometry(connection, xcb_window_t(window.winId())), nullptr);
        if (geometry)
            size = QSize(geometry->width, geometry->height);
        std::free(geometry);
    }
    xcb_disconnect(connection);
    return size;
}

namespace {

// The X resources of the display, as xrdb would leave them; held by a
// client of the test's own, as the server resets them when its last client
// leaves.
class XftDpi {
public:
    // Replaces the root window's RESOURCE_MANAGER property; for 144 the text is "Xft.dpi:", a tab,
    // "144" and a newline. On a failed connection m_set stays false.
    XftDpi(const QByteArray &display, int dpi)
        : m_connection(xcb_connect(display.constData(), nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const QByteArray resources = "Xft.dpi:\t" + QByteArray::number(dpi) + '\n';
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, root, XCB_ATOM_RESOURCE_MANAGER,
                            XCB_ATOM_STRING, 8, uint32_t(resources.size()), resources.constData());
        // The property change has no reply of its own. The server handles a client's requests in
        // order, so an answer to this later one shows that the change has been processed and is
        // there for the child to read.
        xcb_get_input_focus_reply_t *reply =
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        m_set = reply != nullptr;
        std::free(reply);
    }
    ~XftDpi() { xcb_disconnect(m_connection); }
    XftDpi(const XftDpi &) = delete;
    XftDpi &operator=(const XftDpi &) = delete;

    bool set() const { return m_set; }

private:
    xcb_connection_t *m_connection;
    bool m_set = false;
};

} // namespace

ChildRun runOnAScreenOfItsOwn(int dpi, const QStringList &arguments,
                              const QProcessEnvironment &added, QByteArray &output)
{
    Xvfb xvfb;
    if (xvfb.display().isEmpty()) {
        output = "Xvfb did not start";
        return ChildRun::NoScreen;
    }
    // Declared after xvfb and kept to the end of the function: the connection outlives the child's
    // run and is dropped before the server goes.
    const XftDpi resources(xvfb.display(), dpi);
    if (!resources.set()) {
        output = "the X resources could not be set on " + xvfb.display();
        return ChildRun::Failed;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(added);
    // Set after the caller's additions, so these win over them. The two removals come last for the
    // same reason: an inherited scale or font DPI would override the one under test.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(xvfb.display()));
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    environment.remove(QStringLiteral("QT_FONT_DPI"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // 240000 milliseconds are the four minutes named in the message below.
    const bool finished = child.waitForFinished(240000);
    output = child.readAll();
    if (!finished) {
        // The second wait reaps the killed child before the QProcess is destroyed.
        child.kill();
        child.waitForFinished();
        output += "\n(the child did not end within four minutes)";
        return ChildRun::Failed;
    }
    // The exit code counts only after a normal exit, so a crash is Failed whatever its code.
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 ? ChildRun::Passed
                                                                               : ChildRun::Failed;
}
