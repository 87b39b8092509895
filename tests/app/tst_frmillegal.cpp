// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QPointer>
#include <QtTest>
#include <functional>

#include "tests/app/moves.h"
#include "tests/app/roads.h"
#include "tests/app/testprogram.h"
#include "tests/forms/designchecks.h"
#include "tests/forms/readingchecks.h"
#include "windows/form1.h"
#include "windows/frmillegal.h"
#include "windows/frminterpreting.h"

namespace {

using namespace theme;

} // namespace

// Covers the notice shown for a name that cannot be used. The tests reach it by the roads that
// lead there, such as a forbidden key, an empty name or a name of spaces, and expect the same
// window at the end of each. Only the moves listed in the shared table may lead back to the main
// window; other keys and clicks must leave the notice and the typed letters alone. Timer ticks are
// called by hand with scripted random numbers, so the colours can be foretold.
class TestFrmIllegal : public QObject {
    Q_OBJECT

private slots:
    // Done once for the whole class, before a form asks for its fonts or a test for its accessible
    // interface.
    void initTestCase()
    {
        forms::registerFonts();
        forms::registerAccessibility();
    }
    void designValuesWhenShown_data();
    void designValuesWhenShown();
    void labelDesignValues_data();
    void labelDesignValues();
    void okayLeadsToFreshMainWindow_data();
    void okayLeadsToFreshMainWindow();
    void otherKeysLeaveNoticeShown_data();
    void otherKeysLeaveNoticeShown();
    void clicksBesideOkayChangeNothing_data();
    void clicksBesideOkayChangeNothing();
    void everyShowingStartsFromDesign();
    void screenReaderReadsTheNotice_data();
    void screenReaderReadsTheNotice();
};

void TestFrmIllegal::designValuesWhenShown_data()
{
    QTest::addColumn<QString>("road");
    // One row for each road, filled in by the helper itself: the road's column has to be the first
    // one.
    addRowsForEach(noticeRoads);
}

void TestFrmIllegal::designValuesWhenShown()
{
    QFETCH(QString, road);
    TestProgram t;
    frmillegal *notice = reach<frmillegal>(t, road);
    QVERIFY(notice);
    const frmillegal &form = *notice;

    // 4680 by 2295 twips are 312 by 153 pixels at 100 %.
    checkWindowDesign(form, {{4680, 2295}, navy, false, false});
    QVERIFY(!t.program.form1.isLoaded());
    // The notice stands alone: the main window that led here is unloaded.
    QCOMPARE(t.program.loadedCount(), 1);
    QCOMPARE(t.endCount, 0);
    checkTimerDesign(form.Timer1, 100);
}

void TestFrmIllegal::labelDesignValues_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("label");
    QTest::addColumn<ControlDesign>("design");
    // Each entry is crossed with every road, so both labels are checked however the notice was
    // reached. Font heights are in pixels: 14.25 points x 96 / 72 = 19, and 15.75 points give 21.
    const struct {
        const char *row;
        const char *label;
        ControlDesign design;
    } labels[] = {
        {"Label1, the message, Garamond 14.25: ",
         "Label1",
         {{960, 480, 3135, 375},
          "Please Enter a Valid Name !",
          cyan,
          true,
          Qt::AlignLeft,
          garamondFamily,
          19,
          false,
          false}},
        {"Label2, Okay, Garamond 15.75 bold: ",
         "Label2",
         {{1920, 1440, 735, 375},
          "&Okay",
          cyan,
          true,
          Qt::AlignLeft,
          garamondFamily,
          21,
          true,
          false}},
    };
    // The helper fills the road, then the lambda adds label and design, so the order must stay
    // that of the columns above.
    for (const auto &l : labels)
        addRowsForEach(noticeRoads, l.row,
                       [&l](QTestData &row) { row << QString(l.label) << l.design; });
}

void TestFrmIllegal::labelDesignValues()
{
    QFETCH(QString, road);
    QFETCH(QString, label);
    QFETCH(ControlDesign, design);
    TestProgram t;
    frmillegal *notice = reach<frmillegal>(t, road);
    QVERIFY(notice);
    // Whatever is not "Label1" is checked as Label2, so a third label would need a branch here.
    checkLabelDesign(label == "Label1" ? notice->Label1 : notice->Label2, design, navy);
}

void TestFrmIllegal::okayLeadsToFreshMainWindow_data()
{
    addMoveRows(Window::Notice, Window::Main);
}

void TestFrmIllegal::okayLeadsToFreshMainWindow()
{
    QFETCH(Move, move);
    TestProgram t;
    QPointer<frmillegal> notice = reach<frmillegal>(t, forbiddenKey);
    QVERIFY(notice);
    // Lets queued work finish first, so the log is read as it stays while the notice is shown.
    TestProgram::settle();
    // The letters typed before the forbidden key stay in the log until the
    // main window's Load resets it.
    QCOMPARE(t.state.logPos, 2);

    move.make(*notice);

    // The form is unloaded, but its object must still exist for Timer1 to be read. That is why
    // these two checks stand before the common one, which gets the QPointer to follow the form's
    // end.
    QVERIFY(!t.program.illegal.isLoaded());
    QVERIFY(!notice->Timer1.isActive());
    checkBackInFreshMainWindow(t, notice);
}

void TestFrmIllegal::otherKeysLeaveNoticeShown_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Escape does not end the program here")
        << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier);
    QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier);
    QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("letter o") << int(Qt::Key_O) << int(Qt::NoModifier);
    QTest::newRow("letter Z with shift") << int(Qt::Key_Z) << int(Qt::ShiftModifier);
    QTest::newRow("digit 0") << int(Qt::Key_0) << int(Qt::NoModifier);
    QTest::newRow("digit 9") << int(Qt::Key_9) << int(Qt::NoModifier);
    // The caption "&Okay" underlines the O, yet the key combination must not act as a click on it.
    QTest::newRow("Alt+O, the Okay access key") << int(Qt::Key_O) << int(Qt::AltModifier);
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier);
    QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier);
    QTest::newRow("left arrow") << int(Qt::Key_Left) << int(Qt::NoModifier);
}

