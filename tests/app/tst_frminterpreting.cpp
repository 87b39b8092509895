// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QPointer>
#include <QtTest>

#include "engine/module1.h"
#include "engine/personalitytexts.h"
#include "tests/app/testprogram.h"
#include "tests/forms/designchecks.h"
#include "tests/forms/readingchecks.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/frmillegal.h"
#include "windows/frminterpreting.h"

namespace {

using namespace theme;

} // namespace

// Follows the pause between a typed name and its result. Timer2 counts the ticks and on the
// seventh unloads the pause and shows Form2 for a number from 1 to 9, or the notice for another
// number; Timer3 belongs to the label's colour. Most tests set name and number through pauseFor(),
// the others type the name through reach(). Ticks are called by hand, so no test has to wait for
// the timers, and settle() then lets the unloaded form be destroyed.
class TestFrmInterpreting : public QObject {
    Q_OBJECT

private slots:
    // Run once before the first test, as the checks of fonts and readings rely on both
    // registrations.
    void initTestCase()
    {
        forms::registerFonts();
        forms::registerAccessibility();
    }
    void designValuesAfterLoad();
    void firstSixTicksChangeNothing();
    void seventhTickShowsTheResult_data();
    void seventhTickShowsTheResult();
    void numberOutsideOneToNineShowsTheNotice_data();
    void numberOutsideOneToNineShowsTheNotice();
    void nameOfSpacesTypedInFormOneShowsTheNotice();
    void secondNameWaitsSevenTicksAgain();
    void screenReaderReadsThePause_data();
    void screenReaderReadsThePause();
};

void TestFrmInterpreting::designValuesAfterLoad()
{
    TestProgram t;
    frminterpreting &form = pauseFor(t, QStringLiteral("Mary"), 4);

    // 4680 by 2490 twips are 312 by 166 pixels at 100 %.
    checkWindowDesign(form, {{4680, 2490}, navy, false, true});

    const ControlDesign label{{1440, 960, 2055, 375},
                              QStringLiteral("Interpreting......."),
                              teal,
                              true,
                              Qt::AlignLeft,
                              {QStringLiteral("Liberation Sans")},
                              16,
                              true,
                              false};
    checkLabelDesign(form.Label1, label, navy);

    checkTimerDesign(form.Timer2, 250);
    checkTimerDesign(form.Timer3, 100);
    // The count must start at zero, or the pause would end before its seventh tick.
    QCOMPARE(form.tickCount, 0);
    QCOMPARE(t.program.loadedCount(), 1);
}

void TestFrmInterpreting::firstSixTicksChangeNothing()
{
    TestProgram t;
    frminterpreting &form = pauseFor(t, QStringLiteral("Mary"), 4);
    // Six numbers for the six calls of Timer3_Timer() below; more rounds would need more numbers
    // here.
    t.random.script({0.2, 0.4, 0.6, 0.8, 0.99, 0.0});

    for (int n = 1; n <= 6; ++n) {
        form.Timer3_Timer();
        // Read between the two ticks: Timer3 may have recoloured the label just before, but Timer2
        // must leave that colour alone.
        const forms::OleColor colour = form.Label1.foreColor();
        form.Timer2_Timer();
        QCOMPARE(form.tickCount, n);
        QCOMPARE(form.Label1.foreColor(), colour);
        QCOMPARE(form.Label1.caption(), QStringLiteral("Interpreting......."));
        QVERIFY(form.isVisible());
        QVERIFY(t.program.interpreting.isLoaded());
        QVERIFY(!t.program.form2.isLoaded());
        QVERIFY(!t.program.illegal.isLoaded());
        QCOMPARE(t.program.loadedCount(), 1);
        QCOMPARE(t.state.personalityNo, 4);
    }
    // Queued work gets its turn, so an unload that was only posted by the sixth tick would show up
    // below.
    TestProgram::settle();
    QCOMPARE(t.endCount, 0);
    QVERIFY(t.program.interpreting.isLoaded());
}

void TestFrmInterpreting::seventhTickShowsTheResult_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    // Names with spaces around or inside them are among these, since the title must show the name
    // as typed: " Carl " gives ' Carl ' with both spaces.
    const char *const names[] = {"Ann",        "bob", " Carl ", "Dora Lee", "Eve",
                                 "Frank Owen", "Gus", "Hanna",  "Ida May"};
    // Rows count from 1 and the array from 0, so number 3 takes names[2]. The number is handed to
    // the pause directly and need not be worked out from the name.
    for (int n = 1; n <= 9; ++n)
        QTest::addRow("number %d", n) << n << QString::fromLatin1(names[n - 1]);
}

void TestFrmInterpreting::seventhTickShowsTheResult()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    TestProgram t;
    QPointer<frminterpreting> form = &pauseFor(t, name, std::int16_t(number));

    tickPause(*form, 7);

    // Read before settle(): the pause is already unloaded, but its object still exists, so its
    // visibility and its timers can be checked.
    QVERIFY(!t.program.interpreting.isLoaded());
    QVERIFY(!form->isVisible());
    QVERIFY(!form->Timer2.isActive());
    QVERIFY(!form->Timer3.isActive());
    QVERIFY(t.program.form2.isLoaded());
    Form2 &result = *t.program.form2.get();
    QVERIFY(result.isVisible());
    QCOMPARE(result.windowTitle(), "INTERPRETATION RESULT - '" + name + "'");
    QCOMPARE(result.Label1.caption(), textFor(number));
    // Adding the number to '0' gives one digit, such as '4' for 4; this holds only for the range 1
    // to 9 used here.
    QCOMPARE(result.Label2.caption(), "Your Personality is No. " + QString(QChar('0' + number)));
    QCOMPARE(t.program.loadedCount(), 1);

    // Only now is the form destroyed and the QPointer null. The result must outlive it.
    TestProgram::settle();
    QVERIFY(form.isNull());
    QCOMPARE(t.endCount, 0);
    QVERIFY(t.program.form2.isLoaded());
}

