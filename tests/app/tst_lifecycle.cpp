// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QtTest>

#include "tests/app/moves.h"
#include "tests/app/testprogram.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/frmabout.h"
#include "windows/frmillegal.h"
#include "windows/frminterpreting.h"

namespace {

// Notes how many windows are loaded at the moment another window is shown.
class ShowWatcher : public QObject {
public:
    // The filter sits on the application object, so it also sees the events of a window that does
    // not exist yet when the watcher is built. Both arguments are kept by reference and must
    // outlive the watcher.
    ShowWatcher(const TestProgram &t, const QWidget &leaving) : m_t(t), m_leaving(leaving)
    {
        QApplication::instance()->installEventFilter(this);
    }
    // The watch ends with the scope that holds the watcher, so windows shown later are not noted.
    ~ShowWatcher() override { QApplication::instance()->removeEventFilter(this); }

    // Stays at -1 while no other window has been shown, so a move that shows nothing matches
    // neither 1 nor 2.
    int loadedAtShow() const { return m_loadedAtShow; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Child widgets get show events of their own, hence the test for a window, and the widget
        // test has to come before the cast. The window being left does not count, and once a
        // number is noted, later shows leave it alone.
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow() && watched != &m_leaving &&
            m_loadedAtShow < 0)
            m_loadedAtShow = m_t.program.loadedCount();
        // False lets the event go on to its receiver; the watcher only looks on.
        return false;
    }

private:
    const TestProgram &m_t;
    const QWidget &m_leaving;
    int m_loadedAtShow = -1;
};

} // namespace

// Checks the rules by which windows come and go: a move leaves one window loaded, a window
// unloaded is hidden at once but destroyed only when the event loop runs, and the program ends
// once when its last window goes. Several tests look right after a call and again after settle,
// and the difference between the two is what they check, so a settle added or moved changes their
// meaning.
class TestLifecycle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { forms::registerFonts(); }

    void oneWindowLoadedAlongTheMainRoad();
    void everyMoveHandsOverToOneWindow_data();
    void everyMoveHandsOverToOneWindow();
    void unloadedWindowFinishesItsHandler();
    void timersOfAnUnloadedWindowStop();
    void tickAlreadyDueAfterTheUnloadDoesNothing();
    void programEndsWhenTheLastWindowGoes_data();
    void programEndsWhenTheLastWindowGoes();
    void endStopsEveryHandlerAtOnce();
    void endTwiceEndsOnce();
    void unloadingAWindowNotLoadedDoesNothing();
    void unloadingTwiceEndsOnce();
    void eachLoadStartsFromTheDesign();
    void systemClosingAWindowEndsTheProgram_data();
    void systemClosingAWindowEndsTheProgram();
};

void TestLifecycle::oneWindowLoadedAlongTheMainRoad()
{
    TestProgram t;
    QCOMPARE(t.program.loadedCount(), 0);

    Form1 &main = t.program.form1.show();
    QCOMPARE(t.program.loadedCount(), 1);
    QTest::keyClicks(&main.Text1, "John Smith");
    QCOMPARE(t.program.loadedCount(), 1);
    QVERIFY(t.program.form1.isLoaded());

    QTest::keyClick(&main.Text1, Qt::Key_Return);
    TestProgram::settle();
    QCOMPARE(t.program.loadedCount(), 1);
    QVERIFY(t.program.interpreting.isLoaded());

    frminterpreting *pause = t.program.interpreting.get();
    // Settling after each tick checks the count at rest: the pause stays loaded for ticks 1 to 6,
    // and the result takes its place on tick 7.
    for (int tick = 1; tick <= 7; ++tick) {
        pause->Timer2_Timer();
        TestProgram::settle();
        QCOMPARE(t.program.loadedCount(), 1);
        QCOMPARE(t.program.form2.isLoaded(), tick == 7);
        QCOMPARE(t.program.interpreting.isLoaded(), tick < 7);
    }

    t.program.form2.get()->Label3_Click();
    TestProgram::settle();
    QCOMPARE(t.program.loadedCount(), 1);
    QVERIFY(t.program.form1.isLoaded());
    QCOMPARE(t.endCount, 0);
    // Counted apart from the loaded windows, as a window unloaded but left on the screen would
    // show up only here.
    QCOMPARE(visibleWindows(), 1);
}

