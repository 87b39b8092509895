// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QtTest>

#include "engine/module1.h"
#include "engine/personalitytexts.h"
#include "tests/app/moves.h"
#include "tests/app/testprogram.h"
#include "tests/forms/designchecks.h"
#include "tests/forms/readingchecks.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/frminterpreting.h"

namespace {

using namespace theme;

// Names whose numbers the tests rely on.
const QString ted = QStringLiteral("Ted");          // 4 + 5 + 4 = 13 gives 4
// The digits are added until one is left: 19 gives 1 + 9 = 10, then 1 + 0 = 1.
const QString maryAnn = QStringLiteral("Mary Ann"); // 19 gives 1
const QString hal = QStringLiteral("Hal");          // 5 + 1 + 3 = 9

} // namespace

// QTest::addColumn and QFETCH carry their values through Qt's metatype system. The macro has to
// stand at global scope, outside the unnamed namespace, and ahead of the first use as a column
// type.
Q_DECLARE_METATYPE(desktop::TitleBars)

class TestForm2 : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds this slot by its name and runs it once before the first test, so the fonts and
    // the accessibility support are in place before any form is built.
    void initTestCase()
    {
        forms::registerFonts();
        forms::registerAccessibility();
    }
    void designValuesWhenShown();
    void titleBarByPlatform_data();
    void titleBarByPlatform();
    void labelDesignValues_data();
    void labelDesignValues();
    void loadSetsCaptionBeforeLabelsAreWritten();
    void captionKeepsNameAsTyped_data();
    void captionKeepsNameAsTyped();
    void againStartsOver_data();
    void againStartsOver();
    void otherKeysDoNothing_data();
    void otherKeysDoNothing();
    void exitEndsTheProgram();
    void secondNameLoadsResultAfresh();
    void screenReaderReadsTheResult_data();
    void screenReaderReadsTheResult();
};

void TestForm2::designValuesWhenShown()
{
    // Each test builds its own TestProgram, so state, counters and loaded forms don't carry over
    // from one test or data row to the next.
    TestProgram t;
    Form2 &form = *reach<Form2>(t, ted);

    // The size is in twips, at 15 to the pixel: 8460 / 15 = 564 and 6240 / 15 = 416, the client
    // size that titleBarByPlatform expects.
    checkWindowDesign(form, {{8460, 6240}, navy, true, true});
    QVERIFY(form.Label1.wordWrap());
    checkTimerDesign(form.Timer1, 100);
    // A count of 1 means that the windows passed on the way to the result are unloaded by now, not
    // just hidden.
    QCOMPARE(t.program.loadedCount(), 1);
}

// With a drawn bar the window grows around an unchanged client area. The bar is 360 / 15 = 24
// pixels high, so the client starts at y = 1 + 24 = 25. The width is 564 + 2 = 566 and the height
// 25 + 416 + 1 = 442, with one border pixel on each side.
void TestForm2::titleBarByPlatform_data()
{
    QTest::addColumn<desktop::TitleBars>("titleBars");
    QTest::addColumn<bool>("frameless");
    QTest::addColumn<QRect>("client");
    QTest::addColumn<QSize>("window");
    QTest::newRow("the window manager's, on X")
        << desktop::TitleBars::WindowManager << false << QRect(0, 0, 564, 416) << QSize(564, 416);
    // 360 twips of title bar inside the drawn 1-pixel border.
    QTest::newRow("drawn by the program, on Wayland")
        << desktop::TitleBars::Drawn << true << QRect(1, 25, 564, 416) << QSize(566, 442);
}