// 0 and 10 are the nearest numbers on either side of the valid range, and -1 stands for the
// negative ones.
void TestFrmInterpreting::numberOutsideOneToNineShowsTheNotice_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("zero, a name of spaces") << 0;
    QTest::newRow("negative") << -1;
    QTest::newRow("above nine") << 10;
}

void TestFrmInterpreting::numberOutsideOneToNineShowsTheNotice()
{
    QFETCH(int, number);
    TestProgram t;
    QPointer<frminterpreting> form = &pauseFor(t, QStringLiteral("   "), std::int16_t(number));

    // Six ticks must not give the bad number away early; it is judged on the seventh, just like a
    // valid one.
    tickPause(*form, 6);
    QVERIFY(t.program.interpreting.isLoaded());
    QVERIFY(!t.program.illegal.isLoaded());
    form->Timer2_Timer();

    QVERIFY(!t.program.interpreting.isLoaded());
    QVERIFY(!t.program.form2.isLoaded());
    QVERIFY(t.program.illegal.isLoaded());
    QVERIFY(t.program.illegal.get()->isVisible());
    QCOMPARE(t.program.loadedCount(), 1);

    TestProgram::settle();
    QVERIFY(form.isNull());
    QCOMPARE(t.endCount, 0);
    // The program must go on with the notice shown, not come to an end for want of a text.
    QVERIFY(!t.program.ended());
    QVERIFY(t.program.illegal.isLoaded());
}

void TestFrmInterpreting::nameOfSpacesTypedInFormOneShowsTheNotice()
{
    // Spaces are not an empty name: they go to the pause, whose number 0
    // then leads to the notice instead of a silent end.
    TestProgram t;
    // Typed into the main window, unlike the rows above, so the number 0 is worked out by the
    // program and not set by the test.
    QPointer<frminterpreting> pause = reach<frminterpreting>(t, QStringLiteral("   "));
    QVERIFY(pause);
    QCOMPARE(t.state.personalityNo, 0);
    tickPause(*pause, 6);
    QVERIFY(!t.program.illegal.isLoaded());
    pause->Timer2_Timer();
    QVERIFY(t.program.illegal.isLoaded());
    QVERIFY(!t.program.interpreting.isLoaded());
    QVERIFY(!t.program.form2.isLoaded());
    QVERIFY_SETTLED_ON(t, Window::Notice, QByteArray("after the seventh tick"));
    QVERIFY(pause.isNull());

    // The notice's Okay leads to a fresh main window, as always.
    QPointer<frmillegal> notice = t.program.illegal.get();
    notice->Label2_Click();
    checkBackInFreshMainWindow(t, notice);
}

void TestFrmInterpreting::secondNameWaitsSevenTicksAgain()
{
    // Every pause counts its own seven ticks from its load, not on from the
    // pause before.
    TestProgram t;
    QPointer<frminterpreting> first = reach<frminterpreting>(t, QStringLiteral("Mary Ann"));
    QVERIFY(first);
    tickPause(*first, 7);
    QVERIFY(t.program.form2.isLoaded());
    // Leaves the result, so that the second name can be typed in the same program; a new program
    // would hide a count carried over.
    t.program.form2.get()->Label3_Click();
    TestProgram::settle();
    QVERIFY(first.isNull());

    frminterpreting *second = reach<frminterpreting>(t, QStringLiteral("Bob"));
    QVERIFY(second);
    // A count carried over from the first pause would fail here, and the second pause would not
    // last its seven ticks.
    QCOMPARE(second->tickCount, 0);
    tickPause(*second, 6);
    QCOMPARE(second->tickCount, 6);
    QVERIFY(t.program.interpreting.isLoaded());
    QVERIFY(!t.program.form2.isLoaded());
    // The seventh tick is made alone, so the checks before and after it show that this very tick
    // brings the change.
    second->Timer2_Timer();
    QVERIFY(!t.program.interpreting.isLoaded());
    QVERIFY(t.program.form2.isLoaded());
    QCOMPARE(t.program.form2.get()->windowTitle(), QStringLiteral("INTERPRETATION RESULT - 'Bob'"));
    QVERIFY_SETTLED_ON(t, Window::Result, QByteArray("after the second pause"));
}

void TestFrmInterpreting::screenReaderReadsThePause_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<Reading>("reading");
    // A screen reader passes over a one-word label in a dialog: the
    // dialog's own name carries the word.
    QTest::newRow("a dialog named Interpreting")
        << "window"
        << Reading{QAccessible::Dialog, QStringLiteral("Interpreting"), holdStillHint()};
    QTest::newRow("the label") << "Label1"
                               << Reading{QAccessible::StaticText,
                                          QStringLiteral("Interpreting.......")};
}

void TestFrmInterpreting::screenReaderReadsThePause()
{
    QFETCH(QString, part);
    QFETCH(Reading, reading);
    TestProgram t;
    frminterpreting &pause = *reach<frminterpreting>(t);
    // The label is the one control here; "window" is no control and so is not in the map.
    checkReading(pause, part, reading, controlsNamed({{"Label1", &pause.Label1}}));
}

// Supplies main() with a QApplication; the .moc include must follow, since the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestFrmInterpreting)
#include "tst_frminterpreting.moc"
