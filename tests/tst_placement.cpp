#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

#include "windowtest.h"

// Every window stays where and as it was shown: centred on the screen,
// put back when something moves it, shown again as it was when something
// minimises, maximises or makes it full screen. Offscreen, as on any
// platform, Qt's own window state and place are what the windows hold to.

namespace {

enum class Disturbance { Move, Minimise, Maximise, FullScreen };

QPoint centredOrigin(const QWidget &window)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    return area.topLeft() +
           QPoint((area.width() - window.width()) / 2, (area.height() - window.height()) / 2);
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

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