void TestForm2::titleBarByPlatform()
{
    QFETCH(desktop::TitleBars, titleBars);
    QFETCH(bool, frameless);
    QFETCH(QRect, client);
    QFETCH(QSize, window);
    // The kind of title bar is given to the program before any form exists, so the result window
    // is built with it from the start.
    TestProgram t(desktop::Motion::Animated, titleBars);
    Form2 &form = *reach<Form2>(t, ted);
    QCOMPARE(form.windowFlags().testFlag(Qt::FramelessWindowHint), frameless);
    QCOMPARE(form.client()->geometry(), client);
    QCOMPARE(form.size(), window);
    if (!frameless)
        return;

    // The caption and the icon at the start; at the end, where Qt's own
    // Wayland title bar has its minimise, maximise and close buttons,
    // nothing but the bar's background.
    const QImage image = form.grab().toImage();
    // Counting distinct colours tells whether something is painted there without a reference
    // picture, which would depend on how the font is rendered.
    QSet<QRgb> captionEnd, buttonEnd;
    // Rows 1 to 24 are the bar itself: row 0 is the border and row 25 is the first of the client
    // area.
    for (int y = 1; y < client.top(); ++y) {
        for (int x = 1; x < 250; ++x)
            captionEnd.insert(image.pixel(x, y));
        // These are the last 120 pixels before the right border: x runs from 566 - 121 = 445 to
        // 564, and 565 is left out because it is the border.
        for (int x = window.width() - 121; x < window.width() - 1; ++x)
            buttonEnd.insert(image.pixel(x, y));
    }
    // An empty bar would give a single colour, so more than two shows that something is drawn at
    // the start. The count is passed as the message to make a failure readable.
    QVERIFY2(captionEnd.size() > 2, qPrintable(QString::number(captionEnd.size())));
    QCOMPARE(buttonEnd.size(), 1);
    QCOMPARE(form.windowTitle(), QStringLiteral("INTERPRETATION RESULT - 'Ted'"));
}

// The expected font sizes are pixels at 96 to the inch: 14.25 points is 14.25 * 96 / 72 = 19, 12
// points is 16 and 15.75 points is 21. Positions and sizes are in twips. The texts are those for
// number 4, so the test has to enter Ted.
void TestForm2::labelDesignValues_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<ControlDesign>("design");
    const Qt::Alignment left = Qt::AlignLeft;
    QTest::newRow("Label2, the heading, Garamond 14.25 bold")
        << "Label2"
        << ControlDesign{{2760, 480, 3615, 495},
                         "Your Personality is No. 4",
                         cyan,
                         true,
                         left,
                         garamondFamily,
                         19,
                         true,
                         false};
    QTest::newRow("Label1, the text, Garamond 12 regular")
        << "Label1" << ControlDesign{{840, 1200, 6975, 4095}, textFor(4), white, true, left,
                                     garamondFamily,          16,         false, false};
    QTest::newRow("Label3, Again, Garamond 15.75 bold")
        << "Label3" << ControlDesign{{3000, 5520, 975, 495}, "&Again", cyan, true, left,
                                     garamondFamily,         21,       true, false};
    QTest::newRow("Label4, Exit, Garamond 15.75 bold")
        << "Label4" << ControlDesign{{4800, 5520, 735, 495}, "E&xit", cyan, true, left,
                                     garamondFamily,         21,      true, false};
}

void TestForm2::labelDesignValues()
{
    QFETCH(QString, label);
    QFETCH(ControlDesign, design);
    TestProgram t;
    Form2 &form = *reach<Form2>(t, ted);
    // A name that matches none of the first three falls through to Label4, so a row for a further
    // label needs its own branch here.
    const forms::Label *const control = label == "Label1"   ? &form.Label1
                                        : label == "Label2" ? &form.Label2
                                        : label == "Label3" ? &form.Label3
                                                            : &form.Label4;
    checkLabelDesign(*control, design, navy);
}

// Loads the form directly, without typing a name or showing the window, to catch the moment when
// the caption is set and the timer runs but both result labels are still empty. Going through
// reach would end after that moment.
void TestForm2::loadSetsCaptionBeforeLabelsAreWritten()
{
    TestProgram t;
    // The reset comes before the name is stored, so it cannot disturb the name that the load
    // reads.
    engine::reset(t.state);
    t.state.enteredName = u"Mary Ann";
    Form2 &form = t.program.form2.load();
    QVERIFY(!form.isVisible());
    QCOMPARE(form.windowTitle(), QStringLiteral("INTERPRETATION RESULT - 'Mary Ann'"));
    QVERIFY(form.Label1.caption().isEmpty());
    QVERIFY(form.Label2.caption().isEmpty());
    QVERIFY(form.Timer1.isActive());
}

