// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QtTest>
#include <xcb/xcb.h>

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
};

void TestPlacement::everyWindowShowsCentred_data()
{
    QTest::addColumn<Window>("window");
    for (Window window : everyWindow)
        QTest::newRow(nameOf(window)) << window;
}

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

void TestPlacement::everyWindowStaysOffTheTaskbarAndPager_data()
{
    QTest::addColumn<Window>("window");
    for (Window window : everyWindow)
        QTest::newRow(nameOf(window)) << window;
}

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

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