// Where the next window shows first, both are loaded when it shows;
// otherwise the window left has gone by then.
void TestLifecycle::everyMoveHandsOverToOneWindow_data() { addMoveRows(); }

void TestLifecycle::everyMoveHandsOverToOneWindow()
{
    QFETCH(Move, move);
    TestProgram t;
    QPointer<forms::Form> left(reach(t, move.from));
    // Windows passed on the way here are destroyed first, so that only the move itself is watched.
    TestProgram::settle();
    QCOMPARE(t.program.loadedCount(), 1);
    {
        // Built after reach, whose own windows would otherwise be noted, and kept in a block so
        // that the filter is gone before the settling below.
        ShowWatcher watcher(t, *left);
        move.make(*left);
        QCOMPARE(watcher.loadedAtShow(), move.nextShownFirst ? 2 : 1);
    }
    QCOMPARE(t.program.loadedCount(), 1);
    // The window left is unloaded and hidden but not yet destroyed: the
    // handler that unloaded it may still be using it.
    QVERIFY(left);
    QVERIFY(left->isUnloaded());
    QVERIFY(!left->isVisible());
    TestProgram::settle();
    QVERIFY(!left);
    QCOMPARE(t.program.loadedCount(), 1);
    QCOMPARE(visibleWindows(), 1);
    QCOMPARE(t.endCount, 0);
    QVERIFY_SETTLED_ON(t, move.to, QByteArray("after the move"));
}

void TestLifecycle::unloadedWindowFinishesItsHandler()
{
    // Again unloads the result window first and clears the number after
    // showing the main window: both steps after the unload still happen.
    TestProgram t;
    // Mary Ann works out to 1, so the clearing to 0 after the unload can be told from a number
    // that was never set.
    reach(t, Window::Result, QStringLiteral("Mary Ann"));
    Form2 &result = *t.program.form2.get();
    QPointer<Form2> guard(&result);
    QCOMPARE(t.state.personalityNo, 1);
    result.Label3_Click();
    QVERIFY(!t.program.form2.isLoaded());
    QVERIFY(t.program.form1.isLoaded());
    QCOMPARE(t.state.personalityNo, 0);
    QVERIFY(guard);
    QVERIFY(result.isUnloaded());
    QVERIFY(result.isHidden());
    // Its members are still there to use until the handler is long done.
    QCOMPARE(result.Label3.caption(), QStringLiteral("&Again"));
    TestProgram::settle();
    QVERIFY(!guard);
}

void TestLifecycle::timersOfAnUnloadedWindowStop()
{
    TestProgram t;
    Form1 &main = t.program.form1.show();
    QPointer<Form1> guard(&main);
    for (QTimer *timer : {&main.Timer1, &main.Timer2, &main.Timer3})
        QVERIFY(timer->isActive());
    // Label3 leads to About and unloads the main window, whose timers must stop at once and not
    // when it is destroyed.
    main.Label3_Click();
    for (QTimer *timer : {&main.Timer1, &main.Timer2, &main.Timer3})
        QVERIFY(!timer->isActive());

    frmAbout &about = *t.program.about.get();
    // A click on About brings back the main window, from which reach goes on to the notice.
    about.Form_Click();
    reach(t, Window::Notice);
    frmillegal &notice = *t.program.illegal.get();
    QVERIFY(notice.Timer1.isActive());
    notice.Label2_Click();
    QVERIFY(!notice.Timer1.isActive());

    reach(t, Window::Pause);
    frminterpreting &pause = *t.program.interpreting.get();
    QVERIFY(pause.Timer2.isActive());
    QVERIFY(pause.Timer3.isActive());
    // The seventh call unloads the pause from within its own handler. The object outlives the
    // loop, so its timers can be read below.
    for (int tick = 0; tick < 7; ++tick)
        pause.Timer2_Timer();
    QVERIFY(!pause.Timer2.isActive());
    QVERIFY(!pause.Timer3.isActive());
    Form2 &result = *t.program.form2.get();
    QVERIFY(result.Timer1.isActive());
    result.Label3_Click();
    QVERIFY(!result.Timer1.isActive());

    TestProgram::settle();
    QVERIFY(!guard);
}

