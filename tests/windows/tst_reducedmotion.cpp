// Reduced motion, window by window: no animation runs and nothing is drawn
// from the random source, every window keeps its design, and the keys and
// the pause's count lead on as they do animated.
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include "tests/windows/windowtest.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/frmabout.h"
#include "windows/frmillegal.h"
#include "windows/frminterpreting.h"

using namespace theme;

// Takes one fresh program per data row to a window by the road a user takes, then checks it in two
// stages: its look and timers as it stands, and where the next key or the pause's own ticks lead.
// The count of random draws is taken between the stages and compared again at the end, so a draw
// made by the later steps fails the row too.
class TestReducedMotion : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { forms::registerFonts(); }
    void everyWindowKeepsStill_data();
    void everyWindowKeepsStill();
};

void TestReducedMotion::everyWindowKeepsStill_data()
{
    // Values are streamed into a row in the order the columns are added here: window, road, typed.
    QTest::addColumn<Window>("window");
    QTest::addColumn<Road>("road");
    QTest::addColumn<QString>("typed");
    // The typed text stays empty because mainWindowBy() types its own names on the roads that need
    // one.
    for (const auto &[name, road] : mainWindowRoads)
        QTest::addRow("main window %s", name) << Window::Main << road << QString();
    // The road matters to main window rows alone; AtStart merely fills the column in the others.
    QTest::newRow("pause") << Window::Pause << Road::AtStart << QStringLiteral("Mary Ann");
    QTest::newRow("result") << Window::Result << Road::AtStart << QStringLiteral("Mary Ann");
    // The name of spaces passes through the pause and its seven ticks before the notice, so that
    // row covers two windows' stillness.
    for (const auto &[name, typed] : noticeRoads)
        QTest::addRow("notice %s", name) << Window::Notice << Road::AtStart << typed;
    QTest::newRow("About") << Window::About << Road::AtStart << QStringLiteral("Ann");
}

void TestReducedMotion::everyWindowKeepsStill()
{
    QFETCH(Window, window);
    QFETCH(Road, road);
    QFETCH(QString, typed);
    TestProgram t(desktop::Motion::Reduced);
    // mainWindowBy() calls the first window's timer handlers by hand on every road but AtStart,
    // which is why draws may be above 0 there.
    if (window == Window::Main)
        mainWindowBy(t, road);
    else
        reach(t, window, typed);
    // Fails the row unless this window is the one loaded, so the cases below can dereference its
    // pointer.
    QVERIFY_SETTLED_ON(t, window, QByteArray("on the way"));
    // Only a main window disturbed by hand on its road has drawn.
    const int draws = t.random.draws();
    if (window != Window::Main || road == Road::AtStart)
        QCOMPARE(draws, 0);

    switch (window) {
    case Window::Main: {
        Form1 &form = *t.program.form1.get();
        for (const QTimer *timer : {&form.Timer1, &form.Timer2, &form.Timer3})
            QVERIFY(!timer->isActive());
        // After a disturbed road these values also show that the fresh load has put the design
        // back.
        QCOMPARE(form.Label1.foreColor(), forms::COLOR_GRAYTEXT);
        QCOMPARE(form.Shape1.shape(), 0);
        QCOMPARE(form.Shape1.backColor(), navy);
        QCOMPARE(form.lblOkay.foreColor(), cyan);
        QCOMPARE(form.focusWidget(), &form.Text1);

        QTest::keyClicks(&form.Text1, "Mary Ann");
        // Seven letters and the space are each logged: 8 entries.
        QCOMPARE(t.state.logPos, 8);
        QTest::keyClick(&form.Text1, Qt::Key_Return);
        QVERIFY_SETTLED_ON(t, Window::Pause, QByteArray("after Enter"));
        QCOMPARE(t.state.personalityNo, 1);
        break;
    }
    // The QPointer turns null when the window is destroyed, which the check after the pause relies
    // on.
    case Window::Pause: {
        // With the window's real timers: the pause ticks on, its label does not.
        QPointer<frminterpreting> pause = t.program.interpreting.get();
        QVERIFY(pause->Timer2.isActive());
        QVERIFY(!pause->Timer3.isActive());
        QList<int> ticks;
        QList<forms::OleColor> colours;
        // Runs after the window's own handler, which is connected first.
        connect(&pause->Timer2, &QTimer::timeout, pause, [&] {
            ticks.append(pause->tickCount);
            colours.append(pause->Label1.foreColor());
        });

        // Spins the event loop so that the real timers fire; 20 seconds is the limit, and the wait
        // ends as soon as the result is loaded.
        QTRY_VERIFY_WITH_TIMEOUT(t.program.form2.isLoaded(), 20000);
        // The 7 is recorded on the tick that brings up the result, so the pause must still exist
        // then; its destruction waits for the event loop.
        QCOMPARE(ticks, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(colours, QList<forms::OleColor>(7, teal));
        // Settling also delivers the deferred deletion, so it has to come before the check that
        // the pause is gone.
        QVERIFY_SETTLED_ON(t, Window::Result, QByteArray("after the pause"));
        QVERIFY(pause.isNull());
        Form2 &result = *t.program.form2.get();
        QCOMPARE(result.Label2.caption(), QStringLiteral("Your Personality is No. 1"));
        QVERIFY(!result.Timer1.isActive());
        break;
    }
    case Window::Result: {
        Form2 &result = *t.program.form2.get();
        QVERIFY(result.isVisible());
        QVERIFY(!result.Timer1.isActive());
        QCOMPARE(result.Label3.foreColor(), cyan);
        QCOMPARE(result.Label4.foreColor(), cyan);
        QCOMPARE(result.Label2.caption(), QStringLiteral("Your Personality is No. 1"));

        QTest::keyClick(&result, Qt::Key_Return);
        // The result window is destroyed by this settling, so `result` must not be used below it.
        QVERIFY_SETTLED_ON(t, Window::Main, QByteArray("after Enter"));
        QCOMPARE(t.state.personalityNo, 0);
        QVERIFY(!t.program.form1.get()->Timer2.isActive());
        break;
    }
    case Window::Notice: {
        frmillegal &notice = *t.program.illegal.get();
        QVERIFY(notice.isVisible());
        QVERIFY(!notice.Timer1.isActive());
        QCOMPARE(notice.Label2.foreColor(), cyan);
        QCOMPARE(notice.Label1.foreColor(), cyan);

        QTest::keyClick(&notice, Qt::Key_Return);
        QVERIFY_SETTLED_ON(t, Window::Main, QByteArray("after Enter"));
        break;
    }
    case Window::About:
        // It has no animation; a key leads back as it does animated.
        QTest::keyClick(t.program.about.get(), Qt::Key_Return);
        QVERIFY_SETTLED_ON(t, Window::Main, QByteArray("after Enter"));
        break;
    case Window::None:
        QFAIL("no window to check");
    }
    // Compared with the stored count, not 0, since a disturbed main window starts from more.
    QCOMPARE(t.random.draws(), draws);
}

QTEST_MAIN(TestReducedMotion)
#include "tst_reducedmotion.moc"
