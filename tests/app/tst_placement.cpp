// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QWidget>
#include <QtTest>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <xcb/xcb.h>

#include "desktop/placement.h"
#include "desktop/windowsystem.h"
#include "tests/app/testprogram.h"

// Every window stays where and as it was shown: centred on the screen,
// put back when something moves it, shown again as it was when something
// minimises, maximises or makes it full screen. Offscreen, as on any
// platform, Qt's own window state and place are what the windows hold to;
// on the test desktop (X11 with a window manager) the X server's.

namespace {

enum class Disturbance { Move, Minimise, Maximise, FullScreen };

QPoint centredOrigin(const QWidget &window)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    return area.topLeft() +
           QPoint((area.width() - window.width()) / 2, (area.height() - window.height()) / 2);
}

bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

xcb_connection_t *x11Connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t atomNamed(const char *name)
{
    xcb_connection_t *connection = x11Connection();
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// The window's _NET_WM_STATE as the X server holds it, the window
// manager's changes included.
QList<xcb_atom_t> windowStates(const QWidget &window)
{
    xcb_connection_t *connection = x11Connection();
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, xcb_window_t(window.winId()),
                                                atomNamed("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64),
                               nullptr);
    QList<xcb_atom_t> states;
    if (reply && reply->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        states = QList<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    return states;
}

// The pointer as the user moves it, through the X server's test input, so
// that every client (the window manager and the program) sees it.
void pointer(const QStringList &actions)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), actions);
    QVERIFY2(
        xdotool.waitForFinished(10000) && xdotool.exitCode() == 0,
        qPrintable(xdotool.errorString() + QString::fromLocal8Bit(xdotool.readAllStandardError())));
}

QPoint placeOnX(QWidget &window)
{
    return desktop::platformWindowSystem()->clientOrigin(window).value_or(QPoint(-1, -1));
}

// No frame remembered from an earlier window.
class NoFrameMemory : public desktop::FrameMemory {
public:
    std::optional<QMargins> lastTitleFrame() const override { return std::nullopt; }
    void setLastTitleFrame(const QMargins &) override {}
};

// The root window's _NET_SUPPORTED without _NET_REQUEST_FRAME_EXTENTS for
// as long as this lives: the manager then seems one that does not tell a
// frame before mapping.
class FrameRequestHidden {
public:
    FrameRequestHidden()
    {
        xcb_connection_t *connection = x11Connection();
        m_root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, m_root, atomNamed("_NET_SUPPORTED"), XCB_ATOM_ATOM, 0,
                             4096),
            nullptr);
        if (reply && reply->format == 32) {
            const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            m_supported =
                QList<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(reply) / 4);
        }
        free(reply);
        QList<xcb_atom_t> without = m_supported;
        without.removeAll(atomNamed("_NET_REQUEST_FRAME_EXTENTS"));
        set(without);
    }
    ~FrameRequestHidden() { set(m_supported); }
    FrameRequestHidden(const FrameRequestHidden &) = delete;
    FrameRequestHidden &operator=(const FrameRequestHidden &) = delete;

private:
    void set(const QList<xcb_atom_t> &atoms)
    {
        xcb_connection_t *connection = x11Connection();
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, m_root, atomNamed("_NET_SUPPORTED"),
                            XCB_ATOM_ATOM, 32, std::uint32_t(atoms.size()), atoms.constData());
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }

    xcb_window_t m_root = XCB_WINDOW_NONE;
    QList<xcb_atom_t> m_supported;
};

// Where the client area goes with the window centred with its frame on
// the primary screen.
QPoint centredWithFrame(const QWidget &window, const QMargins &frame)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize outer = window.size().grownBy(frame);
    return area.topLeft() + QPoint((area.width() - outer.width()) / 2 + frame.left(),
                                   (area.height() - outer.height()) / 2 + frame.top());
}

} // namespace

Q_DECLARE_METATYPE(Disturbance)

class TestPlacement : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { forms::registerFonts(); }

    void everyWindowShowsCentred_data();
    void everyWindowShowsCentred();
    void everyWindowComesBack_data();
    void everyWindowComesBack();
    void movedAgainAndAgainComesBackEveryTime();
    void everyWindowStaysOffTheTaskbarAndPager_data();
    void everyWindowStaysOffTheTaskbarAndPager();
    void heldButtonDefersThePutBack_data();
    void heldButtonDefersThePutBack();
    void unseenFromTheMapUntilInPlace();
    void everyWindowKeepsItsCentreAsItZooms_data();
    void everyWindowKeepsItsCentreAsItZooms();
};

void TestPlacement::everyWindowShowsCentred_data() { addEveryWindow(); }

void TestPlacement::everyWindowShowsCentred()
{
    QFETCH(Window, window);
    TestProgram t;
    forms::Form *form = reach(t, window);
    QVERIFY(form && form->isVisible());
    // No frame offscreen: the client area is the whole window.
    QCOMPARE(form->geometry().topLeft(), centredOrigin(*form));
}