// Starts from an empty name. Each key goes to the window as a real event, and events are settled
// before the checks, so a close that was only queued would be noticed too.
void TestFrmIllegal::otherKeysLeaveNoticeShown()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TestProgram t;
    frmillegal *notice = reach<frmillegal>(t, emptyName);
    QVERIFY(notice);

    QTest::keyClick(notice, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    TestProgram::settle();

    // The same object must still be loaded: a notice closed and shown anew would look alike but
    // fail here.
    QCOMPARE(t.program.illegal.get(), notice);
    QVERIFY(notice->isVisible());
    QVERIFY(!t.program.form1.isLoaded());
    QCOMPARE(t.program.loadedCount(), 1);
    QCOMPARE(t.endCount, 0);
    QVERIFY(!t.program.ended());
    // Cyan is the design colour, so the key has not recoloured Okay either.
    QCOMPARE(notice->Label2.foreColor(), cyan);
}

void TestFrmIllegal::clicksBesideOkayChangeNothing_data()
{
    QTest::addColumn<bool>("onMessage");
    QTest::newRow("click on the message") << true;
    QTest::newRow("click on the background") << false;
}

void TestFrmIllegal::clicksBesideOkayChangeNothing()
{
    QFETCH(bool, onMessage);
    TestProgram t;
    frmillegal *notice = reach<frmillegal>(t, forbiddenKey);
    QVERIFY(notice);
    // A copy of the whole state, not a reference; otherwise the comparisons below would hold the
    // state against itself.
    const engine::Module1 before = t.state;

    if (onMessage)
        QTest::mouseClick(&notice->Label1, Qt::LeftButton);
    else
        QTest::mouseClick(notice->client(), Qt::LeftButton, {}, QPoint(5, 5));
    TestProgram::settle();

    QCOMPARE(t.program.illegal.get(), notice);
    QVERIFY(notice->isVisible());
    QVERIFY(!t.program.form1.isLoaded());
    QCOMPARE(t.endCount, 0);
    QCOMPARE(t.state.logPos, before.logPos);
    QVERIFY(t.state.letterLog == before.letterLog);
    QCOMPARE(notice->Label1.caption(), QStringLiteral("Please Enter a Valid Name !"));
}

// Shows the notice four times in one program and recolours Okay each time, so a colour left over
// from an earlier showing would be seen in the next round.
void TestFrmIllegal::everyShowingStartsFromDesign()
{
    TestProgram t;
    QList<QPointer<frmillegal>> earlier;
    // The first road comes again at the end, after the others have been used.
    for (const QString &road : {forbiddenKey, emptyName, nameOfSpaces, forbiddenKey}) {
        frmillegal *notice = reach<frmillegal>(t, road);
        QVERIFY(notice);
        // All former notices must be destroyed by now, not merely hidden.
        for (const QPointer<frmillegal> &gone : std::as_const(earlier))
            QVERIFY(gone.isNull());
        QCOMPARE(notice->Label2.foreColor(), cyan);
        QCOMPARE(notice->Label2.caption(), QStringLiteral("&Okay"));
        QVERIFY(notice->Timer1.isActive());
        // One scripted number for one tick: 0.0 picks the first palette colour, so the result is
        // fixed. The tick is called directly instead of waiting for the timer.
        t.random.script({0.0});
        notice->Timer1_Timer();
        QCOMPARE(notice->Label2.foreColor(), forms::paletteColor(0));
        // Remembered before the click, while the pointer is still valid; the QPointer turns null
        // once the form is destroyed.
        earlier.append(notice);
        notice->Label2_Click();
        TestProgram::settle();
        // The next round types its road into this main window, so it has to be back first.
        QVERIFY(t.program.form1.isLoaded());
        QCOMPARE(t.endCount, 0);
    }
}

void TestFrmIllegal::screenReaderReadsTheNotice_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<Reading>("reading");
    const QString message = QStringLiteral("Please Enter a Valid Name !");
    QTest::newRow("an alert named by its message")
        << "window" << Reading{QAccessible::AlertMessage, message, holdStillHint()};
    // The window's own area holds the focus; the Okay button does not name it.
    QTest::newRow("the focused area says what Enter does")
        << "focus" << Reading{QAccessible::Client, {}, QStringLiteral("Press Enter to go back")};
    QTest::newRow("the message") << "Label1" << Reading{QAccessible::StaticText, message};
    // The caption is "&Okay", but the ampersand only marks the access key and must not be read
    // out.
    QTest::newRow("Okay") << "Label2" << Reading{QAccessible::Button, QStringLiteral("Okay")};
}

void TestFrmIllegal::screenReaderReadsTheNotice()
{
    QFETCH(QString, part);
    QFETCH(Reading, reading);
    TestProgram t;
    frmillegal &notice = *reach<frmillegal>(t, forbiddenKey);
    // Confirms which widget the "focus" row is about before its reading is compared.
    QCOMPARE(notice.focusWidget(), notice.client());
    checkReading(notice, part, reading,
                 controlsNamed({{"Label1", &notice.Label1}, {"Label2", &notice.Label2}}));
}

// Supplies main() with a QApplication; the .moc include goes with the Q_OBJECT class declared in
// this .cpp file.
QTEST_MAIN(TestFrmIllegal)
#include "tst_frmillegal.moc"