void TestForm2::captionKeepsNameAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("typed");
    QTest::newRow("upper and lower case as typed") << QStringLiteral("Mary Ann") << true;
    QTest::newRow("lower case stays lower case") << QStringLiteral("mary ann") << true;
    QTest::newRow("spaces at start and end stay inside the quotes")
        << QStringLiteral("  Mary Ann   ") << true;
    QTest::newRow("a character outside ASCII is kept") << QStringLiteral("Zo\u00eb") << true;
    // Read as UTF-16 with a byte order, these would be dropped or swap the rest.
    QTest::newRow("a leading U+FEFF is kept") << QStringLiteral("\ufeffAnn") << true;
    // No key gives it, the box refuses it typed; the state holds what it holds.
    QTest::newRow("a leading U+FFFE is kept, the rest unswapped")
        << QStringLiteral("\ufffeAnn") << false;
}

void TestForm2::captionKeepsNameAsTyped()
{
    QFETCH(QString, name);
    QFETCH(bool, typed);
    TestProgram t;
    // A name that can't be typed takes another way: the test starts from the pause with the name
    // given directly, and ticks it through until the result window is loaded.
    if (!typed) {
        tickPause(pauseFor(t, name, 1), 7);
        betweenActions();
    }
    // On the untyped path the form is fetched from the program, so the check below must come
    // before the pointer is used.
    Form2 *form = typed ? reach<Form2>(t, name) : t.program.form2.get();
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), "INTERPRETATION RESULT - '" + name + "'");
}

void TestForm2::againStartsOver_data() { addMoveRows(Window::Result, Window::Main); }

void TestForm2::againStartsOver()
{
    QFETCH(Move, move);
    TestProgram t;
    // A QPointer turns null when its object is destroyed, so it can still be examined after the
    // move has closed the form. A plain reference would dangle.
    QPointer<Form2> form = reach<Form2>(t, maryAnn);
    // Checking for 1 first gives the later 0 its meaning: the number was set and then cleared by
    // the move.
    QCOMPARE(t.state.personalityNo, 1);

    move.make(*form);

    QVERIFY(!t.program.form2.isLoaded());
    QCOMPARE(t.state.personalityNo, 0);
    checkBackInFreshMainWindow(t, form);
}

void TestForm2::otherKeysDoNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier);
    QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier);
    QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("letter a") << int(Qt::Key_A) << int(Qt::NoModifier);
    QTest::newRow("letter X with shift") << int(Qt::Key_X) << int(Qt::ShiftModifier);
    QTest::newRow("digit 1") << int(Qt::Key_1) << int(Qt::NoModifier);
    // The captions "&Again" and "E&xit" mark these letters as access keys, yet the rows expect
    // that pressing them with Alt leaves the window as it is.
    QTest::newRow("Alt+A, the Again access key") << int(Qt::Key_A) << int(Qt::AltModifier);
    QTest::newRow("Alt+X, the Exit access key") << int(Qt::Key_X) << int(Qt::AltModifier);
    QTest::newRow("Ctrl+C, a control code") << int(Qt::Key_C) << int(Qt::ControlModifier);
    QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier);
    QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier);
}

void TestForm2::otherKeysDoNothing()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TestProgram t;
    Form2 &form = *reach<Form2>(t, maryAnn);
    const QString title = form.windowTitle();

    QTest::keyClick(&form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Pending events are let through first, so an effect that a key merely queued would show up in
    // the checks below.
    TestProgram::settle();

    QVERIFY(t.program.form2.isLoaded());
    // Comparing addresses also rules out that the form was unloaded and loaded again, which
    // isLoaded alone would miss.
    QCOMPARE(t.program.form2.get(), &form);
    QVERIFY(form.isVisible());
    QVERIFY(!t.program.form1.isLoaded());
    QCOMPARE(t.program.loadedCount(), 1);
    QCOMPARE(t.state.personalityNo, 1);
    QCOMPARE(form.windowTitle(), title);
    QCOMPARE(t.endCount, 0);
    QVERIFY(!t.program.ended());
}