void TestPlacement::everyWindowComesBack_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<Disturbance>("disturbance");
    const std::pair<const char *, Disturbance> disturbances[] = {
        {"moved", Disturbance::Move},
        {"minimised", Disturbance::Minimise},
        {"maximised", Disturbance::Maximise},
        {"full screen", Disturbance::FullScreen}};
    for (Window window : everyWindow)
        for (const auto &[what, disturbance] : disturbances)
            QTest::addRow("%s %s", nameOf(window), what) << window << disturbance;
}

void TestPlacement::everyWindowComesBack()
{
    QFETCH(Window, window);
    QFETCH(Disturbance, disturbance);
    TestProgram t;
    forms::Form *form = reach(t, window);
    QVERIFY(form && form->isVisible());
    const QRect shown = form->geometry();

    switch (disturbance) {
    case Disturbance::Move:
        form->move(shown.topLeft() - QPoint(40, 30));
        break;
    case Disturbance::Minimise:
        form->setWindowState(Qt::WindowMinimized);
        break;
    case Disturbance::Maximise:
        form->setWindowState(Qt::WindowMaximized);
        break;
    case Disturbance::FullScreen:
        form->setWindowState(Qt::WindowFullScreen);
        break;
    }

    QTRY_COMPARE(form->windowState(), Qt::WindowNoState);
    QTRY_COMPARE(form->geometry(), shown);
    QVERIFY(form->isVisible());
    QCOMPARE(formOf(t.program, window), form);
}

void TestPlacement::movedAgainAndAgainComesBackEveryTime()
{
    // A manager that refuses a put-back has the last word only for that
    // move: once the window has stayed back, the next move is a move of
    // its own, however many came before.
    TestProgram t;
    forms::Form *form = reach(t, Window::Main);
    QVERIFY(form && QTest::qWaitForWindowExposed(form));
    const QRect shown = form->geometry();
    for (int move = 1; move <= 60; ++move) {
        form->move(shown.topLeft() - QPoint(40, 30 + move % 7));
        QVERIFY2(QTest::qWaitFor([&] { return form->geometry() == shown; }, 10000),
                 qPrintable(QStringLiteral("not back after move %1").arg(move)));
        // Left alone for longer than a move is waited out, so that the
        // window has seen itself back before the next move. Timers fire in
        // the order they fall due, however late the machine gets to them.
        QTimer alone;
        alone.setSingleShot(true);
        alone.setTimerType(Qt::PreciseTimer);
        QSignalSpy stayed(&alone, &QTimer::timeout);
        alone.start(80);
        QVERIFY(stayed.wait(10000));
    }
}

void TestPlacement::everyWindowStaysOffTheTaskbarAndPager_data() { addEveryWindow(); }

void TestPlacement::everyWindowStaysOffTheTaskbarAndPager()
{
    if (!onX11())
        QSKIP("the taskbar and pager states are X11 window properties");
    QFETCH(Window, window);
    TestProgram t;
    forms::Form *form = reach(t, window);
    QVERIFY(form && QTest::qWaitForWindowExposed(form));
    const QList<xcb_atom_t> states = windowStates(*form);
    QVERIFY(states.contains(atomNamed("_NET_WM_STATE_SKIP_TASKBAR")));
    QVERIFY(states.contains(atomNamed("_NET_WM_STATE_SKIP_PAGER")));
}

void TestPlacement::heldButtonDefersThePutBack_data()
{
    // Managers move windows by the left button; a user may bind another.
    QTest::addColumn<QString>("button");
    QTest::newRow("the left button") << QStringLiteral("1");
    QTest::newRow("the middle button") << QStringLiteral("2");
    QTest::newRow("the right button") << QStringLiteral("3");
}

void TestPlacement::heldButtonDefersThePutBack()
{
    if (!onX11())
        QSKIP("a held pointer button is the X server's to tell");
    QFETCH(QString, button);
    TestProgram t;
    forms::Form *form = reach(t, Window::Main);
    QVERIFY(form && QTest::qWaitForWindowExposed(form));
    QTRY_COMPARE_WITH_TIMEOUT(placeOnX(*form), form->geometry().topLeft(), 10000);
    const QPoint place = placeOnX(*form);

    // A window manager's interactive move, as a drag with its move key
    // would make it: the button held on a corner of the window, clear of
    // its controls (and of the desktop's menus under other buttons), and
    // the window following the pointer in steps.
    const QPoint corner = place + QPoint(8, 8);
    pointer({QStringLiteral("mousemove"), QString::number(corner.x()), QString::number(corner.y()),
             QStringLiteral("mousedown"), button});
    auto release = qScopeGuard([&button] { pointer({QStringLiteral("mouseup"), button}); });
    for (int step = 1; step <= 4; ++step) {
        const QPoint dragged = place + QPoint(12 * step, 9 * step);
        QVERIFY(desktop::platformWindowSystem()->moveClient(*form, dragged));
        QTRY_COMPARE_WITH_TIMEOUT(placeOnX(*form), dragged, 10000);
        // A put-back now would fight the drag. Watched for several times
        // the put-back delay: a busy machine can only make a put-back come
        // later than that, never make one appear.
        QElapsedTimer watched;
        watched.start();
        while (watched.elapsed() < 250) {
            QTest::qWait(10);
            QCOMPARE(placeOnX(*form), dragged);
        }
    }

    release.dismiss();
    pointer({QStringLiteral("mouseup"), button});
    QTRY_COMPARE_WITH_TIMEOUT(placeOnX(*form), place, 10000);
    // Qt learns of it from the manager's notice, which may come after.
    QTRY_COMPARE_WITH_TIMEOUT(form->geometry().topLeft(), place, 10000);
}