void TestLifecycle::tickAlreadyDueAfterTheUnloadDoesNothing()
{
    // A timeout that was already queued when the window went still reaches
    // the timer's connection; the window must not act on it.
    TestProgram t;
    Form1 &main = t.program.form1.show();
    const forms::OleColor okayColour = main.lblOkay.foreColor();
    const forms::OleColor titleColour = main.Label1.foreColor();
    main.Label3_Click();
    t.random.script({0.5, 0.5, 0.5});
    // The timers have stopped, so their signal is set off by name through the meta-object, because
    // timeout is a private signal that other code cannot emit directly.
    for (QTimer *timer : {&main.Timer1, &main.Timer2, &main.Timer3})
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    QCOMPARE(main.lblOkay.foreColor(), okayColour);
    QCOMPARE(main.Label1.foreColor(), titleColour);
    QCOMPARE(main.Shape1.shape(), 0);
    // Nothing was drawn from the shared source.
    QCOMPARE(t.random.next(), 0.5);
}

void TestLifecycle::programEndsWhenTheLastWindowGoes_data() { addEveryWindow(); }

void TestLifecycle::programEndsWhenTheLastWindowGoes()
{
    QFETCH(Window, window);
    TestProgram t;
    reach(t, window);
    TestProgram::settle();
    // With one window loaded, the unload below is sure to take the last one.
    QCOMPARE(t.program.loadedCount(), 1);
    QCOMPARE(t.endCount, 0);
    // The window is unloaded directly and not by a button or key, so no handler brings up another
    // and the loaded count falls to 0.
    switch (window) {
    case Window::Main:
        t.program.form1.unload();
        break;
    case Window::Pause:
        t.program.interpreting.unload();
        break;
    case Window::Result:
        t.program.form2.unload();
        break;
    case Window::Notice:
        t.program.illegal.unload();
        break;
    case Window::About:
        t.program.about.unload();
        break;
    case Window::None:
        break;
    }
    // The end waits for the running handler to return.
    QCOMPARE(t.endCount, 0);
    QVERIFY(!t.program.ended());
    TestProgram::settle();
    QCOMPARE(t.endCount, 1);
    QVERIFY(t.program.ended());
    QCOMPARE(t.program.loadedCount(), 0);
}

void TestLifecycle::endStopsEveryHandlerAtOnce()
{
    TestProgram t;
    Form1 &main = t.program.form1.show();
    QPointer<Form1> guard(&main);
    QTest::keyClicks(&main.Text1, "Ann");
    t.program.end();
    // Unlike the unloading of the last window, a call of end counts at once, before the event loop
    // has run.
    QCOMPARE(t.endCount, 1);
    QCOMPARE(t.program.loadedCount(), 0);
    QCOMPARE(visibleWindows(), 0);
    QVERIFY(guard);

    // The window object is still there until the loop runs; every way into
    // its handlers is closed.
    main.lblOkay.onClick();
    main.Label3.onClick();
    main.Label4.onClick();
    // In a live window Enter would take the name Ann and go on to the pause, and the B after it
    // would be the fourth letter in the log.
    std::int16_t enter = 13;
    main.Text1.onKeyPress(enter);
    std::int16_t letter = 'B';
    main.Text1.onKeyPress(letter);
    t.random.script({0.5});
    for (QTimer *timer : {&main.Timer1, &main.Timer2, &main.Timer3}) {
        QVERIFY(!timer->isActive());
        QMetaObject::invokeMethod(timer, "timeout");
    }
    QCOMPARE(t.program.loadedCount(), 0);
    QVERIFY(t.state.enteredName.empty());
    // Still the three letters of Ann; a B let through would make it 4.
    QCOMPARE(t.state.logPos, 3);
    QCOMPARE(main.Label1.foreColor(), forms::COLOR_GRAYTEXT);
    // The one scripted draw is still there to be taken, so none of the timeouts has used it up.
    QCOMPARE(t.random.next(), 0.5);

    TestProgram::settle();
    QVERIFY(!guard);
    QCOMPARE(t.endCount, 1);
}

void TestLifecycle::endTwiceEndsOnce()
{
    TestProgram t;
    Form1 &main = t.program.form1.show();
    // Label4 ends the program by itself, so the call of end that follows comes to a program
    // already ended and must not be counted again.
    main.Label4_Click();
    t.program.end();
    TestProgram::settle();
    QCOMPARE(t.endCount, 1);
}