void TestForm2::exitEndsTheProgram()
{
    TestProgram t;
    Form2 &form = *reach<Form2>(t, maryAnn);
    // The click unloads the form, so the reference must not be used after this line.
    QTest::mouseClick(&form.Label4, Qt::LeftButton);

    QCOMPARE(t.endCount, 1);
    QVERIFY(t.program.ended());
    QCOMPARE(t.program.loadedCount(), 0);
    QCOMPARE(visibleWindows(), 0);
    // The same checks are repeated once pending events have run, to catch a second end or a window
    // opened by something left in the queue.
    TestProgram::settle();
    QCOMPARE(t.endCount, 1);
    QCOMPARE(t.program.loadedCount(), 0);
    QCOMPARE(visibleWindows(), 0);
}

void TestForm2::secondNameLoadsResultAfresh()
{
    TestProgram t;
    QPointer<Form2> first = reach<Form2>(t, maryAnn);
    QVERIFY(first);
    const std::int16_t firstNumber = t.state.personalityNo;
    // The scripted 0.0 makes the colour choice predictable: the tick that follows must pick
    // palette entry 0. Calling the handler directly saves waiting for the timer.
    t.random.script({0.0});
    first->Timer1_Timer();
    QCOMPARE(first->Label3.foreColor(), forms::paletteColor(0));
    first->Label3_Click();
    TestProgram::settle();
    // The first form must be destroyed, not just hidden, or the second result could come from the
    // same object.
    QVERIFY(first.isNull());

    Form2 *second = reach<Form2>(t, QStringLiteral("bob"));
    QVERIFY(second);
    const std::int16_t secondNumber = t.state.personalityNo;
    // With equal numbers, the heading and text checks below would also pass on values left over
    // from the first name.
    QVERIFY(secondNumber != firstNumber);
    QCOMPARE(second->windowTitle(), QStringLiteral("INTERPRETATION RESULT - 'bob'"));
    QCOMPARE(second->Label2.caption(), "Your Personality is No. " + QString::number(secondNumber));
    QCOMPARE(second->Label1.caption(), textFor(secondNumber));
    // The colour that the tick gave the first form must not survive: Label3 starts again in its
    // design colour.
    QCOMPARE(second->Label3.foreColor(), cyan);
    TestProgram::settle();
    QCOMPARE(t.endCount, 0);
    QCOMPARE(t.program.loadedCount(), 1);
}

// "window" and "focus" stand for the form and its focused area; the other parts are looked up
// among the names passed to controlsNamed. The expected texts are for Hal, whose number is 9.
void TestForm2::screenReaderReadsTheResult_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<Reading>("reading");
    QTest::newRow("a dialog named by its caption")
        << "window"
        << Reading{QAccessible::Dialog, QStringLiteral("INTERPRETATION RESULT - 'Hal'"),
                   holdStillHint()};
    // The window's own area holds the focus; no button names it.
    QTest::newRow("the focused area says what Enter does")
        << "focus" << Reading{QAccessible::Client, {}, QStringLiteral("Press Enter for Again")};
    QTest::newRow("the text") << "Label1" << Reading{QAccessible::StaticText, textFor(9)};
    QTest::newRow("the heading") << "Label2"
                                 << Reading{QAccessible::StaticText,
                                            QStringLiteral("Your Personality is No. 9")};
    // The name is read without the ampersand that marks the access key in the caption "&Again".
    QTest::newRow("Again") << "Label3" << Reading{QAccessible::Button, QStringLiteral("Again")};
    QTest::newRow("Exit") << "Label4" << Reading{QAccessible::Button, QStringLiteral("Exit")};
}

void TestForm2::screenReaderReadsTheResult()
{
    QFETCH(QString, part);
    QFETCH(Reading, reading);
    TestProgram t;
    Form2 &form = *reach<Form2>(t, hal);
    // The "focus" row relies on this: the client area has the focus, not one of the labels.
    QCOMPARE(form.focusWidget(), form.client());
    checkReading(form, part, reading,
                 controlsNamed({{"Label1", &form.Label1},
                                {"Label2", &form.Label2},
                                {"Label3", &form.Label3},
                                {"Label4", &form.Label4}}));
}

// Creates the application object and runs the private slots as tests. The moc output is included
// below because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestForm2)
#include "tst_form2.moc"