// A window whose frame the manager does not tell before mapping is mapped
// where a guess puts it: fully transparent (_NET_WM_WINDOW_OPACITY 0)
// from its map on, as a compositor shows it, and opaque again only once it
// is in place with the frame the manager gave it. The window's own events,
// heard on a connection of the test's own, give the server's order.
void TestPlacement::unseenFromTheMapUntilInPlace()
{
    if (!onX11())
        QSKIP("the window's opacity is X11's");
    const FrameRequestHidden hidden;
    QWidget window;
    window.setWindowTitle(QStringLiteral("placed"));
    window.resize(320, 200);
    const auto id = xcb_window_t(window.winId());

    xcb_connection_t *watch = xcb_connect(nullptr, nullptr);
    const auto disconnect = qScopeGuard([watch] { xcb_disconnect(watch); });
    QVERIFY(!xcb_connection_has_error(watch));
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(watch, id, XCB_CW_EVENT_MASK, &events);
    free(xcb_get_input_focus_reply(watch, xcb_get_input_focus(watch), nullptr));

    NoFrameMemory memory;
    const std::unique_ptr<desktop::Placement> placement =
        desktop::makePlacement(window, memory, [] { return true; });
    placement->show();

    const xcb_atom_t opacity = atomNamed("_NET_WM_WINDOW_OPACITY");
    bool transparent = false;
    std::optional<bool> transparentAtMap;
    std::optional<QPoint> placeWhenSeen;
    std::optional<QMargins> frameWhenSeen;
    const auto follow = [&] {
        while (xcb_generic_event_t *event = xcb_poll_for_event(watch)) {
            const int type = event->response_type & 0x7F;
            if (type == XCB_MAP_NOTIFY && !transparentAtMap) {
                transparentAtMap = transparent;
            } else if (type == XCB_PROPERTY_NOTIFY) {
                const auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
                if (notify->atom == opacity) {
                    transparent = notify->state == XCB_PROPERTY_NEW_VALUE;
                    if (!transparent && transparentAtMap && !placeWhenSeen) {
                        placeWhenSeen = placeOnX(window);
                        frameWhenSeen = desktop::platformWindowSystem()->frame(window);
                    }
                }
            }
            free(event);
        }
        return placeWhenSeen.has_value();
    };
    QTRY_VERIFY_WITH_TIMEOUT(follow(), 60000);
    QCOMPARE(transparentAtMap, std::optional(true));
    QVERIFY(frameWhenSeen);
    QCOMPARE(*placeWhenSeen, centredWithFrame(window, *frameWhenSeen));
}

void TestPlacement::everyWindowKeepsItsCentreAsItZooms_data() { addEveryWindow(); }

// The text size changed while a window is up: the window takes the new size
// in one move and resize about its centre, as the window system has it, and
// is where it was to the pixel once back at 100 %.
void TestPlacement::everyWindowKeepsItsCentreAsItZooms()
{
    QFETCH(Window, window);
    TestProgram t;
    forms::Form *form = reachAndHold(t, window); // the pause held off its end while watched
    QVERIFY(form && QTest::qWaitForWindowExposed(form));
    const auto where = [form] { return onX11() ? placeOnX(*form) : form->geometry().topLeft(); };
    QTRY_COMPARE_WITH_TIMEOUT(where(), form->geometry().topLeft(), 10000);
    const QPoint place = where();
    const QSize size = form->size();
    for (const double scale : {1.5, 1.25, 1.0}) {
        t.program.setTextScale(scale);
        const QSize zoomed = form->size();
        // Half the growth each way, rounded down: back at 100 % exactly.
        const QPoint expected(int(std::floor(place.x() + (size.width() - zoomed.width()) / 2.0)),
                              int(std::floor(place.y() + (size.height() - zoomed.height()) / 2.0)));
        QTRY_COMPARE_WITH_TIMEOUT(where(), expected, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(form->geometry(), QRect(expected, zoomed), 10000);
    }
    QCOMPARE(form->size(), size);
    QCOMPARE(where(), place);
}

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