void TestLifecycle::unloadingAWindowNotLoadedDoesNothing()
{
    TestProgram t;
    // Before any window is there: no end is set off by it.
    t.program.about.unload();
    TestProgram::settle();
    QCOMPARE(t.endCount, 0);

    Form1 &main = t.program.form1.show();
    // None of these four is loaded, so unloading them must not pass for the last window going: the
    // main window stays, with its timers running.
    t.program.about.unload();
    t.program.form2.unload();
    t.program.illegal.unload();
    t.program.interpreting.unload();
    TestProgram::settle();
    QCOMPARE(t.endCount, 0);
    QCOMPARE(t.program.loadedCount(), 1);
    QCOMPARE(t.program.form1.get(), &main);
    QVERIFY(main.isVisible());
    QVERIFY(main.Timer2.isActive());
}

void TestLifecycle::unloadingTwiceEndsOnce()
{
    TestProgram t;
    t.program.form1.show();
    t.program.form1.unload();
    // The event loop has not run since the first unload, so the end it set off is still waiting. A
    // second one queued here would bring the count to 2.
    t.program.form1.unload();
    TestProgram::settle();
    QCOMPARE(t.endCount, 1);
}

void TestLifecycle::eachLoadStartsFromTheDesign()
{
    TestProgram t;
    Form1 &first = t.program.form1.show();
    // Showing a shown window loads nothing new.
    QCOMPARE(&t.program.form1.show(), &first);
    QCOMPARE(t.program.loadedCount(), 1);

    // Each value set here differs from the design value checked below, such as shape 3 against 0
    // and mouse pointer 0 against 3, so one carried over into the next load would be noticed.
    first.Label1.setForeColor(forms::paletteColor(4));
    first.lblOkay.setForeColor(forms::paletteColor(0));
    first.Shape1.setShape(3);
    first.Shape1.setBackColor(forms::paletteColor(2));
    first.Text1.setText(QStringLiteral("left over"));
    first.setMousePointer(0);
    first.Label3_Click();
    t.program.about.get()->Form_Click();

    Form1 &second = *t.program.form1.get();
    // The event loop has not run since the first window was left, so that object still exists and
    // its address cannot have been given to the second.
    QVERIFY(&second != &first);
    QCOMPARE(second.Label1.foreColor(), forms::COLOR_GRAYTEXT);
    QCOMPARE(second.lblOkay.foreColor(), theme::cyan);
    QCOMPARE(second.Shape1.shape(), 0);
    QCOMPARE(second.Shape1.backColor(), theme::navy);
    QVERIFY(second.Text1.text().isEmpty());
    QCOMPARE(second.mousePointer(), 3);
}

void TestLifecycle::systemClosingAWindowEndsTheProgram_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<bool>("byCloseCall");
    for (Window window : everyWindow) {
        // One row sends a bare close event to the window, the other calls QWidget::close, which
        // sends such an event itself.
        QTest::addRow("close event to the %s", nameOf(window)) << window << false;
        QTest::addRow("close() on the %s", nameOf(window)) << window << true;
    }
}

void TestLifecycle::systemClosingAWindowEndsTheProgram()
{
    QFETCH(Window, window);
    QFETCH(bool, byCloseCall);
    TestProgram t;
    const QPointer<forms::Form> form = reach(t, window);
    QVERIFY(form);
    // Captures the guard by reference, so the second call below uses what it holds by then.
    const auto close = [&form, byCloseCall] {
        if (byCloseCall) {
            form->close();
        } else {
            QCloseEvent event;
            QCoreApplication::sendEvent(form, &event);
        }
    };
    close();
    // Checked before any settling: closing a window ends the program at once, whereas after an
    // unload the end waits for the event loop.
    QVERIFY(t.program.ended());
    QCOMPARE(t.endCount, 1);
    QCOMPARE(t.program.loadedCount(), 0);
    QCOMPARE(visibleWindows(), 0);
    // A second close of the same window, still waiting to be destroyed.
    if (form)
        close();
    QVERIFY_SETTLED_ON(t, Window::None, QByteArray("after the close"));
    QVERIFY(form.isNull());
}

QTEST_MAIN(TestLifecycle)
#include "tst_lifecycle.moc"
