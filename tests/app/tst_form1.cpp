// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QSet>
#include <QStyleHints>
#include <QtTest>
#include <functional>

#include "tests/app/roads.h"
#include "tests/app/testprogram.h"
#include "tests/forms/designchecks.h"
#include "tests/forms/readingchecks.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/frmabout.h"
#include "windows/frmillegal.h"
#include "windows/frminterpreting.h"

namespace {

using namespace theme;

// How a text reaches the box without a key press.
enum class Delivery { SetText, Insert, PasteKey, PasteMenu, MiddleClick, Drop };

// The ways to run Okay: a mouse click, the label's click handler, Enter.
enum class Press { Click, ClickHandler, Enter };

// The ways to About: a click on it, F1 with the focus in the box, F1 with
// the focus nowhere in the window.
enum class ToAbout { Click, HelpKeyInTheBox, HelpKeyOffTheBox };

// The main window's controls by their names, and "window" for its bare area.
ControlLookup controlsOf(Form1 &form)
{
    // The one table that turns the names in the data rows into objects: moveOver, the design
    // checks and the screen reader checks all look controls up through it, so a control named in a
    // new row must be listed here first. "window" stands for the client area, not for the form
    // itself.
    return controlsNamed({{"window", form.client()},
                          {"Text1", &form.Text1},
                          {"Label4", &form.Label4},
                          {"Label3", &form.Label3},
                          {"lblOkay", &form.lblOkay},
                          {"Label2", &form.Label2},
                          {"Label1", &form.Label1},
                          {"Shape1", &form.Shape1}});
}

// The names are those of the data rows, such as "lblOkay". The cast gives null for an object that
// is no widget, and the callers use the result without asking.
QWidget *control(Form1 &form, const QString &name)
{
    return qobject_cast<QWidget *>(controlsOf(form)(name));
}

// A real mouse move over the middle of a control (or a bare spot of the
// window), found by the window system as a user's pointer would be.
void moveOver(Form1 &form, const QString &name)
{
    // Left of and above every label and the name box: the nearest of them start 480 twips in,
    // which is 480 / 15 = 32 pixels, well beyond 8.
    const QPoint bareSpot(8, 8);
    QWidget *target = control(form, name);
    // mouseMove on a window takes coordinates of the whole window, while the controls know their
    // places only within their parents, so both kinds of spot are mapped to the form first.
    const QPoint at = name == QLatin1String("window")
                          ? form.client()->mapTo(&form, bareSpot)
                          : target->mapTo(&form, target->rect().center());
    QTest::mouseMove(form.windowHandle(), at);
}

// Two key names stand for chords and are pressed as such; without the branches "Ctrl+V" would be
// typed as six separate characters. Any other text goes in character by character.
void typeKey(QWidget *target, const QString &key)
{
    // The letter is sent with the Control modifier in one event, as the box sees it from a
    // keyboard. No separate press of Control itself is sent.
    if (key == QLatin1String("Ctrl+V"))
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    else if (key == QLatin1String("Ctrl+C"))
        QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
    else
        QTest::keyClicks(target, key);
}

} // namespace

// Test data columns can hold these enums only as metatypes. The macro has to stand at global
// scope, which is why it follows the end of the unnamed namespace.
Q_DECLARE_METATYPE(Delivery)
Q_DECLARE_METATYPE(Press)
Q_DECLARE_METATYPE(ToAbout)

class TestForm1 : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot once, before the first test. The tests then each build a TestProgram
    // of their own, so what is registered here is what they all share.
    void initTestCase()
    {
        // Comes before any window is made: the design checks ask for the font really in use, and
        // without the program's own families Qt would silently put another one in their place.
        forms::registerFonts();
        forms::registerAccessibility();
    }

    // Qt Test runs the slots in the order declared here. A slot with a partner ending in _data
    // runs once for every row the partner adds, and the two are matched by name alone, so they
    // must be renamed together.
    void iconIsEmbedded();
    void windowDesignOnEveryLoad_data();
    void windowDesignOnEveryLoad();
    void controlDesignOnEveryLoad_data();
    void controlDesignOnEveryLoad();
    void captionsFitTheirLabels();

    // These tests call the timer handlers themselves instead of waiting for the timers, so the
    // number of ticks is exact and no test waits out an interval.
    void titleColourAlternatesFromGrey();
    void titleColourComparesTheStoredValue_data();
    void titleColourComparesTheStoredValue();
    void shapeTakesKindThenColour_data();
    void shapeTakesKindThenColour();
    void shapeDrawsItsKind_data();
    void shapeDrawsItsKind();
    void shapeTakesOnlyItsKindsAndColours();
    void caretStandsStillOnlyWithReducedMotion_data();
    void caretStandsStillOnlyWithReducedMotion();
    void caretBlinksAgainOnceNothingHoldsItStill_data();
    void caretBlinksAgainOnceNothingHoldsItStill();

    // The tests from here on send moves, clicks, keys and events to the window and then look at
    // which window is loaded and what the shared state holds.
    void pointerRule_data();
    void pointerRule();

    void nameAndEnterGoToThePause_data();
    void nameAndEnterGoToThePause();
    void escapeOrExitEndsAtOnce_data();
    void escapeOrExitEndsAtOnce();
    void forbiddenKeyShowsTheNotice_data();
    void forbiddenKeyShowsTheNotice();
    void emptyNameShowsTheNotice_data();
    void emptyNameShowsTheNotice();
    void textThatReachedTheBoxWithoutKeys_data();
    void textThatReachedTheBoxWithoutKeys();
    void pastedLineGoesInAtTheCaret_data();
    void pastedLineGoesInAtTheCaret();
    void composedTextReachesTheBoxWithoutKeyPress_data();
    void composedTextReachesTheBoxWithoutKeyPress();
    void longestTextIsComputed_data();
    void longestTextIsComputed();
    void okayTwiceInOneBurstHandsOverOnce_data();
    void okayTwiceInOneBurstHandsOverOnce();
    void aboutWithLettersTypedAndBack_data();
    void aboutWithLettersTypedAndBack();
    void helpKeyWithACommandModifierRunsNothing_data();
    void helpKeyWithACommandModifierRunsNothing();
    void altChordsRunNoAction_data();
    void altChordsRunNoAction();
    void screenReaderReadsTheMainWindow_data();
    void screenReaderReadsTheMainWindow();
    void accessKeysOnlyMoveTheFocusToTheBox_data();
    void accessKeysOnlyMoveTheFocusToTheBox();
};

// The program's icon, which every window but the notice shows, travels
// inside the program as the design's 32-pixel picture of at most 256 colours.
void TestForm1::iconIsEmbedded()
{
    // The ":/" path reads from the resources built into the program. A resource left out of the
    // build gives a null image, which the first check reports before the size is compared.
    const QImage icon(QStringLiteral(":/icon.png"));
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.size(), QSize(32, 32));
    // A set keeps each value once, so its size is the number of distinct colours among the 32 x 32
    // = 1024 pixels. The alpha is part of the value: one colour at two opacities counts as two.
    QSet<QRgb> colours;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            colours.insert(icon.pixel(x, y));
    QVERIFY2(colours.size() <= 256, qPrintable(QString::number(colours.size())));
}

// One row for each way the program comes to its main window, so that a window loaded again is held
// to the same design as the first one.
void TestForm1::windowDesignOnEveryLoad_data()
{
    QTest::addColumn<Road>("road");
    addRowsForEach(mainWindowRoads);
}

void TestForm1::windowDesignOnEveryLoad()
{
    // The road decides how the window was reached; every check after that is the same for all
    // roads. A single loaded window at the end of the road shows that the one it came from was
    // unloaded.
    QFETCH(Road, road);
    TestProgram t;
    Form1 &form = mainWindowBy(t, road);
    QCOMPARE(t.program.loadedCount(), 1);

    // The window: client area, no title bar, fixed size, navy, icon.
    checkWindowDesign(form, {{7815, 3420}, navy, false, true});
    // The design is given in twips, 15 to a pixel: 7815 / 15 = 521 and 3420 / 15 = 228.
    QCOMPARE(form.client()->size(), QSize(521, 228));
    // Equal minimum and maximum sizes are what keeps the window from being resized.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QCOMPARE(form.client()->palette().color(QPalette::Window), QColor(0x00, 0x00, 0x40));
    // The icon's pixels, made ready at build time, are icon.png's.
    QCOMPARE(
        form.windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32),
        QImage(QStringLiteral(":/icon.png")).convertToFormat(QImage::Format_ARGB32));
    // The pointer is checked twice, as the number the form stores and as the cursor Qt shows,
    // since either could be changed without the other. 3 goes with the I-beam and 0 with the
    // arrow.
    QCOMPARE(form.mousePointer(), 3);
    QCOMPARE(form.client()->cursor().shape(), Qt::IBeamCursor);
    // QFontInfo tells which font was really matched, while the form's QFont would only repeat the
    // name asked for. The size is 15.75 points at 96 dots per inch: 15.75 x 96 / 72 = 21 pixels.
    const QFontInfo windowFont(form.font());
    QCOMPARE(windowFont.family(), QStringLiteral("Vantrel Garamond"));
    QCOMPARE(windowFont.pixelSize(), 21);
    QVERIFY(windowFont.bold());

    // The shape covers the window and lies behind every other control.
    QCOMPARE(form.Shape1.geometry(), forms::twipsRect(0, 0, 7815, 3495));
    // The shape is 3495 / 15 = 233 pixels high in a client area of 228, so it runs 5 pixels past
    // the lower edge and leaves no strip of background there.
    QVERIFY(form.Shape1.isVisible());
    // Qt paints sibling widgets in the order of the parent's children, the first one lowest. A
    // control created before the shape would be hidden behind it.
    QCOMPARE(form.client()->children().first(), &form.Shape1);
    // A rectangle in the window's own navy: until the first tick of Timer2 the shape can't be told
    // from the background.
    QCOMPARE(form.Shape1.shape(), 0);
    QCOMPARE(form.Shape1.backColor(), navy);

    // Buttons show their access key underlined.
    for (const forms::ButtonLabel *button : {&form.lblOkay, &form.Label3, &form.Label4})
        QVERIFY(button->hasAccessKey());

    // The box starts empty and holds the focus, so a name can be typed at once without a click
    // into it.
    QVERIFY(form.Text1.text().isEmpty());
    QCOMPARE(form.focusWidget(), &form.Text1);
    QCOMPARE(form.Text1.palette().color(QPalette::Text), QColor(0x00, 0xC0, 0xC0));
    QCOMPARE(form.Text1.palette().color(QPalette::Base), QColor(0x00, 0x00, 0x40));
    // longestTextIsComputed fills the box with 32,767 characters and relies on this room.
    QVERIFY(form.Text1.maxLength() >= 32767);

    // All three timers run from the load, precise, at their intervals.
    checkTimerDesign(form.Timer1, 1000);
    // Timer2 and Timer3 share the interval of 100 ms, ten ticks to each one of Timer1's 1000 ms.
    checkTimerDesign(form.Timer2, 100);
    checkTimerDesign(form.Timer3, 100);

    // The log, the name and the number live in the program's state and outlast the windows, so a
    // new main window has to clear them; a road that led through a typed name would show what was
    // left over.
    QVERIFY(logIsReset(t.state));
    QVERIFY(t.state.enteredName.empty());
    QCOMPARE(t.state.personalityNo, 0);
    // Thirteen characters is the length of the word compared, so this checks how the first text
    // begins and leaves the rest of it open.
    QCOMPARE(t.state.personalityText[0].substr(0, 13), std::string_view("Individualism"));
}

// Crosses the roads with the six controls, so that each control is checked after each way of
// loading the window. The shape is not among them; windowDesignOnEveryLoad checks it.
void TestForm1::controlDesignOnEveryLoad_data()
{
    QTest::addColumn<Road>("road");
    QTest::addColumn<QString>("control");
    QTest::addColumn<ControlDesign>("design");

    const Qt::Alignment left = Qt::AlignLeft;
    // Places are in twips and font sizes in pixels, while the row titles name points: 20.25 x 4 /
    // 3 = 27, 15.75 x 4 / 3 = 21 and 12 x 4 / 3 = 16. Text1 leaves its caption, colour and
    // alignment blank, because the test checks only place and font for a control that is no label.
    const struct {
        const char *row;
        const char *control;
        ControlDesign design;
    } controls[] = {
        {"Label1, the title, Verdana 20.25 bold: ",
         "Label1",
         {{1080, 480, 6135, 495},
          "VANTREL  DEDADAVEVE",
          forms::COLOR_GRAYTEXT,
          false,
          left,
          sansFamilies,
          27,
          true,
          false}},
        {"Label2, the prompt, Garamond 12 bold: ",
         "Label2",
         {{480, 1560, 2775, 615},
          "Please Enter Full Name at your Birth :",
          cyan,
          false,
          left,
          garamondFamily,
          16,
          true,
          false}},
        {"lblOkay, Okay, Garamond 15.75 bold: ",
         "lblOkay",
         {{1680, 2520, 735, 375}, "&Okay", cyan, false, left, garamondFamily, 21, true, false}},
        {"Label3, About, Garamond 15.75 bold: ",
         "Label3",
         {{3600, 2520, 855, 375}, "&About", cyan, false, left, garamondFamily, 21, true, false}},
        {"Label4, Exit, Garamond 15.75 bold: ",
         "Label4",
         {{5520, 2520, 735, 375}, "&Exit", cyan, false, left, garamondFamily, 21, true, false}},
        {"Text1, the name box, Lucida Console 12 bold italic: ",
         "Text1",
         {{3480, 1560, 4095, 375}, {}, 0, false, {}, monoFamilies, 16, true, true}},
    };
    // The list of roads fills the first column and the lambda the other two, so its order must
    // follow that of the columns: control, then design. The text in c.row ends in a colon and a
    // space to lead into the name of the road.
    for (const auto &c : controls)
        addRowsForEach(mainWindowRoads, c.row,
                       [&c](QTestData &row) { row << QString(c.control) << c.design; });
}

void TestForm1::controlDesignOnEveryLoad()
{
    QFETCH(Road, road);
    QFETCH(QString, control);
    QFETCH(ControlDesign, design);
    TestProgram t;
    Form1 &form = mainWindowBy(t, road);
    // The leading colons are needed: the local string named control hides the helper function of
    // the same name.
    const QWidget *widget = ::control(form, control);
    // The label-buttons derive from forms::Label too, so five of the six controls take this branch
    // and Text1 takes the other. A control that changed its type would quietly get the shorter
    // check.
    if (const auto *label = qobject_cast<const forms::Label *>(widget)) {
        checkLabelDesign(*label, design, navy);
        QVERIFY(label->wordWrap());
    } else {
        checkPlaceAndFont(*widget, design);
    }
}

// Measures the captions with the fonts actually loaded, so a change of font, size or wording that
// would cut off a caption fails here.
void TestForm1::captionsFitTheirLabels()
{
    TestProgram t;
    Form1 &form = t.program.form1.show();
    for (const forms::Label *label : std::initializer_list<const forms::Label *>{
             &form.Label1, &form.Label2, &form.lblOkay, &form.Label3, &form.Label4}) {
        // The height the wrapped caption takes at the label's real width. The title has 495 / 15 =
        // 33 pixels of height for a 27 pixel font: one line has room, a second would not.
        const int needed = label->heightForWidth(label->width());
        QVERIFY2(needed <= label->height(), qPrintable(QStringLiteral("%1 needs %2 px of %3")
                                                           .arg(label->caption())
                                                           .arg(needed)
                                                           .arg(label->height())));
        // Wrapping can't help a single word that is wider than its label, and the height alone
        // would not show it, so the width is checked as well.
        QVERIFY2(label->minimumSizeHint().width() <= label->width(), qPrintable(label->caption()));
    }
}

// Grey is only the starting colour: the first tick leaves it and the ticks after that go back and
// forth between two others. Five ticks show two full rounds and that grey does not return.
void TestForm1::titleColourAlternatesFromGrey()
{
    TestProgram t;
    Form1 &form = t.program.form1.show();
    const forms::OleColor sequence[] = {forms::COLOR_ACTIVECAPTION, forms::COLOR_DESKTOP,
                                        forms::COLOR_ACTIVECAPTION, forms::COLOR_DESKTOP,
                                        forms::COLOR_ACTIVECAPTION};
    QCOMPARE(form.Label1.foreColor(), forms::COLOR_GRAYTEXT);
    for (forms::OleColor expected : sequence) {
        // Nothing in this loop runs the event loop, so the window's own timer can't add a tick
        // between two comparisons.
        form.Timer1_Timer();
        QCOMPARE(form.Label1.foreColor(), expected);
        // The stored colour may be a reference to a system colour; the palette holds what is
        // drawn. Checking both catches a label that takes the new value without showing it.
        QCOMPARE(form.Label1.palette().color(QPalette::WindowText), forms::toQColor(expected));
    }
}

// The rule behind the rows is that the active caption turns into the desktop colour and anything
// else into the active caption. The columns are plain unsigned numbers, hence the casts.
void TestForm1::titleColourComparesTheStoredValue_data()
{
    QTest::addColumn<uint>("before");
    QTest::addColumn<uint>("after");
    QTest::newRow("grey text gives the active caption")
        << uint(forms::COLOR_GRAYTEXT) << uint(forms::COLOR_ACTIVECAPTION);
    QTest::newRow("active caption gives the desktop")
        << uint(forms::COLOR_ACTIVECAPTION) << uint(forms::COLOR_DESKTOP);
    QTest::newRow("desktop gives the active caption")
        << uint(forms::COLOR_DESKTOP) << uint(forms::COLOR_ACTIVECAPTION);
    QTest::newRow("a palette colour gives the active caption")
        << uint(forms::paletteColor(4)) << uint(forms::COLOR_ACTIVECAPTION);
    // The same colour on screen, but not the reference: it is not the caption.
    const QColor drawn = forms::toQColor(forms::COLOR_ACTIVECAPTION);
    // Packs the colour with blue in the high byte and red in the low one: red 10, green 20 and
    // blue 30 give 30 x 65536 + 20 x 256 + 10, or 0x1E140A. The comparison is by number, so this
    // value counts as different although it looks the same.
    QTest::newRow("the active caption's own RGB gives the active caption")
        << uint(drawn.blue() << 16 | drawn.green() << 8 | drawn.red())
        << uint(forms::COLOR_ACTIVECAPTION);
}

void TestForm1::titleColourComparesTheStoredValue()
{
    QFETCH(uint, before);
    QFETCH(uint, after);
    TestProgram t;
    Form1 &form = t.program.form1.show();
    // Puts the title into the row's state directly, so that a single tick tells what that state
    // leads to, without the ticks that would normally come before it.
    form.Label1.setForeColor(before);
    form.Timer1_Timer();
    QCOMPARE(form.Label1.foreColor(), after);
}

// The first two columns are random draws from 0 up to but not including 1, the last two the
// numbers that must come of them.
void TestForm1::shapeTakesKindThenColour_data()
{
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("colour");
    // A draw is multiplied by 5 and rounded, a half going to the even neighbour: 0.5 gives 2.5 and
    // so 2, 0.3 gives 1.5 and so 2, 0.7 gives 3.5 and so 4, 0.1 gives 0.5 and so 0. Rounding
    // halves up would turn 2.5 into 3 and 0.5 into 1.
    QTest::newRow("2.5 and 1.5: oval in green") << 0.5 << 0.3 << 2 << 2;
    // This row and the next use the same two draws in opposite order, so swapping the draws for
    // kind and colour can't go unnoticed.
    QTest::newRow("1 then 4: the kind is drawn first") << 0.2 << 0.8 << 1 << 4;
    QTest::newRow("4 then 1: the colour is drawn second") << 0.8 << 0.2 << 4 << 1;
    QTest::newRow("3.5 and 0.5: rounded rectangle in black") << 0.7 << 0.1 << 4 << 0;
    QTest::newRow("0.5 and 4.5: rectangle in red") << 0.1 << 0.9 << 0 << 4;
    // The highest number is reached although a draw stays below 1: 0.99 x 5 = 4.95, which rounds
    // to 5.
    QTest::newRow("the top of the range: rounded square in magenta") << 0.99 << 0.99 << 5 << 5;
    QTest::newRow("zero: rectangle in black") << 0.0 << 0.0 << 0 << 0;
    QTest::newRow("circle in cyan") << 0.6 << 0.6 << 3 << 3;
}

void TestForm1::shapeTakesKindThenColour()
{
    QFETCH(double, first);
    QFETCH(double, second);
    QFETCH(int, kind);
    QFETCH(int, colour);
    TestProgram t;
    Form1 &form = t.program.form1.show();
    // Kept to show that a new kind changes what is drawn inside the shape's rectangle and never
    // the rectangle itself.
    const QRect place = form.Shape1.geometry();
    // The third value is a marker. If the tick took one draw, the next value would be the second
    // of the script; if it took three, 0.25 would be gone.
    t.random.script({first, second, 0.25});
    form.Timer2_Timer();
    QCOMPARE(form.Shape1.shape(), kind);
    QCOMPARE(form.Shape1.backColor(), forms::paletteColor(colour));
    QCOMPARE(form.Shape1.geometry(), place);
    // Two draws per tick, no more.
    QCOMPARE(t.random.next(), 0.25);
    // The other animations are not touched by this tick.
    QCOMPARE(form.lblOkay.foreColor(), cyan);
    // The title belongs to Timer1 and the colour of Okay is changed by another tick as well, so
    // both must still have the colours they were loaded with.
    QCOMPARE(form.Label1.foreColor(), forms::COLOR_GRAYTEXT);
}

// Each draw picks one kind by the rule of draw times 5: 0.0, 0.2, 0.4, 0.6, 0.8 and 0.99 give
// kinds 0 to 5. The two flags together separate the rectangle, the kinds that span the width, and
// the centred ones.
void TestForm1::shapeDrawsItsKind_data()
{
    QTest::addColumn<double>("draw");
    QTest::addColumn<bool>("coversCorner");
    QTest::addColumn<bool>("coversLeftSide");
    QTest::newRow("rectangle covers the whole window") << 0.0 << true << true;
    QTest::newRow("square, centred, leaves the sides") << 0.2 << false << false;
    QTest::newRow("oval spans the width, not the corners") << 0.4 << false << true;
    QTest::newRow("circle, centred, leaves the sides") << 0.6 << false << false;
    QTest::newRow("rounded rectangle rounds off the corners") << 0.8 << false << true;
    QTest::newRow("rounded square, centred, leaves the sides") << 0.99 << false << false;
}

// Looks at the painted pixels and not at the stored kind, so it fails also when the number is
// right and the drawing is not.
void TestForm1::shapeDrawsItsKind()
{
    QFETCH(double, draw);
    QFETCH(bool, coversCorner);
    QFETCH(bool, coversLeftSide);
    TestProgram t;
    Form1 &form = t.program.form1.show();
    t.random.script({draw, 0.4}); // green: 0.4 x 5 = 2
    form.Timer2_Timer();
    // Renders the client area with the controls on it into an image, which does not depend on what
    // else covers the window on the screen.
    const QImage image = form.client()->grab().toImage();
    const QColor green = forms::toQColor(forms::paletteColor(2));
    const QColor navyDrawn = forms::toQColor(navy);
    // Spots that no label or box covers: near the upper left corner, at the
    // left edge half-way down, and above the name box near the middle.
    const auto colourAt = [&image](int x, int y) { return QColor(image.pixel(x, y)); };
    // Outside the shape the window's navy must show through: the corners and sides a kind leaves
    // free must not keep the green.
    QCOMPARE(colourAt(4, 4), coversCorner ? green : navyDrawn);
    QCOMPARE(colourAt(12, 116), coversLeftSide ? green : navyDrawn);
    // Every kind covers this spot. It lies half-way across the 521 pixels, below the title, which
    // ends at (480 + 495) / 15 = 65, and above the name box, which starts at 1560 / 15 = 104.
    QCOMPARE(colourAt(260, 85), green);
}

void TestForm1::shapeTakesOnlyItsKindsAndColours()
{
    // Draws spread evenly over [0, 1): every value each animation may take
    // comes up, and no other.
    TestProgram t;
    Form1 &form = t.program.form1.show();
    // A thousand draws for 500 ticks of two each: the kinds get the even thousandths and the
    // colours the odd ones, so both go through the whole range.
    QList<double> draws;
    for (int i = 0; i < 1000; ++i)
        draws.append(i / 1000.0);
    QSet<int> kinds, shapeColours;
    t.random.script(draws);
    for (int i = 0; i < 500; ++i) {
        form.Timer2_Timer();
        kinds.insert(form.Shape1.shape());
        // Sixteen colours are tried although six are expected, so that a colour numbered 6 to 15
        // would enter the set and make the comparison fail.
        for (int n = 0; n < 16; ++n)
            if (form.Shape1.backColor() == forms::paletteColor(n))
                shapeColours.insert(n);
    }
    QCOMPARE(kinds, (QSet<int>{0, 1, 2, 3, 4, 5}));
    QCOMPARE(shapeColours, (QSet<int>{0, 1, 2, 3, 4, 5}));
}

// Each row is a move from one place to another. The bare window sets the I-beam and the three
// buttons the arrow; the title, the prompt and the name box set nothing, so for them the place the
// pointer came from decides.
void TestForm1::pointerRule_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("pointer");
    QTest::newRow("background to Okay shows the arrow") << "window"
                                                        << "lblOkay" << 0;
    QTest::newRow("background to About shows the arrow") << "window"
                                                         << "Label3" << 0;
    QTest::newRow("background to Exit shows the arrow") << "window"
                                                        << "Label4" << 0;
    QTest::newRow("Okay back to the background shows the I-beam") << "lblOkay"
                                                                  << "window" << 3;
    QTest::newRow("Exit back to the background shows the I-beam") << "Label4"
                                                                  << "window" << 3;
    // The title and the prompt appear twice, once from a button and once from the window. One row
    // alone could not tell keeping the pointer from setting it.
    QTest::newRow("the title keeps the arrow") << "lblOkay"
                                               << "Label1" << 0;
    QTest::newRow("the title keeps the I-beam") << "window"
                                                << "Label1" << 3;
    QTest::newRow("the prompt keeps the arrow") << "Label3"
                                                << "Label2" << 0;
    QTest::newRow("the prompt keeps the I-beam") << "window"
                                                 << "Label2" << 3;
    QTest::newRow("the name box keeps the arrow") << "Label4"
                                                  << "Text1" << 0;
}

void TestForm1::pointerRule()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, pointer);
    TestProgram t;
    Form1 &form = t.program.form1.show();
    // The move goes through the window system, which needs the window on the screen before it can
    // find the control under the pointer.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    moveOver(form, from);
    // Makes sure the first move took effect. Otherwise a row that expects the pointer to stay as
    // it was could pass with no move having arrived.
    QCOMPARE(form.mousePointer(), from == QLatin1String("window") ? 3 : 0);
    moveOver(form, to);
    QCOMPARE(form.mousePointer(), pointer);
    const Qt::CursorShape shape = pointer == 3 ? Qt::IBeamCursor : Qt::ArrowCursor;
    QCOMPARE(form.client()->cursor().shape(), shape);
    // Labels show the window's pointer; the box its own text cursor.
    QWidget *target = control(form, to);
    QCOMPARE(target->cursor().shape(), target == &form.Text1 ? Qt::IBeamCursor : shape);
}

// The number comes from summing the letters' values and then the digits until one digit is left:
// 19 gives 1 + 9 = 10, and 10 gives 1 + 0 = 1. The log counts letters and the space, so "Mary Ann"
// makes 7 + 1 = 8 entries, while the accented letter in the last row makes none.
void TestForm1::nameAndEnterGoToThePause_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("logged");
    QTest::newRow("MARY ANN: 19, 10, 1") << "Mary Ann" << 1 << false << 8;
    QTest::newRow("JOHN SMITH: 35 gives 8") << "JOHN SMITH" << 8 << false << 10;
    QTest::newRow("SUSAN WHITE: 39, 12, 3") << "susan white" << 3 << false << 11;
    QTest::newRow("AB: 3 stays 3") << "ab" << 3 << true << 2;
    QTest::newRow("Renée: the accent is shown but not logged, 17 gives 8")
        << QStringLiteral("Ren\u00e9e") << 8 << false << 4;
}

void TestForm1::nameAndEnterGoToThePause()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QFETCH(bool, keypad);
    QFETCH(int, logged);
    TestProgram t;
    Form1 &form = t.program.form1.show();
    // A QPointer turns null when its object is destroyed, which lets the test ask about the old
    // window later without touching freed memory.
    QPointer<Form1> guard(&form);
    typeText(&form.Text1, name);
    QCOMPARE(form.Text1.text(), name);
    // Checked before Enter, because the log is filled key by key while the name is typed and not
    // when the name is handed over.
    QCOMPARE(int(t.state.logPos), logged);
    // A keyboard has two Enter keys and Qt gives them different codes, Key_Return and Key_Enter;
    // the "ab" row covers the second.
    if (keypad)
        QTest::keyClick(&form.Text1, Qt::Key_Enter, Qt::KeypadModifier);
    else
        QTest::keyClick(&form.Text1, Qt::Key_Return);
    // The change of windows is complete when the key press returns, so nothing has to be waited
    // for: one window is unloaded, the next is visible, and just one is counted as loaded.
    QVERIFY(!t.program.form1.isLoaded());
    QVERIFY(t.program.interpreting.isLoaded());
    QVERIFY(t.program.interpreting.get()->isVisible());
    QCOMPARE(t.program.loadedCount(), 1);
    QCOMPARE(int(t.state.personalityNo), number);
    // The name is kept as typed, with its case and its accent, although the log holds capitals and
    // drops the accented letter.
    QCOMPARE(QString::fromStdU16String(t.state.enteredName), name);
    TestProgram::settle();
    // The key press came through the old window's own box, so its object outlives the call and is
    // gone once the pending events have run.
    QVERIFY(!guard);
    QCOMPARE(t.endCount, 0);
}

// Both ways out are tried with an empty box and with a name, as neither may depend on what was
// typed: no notice for an empty name, no pause for a full one.
void TestForm1::escapeOrExitEndsAtOnce_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byExit");
    QTest::newRow("Escape on an empty box") << "" << false;
    QTest::newRow("Escape after a name") << "Mary Ann" << false;
    QTest::newRow("a click on Exit with an empty box") << "" << true;
    QTest::newRow("a click on Exit with a name typed") << "Mary Ann" << true;
}

void TestForm1::escapeOrExitEndsAtOnce()
{
    QFETCH(QString, typed);
    QFETCH(bool, byExit);
    TestProgram t;
    Form1 &form = t.program.form1.show();
    QTest::keyClicks(&form.Text1, typed);
    if (byExit)
        QTest::mouseClick(&form.Label4, Qt::LeftButton);
    else
        QTest::keyClick(&form.Text1, Qt::Key_Escape);
    // The end must be asked for exactly once; an end asked for by the key and again by the closing
    // window would give 2.
    QCOMPARE(t.endCount, 1);
    QVERIFY(t.program.ended());
    QCOMPARE(t.program.loadedCount(), 0);
    QCOMPARE(visibleWindows(), 0);
    QVERIFY_SETTLED_ON(t, Window::None, QByteArray("after the end"));
    // Asked again after the pending events have run, so that a window shown late by one of them is
    // noticed too.
    QCOMPARE(visibleWindows(), 0);
}

// The two chords are here because the box's key handler sees them as key presses like any other
// and refuses them, so the clipboard can't be used with Ctrl from the keyboard.
void TestForm1::forbiddenKeyShowsTheNotice_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("a digit") << "1";
    QTest::newRow("a hyphen") << "-";
    QTest::newRow("an apostrophe") << "'";
    QTest::newRow("a full stop") << ".";
    QTest::newRow("paste, Ctrl+V") << "Ctrl+V";
    QTest::newRow("copy, Ctrl+C") << "Ctrl+C";
}

void TestForm1::forbiddenKeyShowsTheNotice()
{
    QFETCH(QString, key);
    TestProgram t;
    // Gives Ctrl+V something to paste. With an empty clipboard that row would not show that the
    // key is refused before the paste.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    Form1 &form = t.program.form1.show();
    QTest::keyClicks(&form.Text1, "Jo");
    typeKey(&form.Text1, key);
    QVERIFY(t.program.illegal.isLoaded());
    QVERIFY(t.program.illegal.get()->isVisible());
    QVERIFY(!t.program.form1.isLoaded());
    // The reference still names the old window: it is unloaded and hidden by now, but its object
    // lasts until the pending events run, so this question has to come before settle.
    QVERIFY(!form.isVisible());
    QCOMPARE(t.program.loadedCount(), 1);
    // What was typed stays in the log until the next main window resets it.
    QCOMPARE(t.state.logPos, 2);
    TestProgram::settle();
    QCOMPARE(t.endCount, 0);

    // Leaving the notice loads a new main window. The old reference must not be used from here on,
    // which is why the window is fetched again as a new one.
    t.program.illegal.get()->Label2_Click();
    Form1 &fresh = *t.program.form1.get();
    QVERIFY(fresh.Text1.text().isEmpty());
    QVERIFY(logIsReset(t.state));
    QCOMPARE(fresh.focusWidget(), &fresh.Text1);
}

// The last row differs from the others in that letters did pass through the key handler. The name
// has to count as empty by what the box holds when Enter comes.
void TestForm1::emptyNameShowsTheNotice_data()
{
    QTest::addColumn<QString>("by");
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("a click on Okay") << "click";
    QTest::newRow("a name typed and rubbed out, then Enter") << "rubbed out";
}

void TestForm1::emptyNameShowsTheNotice()
{
    QFETCH(QString, by);
    TestProgram t;
    Form1 &form = t.program.form1.show();
    if (by == QLatin1String("click")) {
        QTest::mouseClick(&form.lblOkay, Qt::LeftButton);
    } else {
        if (by == QLatin1String("rubbed out")) {
            QTest::keyClicks(&form.Text1, "Ann");
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(&form.Text1, Qt::Key_Backspace);
            QVERIFY(form.Text1.text().isEmpty());
        }
        QTest::keyClick(&form.Text1, Qt::Key_Return);
    }
    QVERIFY(t.program.illegal.isLoaded());
    QVERIFY(!t.program.form1.isLoaded());
    // An empty name never gets as far as the pause, and no number is worked out for it.
    QVERIFY(!t.program.interpreting.isLoaded());
    QCOMPARE(t.program.loadedCount(), 1);
    QCOMPARE(t.state.personalityNo, 0);
    TestProgram::settle();
    QCOMPARE(t.endCount, 0);
}

namespace {

// Brings a text into the box the way `delivery` says, with no key press
// that would reach the key filter.
void deliver(TestProgram &t, Delivery delivery, const QString &text)
{
    // The window is looked up here and not passed in, so the main window has to be loaded when
    // this is called. The checks below return from this function only, so callers must ask
    // currentTestFailed() before they go on.
    forms::TextBox &box = t.program.form1.get()->Text1;
    switch (delivery) {
    case Delivery::SetText:
        box.setText(text);
        break;
    case Delivery::Insert:
        box.insert(text);
        break;
    case Delivery::PasteKey:
        QGuiApplication::clipboard()->setText(text);
        // Shift+Insert pastes as Ctrl+V would, but carries no character for the key handler to
        // refuse; Ctrl+V itself brings up the notice.
        QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Delivery::PasteMenu: {
        QGuiApplication::clipboard()->setText(text);
        const QPoint at = box.rect().center();
        // A menu request by keyboard, sent straight to the box. It needs the place both within the
        // box and on the screen, where the menu opens.
        QContextMenuEvent menuAsked(QContextMenuEvent::Keyboard, at, box.mapToGlobal(at));
        QCoreApplication::sendEvent(&box, &menuAsked);
        QMenu *menu = box.findChild<QMenu *>();
        QVERIFY(menu);
        const QList<QAction *> actions = menu->actions();
        // The action is found by the start of its text because Qt may add the shortcut after it.
        // The search relies on the menu being in English.
        const auto paste = std::find_if(actions.begin(), actions.end(), [](const QAction *action) {
            return action->text().startsWith(QLatin1String("&Paste"));
        });
        QVERIFY(paste != actions.end());
        (*paste)->trigger();
        menu->close();
        break;
    }
    case Delivery::MiddleClick:
        // The middle button pastes the selection, which is separate from the clipboard that Ctrl+C
        // fills. The callers skip this delivery on window systems that have none.
        QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
        QTest::mouseClick(&box, Qt::MiddleButton);
        break;
    case Delivery::Drop: {
        QMimeData data;
        data.setText(text);
        const QPointF at(box.width() / 2.0, box.height() / 2.0);
        // A drop is taken only after a drag has entered, so both events are sent in that order.
        // They point to the same data, which has to live until the second one is handled.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&box, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&box, &drop);
        break;
    }
    }
}

// The phrases end the row names, after a description of the text: "a digit" and "dropped" make "a
// digit dropped". A new delivery needs an entry here, a case in deliver and a look at
// isPastedOrDropped.
const std::pair<const char *, Delivery> deliveries[] = {
    {"set", Delivery::SetText},
    {"inserted at the caret", Delivery::Insert},
    {"pasted with Shift+Insert", Delivery::PasteKey},
    {"pasted from the box's menu", Delivery::PasteMenu},
    {"pasted with the middle button", Delivery::MiddleClick},
    {"dropped", Delivery::Drop}};

// Names the two ways that are the program's own and counts everything else as coming from the
// user, so a new delivery gets the rule of the first line unless it is added here.
bool isPastedOrDropped(Delivery delivery)
{
    return delivery != Delivery::SetText && delivery != Delivery::Insert;
}

} // namespace

// Texts that never passed the key handler are judged when Okay is pressed. Each text is tried with
// each delivery, and the number, the notice and the log must not depend on how it came.
void TestForm1::textThatReachedTheBoxWithoutKeys_data()
{
    QTest::addColumn<Delivery>("delivery");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("notice");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("logged");

    // A string holding one NUL character, joined in below so that it can stand in the middle of a
    // text.
    const QString nul(QChar(0));
    for (const auto &[how, delivery] : deliveries) {
        // The names from the loop are copied by how = how and delivery = delivery because C++17
        // does not let a lambda capture structured bindings directly.
        const auto row = [&, how = how, delivery = delivery](const char *what, const QString &text,
                                                             const QString &shown, bool notice,
                                                             int number, int logged) {
            QTest::addRow("%s %s", what, how)
                << delivery << text << shown << notice << number << logged;
        };
        row("a digit", QStringLiteral("J0hn"), QStringLiteral("J0hn"), true, 0, 0);
        row("a hyphen", QStringLiteral("Mary-Ann"), QStringLiteral("Mary-Ann"), true, 0, 0);
        row("punctuation", QStringLiteral("O'Hara"), QStringLiteral("O'Hara"), true, 0, 0);
        row("a line of letters, counted as shown,", QStringLiteral("Mary Ann"),
            QStringLiteral("Mary Ann"), false, 1, 8);
        row("a plain name", QStringLiteral("Ann Lee"), QStringLiteral("Ann Lee"), false, 6, 7);
        // The tab neither makes the name invalid nor enters the log: the number is 1 as for "Mary
        // Ann" with a space, but 7 entries are logged in place of 8.
        row("a tab, which counts for nothing,", QStringLiteral("Mary\tAnn"),
            QStringLiteral("Mary\tAnn"), false, 1, 7);
        if (!isPastedOrDropped(delivery)) {
            // Set by the program, a text keeps its line breaks, and they
            // make the name invalid as any other character the log refuses.
            row("a line break", QStringLiteral("Ann\nLee"), QStringLiteral("Ann\nLee"), true, 0, 0);
            continue;
        }
        // Of a text pasted or dropped the box keeps the first line, which
        // is all a single-line box shows.
        row("a line copied from a terminal with its line feed", QStringLiteral("Mary Ann\n"),
            QStringLiteral("Mary Ann"), false, 1, 8);
        row("lines ending in CR LF", QStringLiteral("Mary Ann\r\nJohn Smith\r\n"),
            QStringLiteral("Mary Ann"), false, 1, 8);
        // What follows the break is dropped and not joined on: the number is 2, that of "Ann"
        // alone, and 3 letters are logged, where "Ann Lee" gives 6 and 7.
        row("a line break inside", QStringLiteral("Ann\nLee"), QStringLiteral("Ann"), false, 2, 3);
        row("a carriage return alone", QStringLiteral("Ann\rLee"), QStringLiteral("Ann"), false, 2,
            3);
        row("a NUL", QStringLiteral("Ann") + nul + QStringLiteral("Lee"), QStringLiteral("Ann"),
            false, 2, 3);
        // The cut can leave nothing at all, and Okay then treats the name as it does an empty box.
        row("an empty first line, which leaves an empty name,", QStringLiteral("\nAnn"), QString(),
            true, 0, 0);
    }
}

void TestForm1::textThatReachedTheBoxWithoutKeys()
{
    QFETCH(Delivery, delivery);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(bool, notice);
    QFETCH(int, number);
    QFETCH(int, logged);

    TestProgram t;
    Form1 &form = t.program.form1.show();
    int keyPresses = 0;
    // The box's own handler is copied before it is replaced, so the counting one can pass every
    // key on to it and the window behaves as before.
    auto keyPress = form.Text1.onKeyPress;
    form.Text1.onKeyPress = [&](std::int16_t &code) {
        ++keyPresses;
        keyPress(code);
    };

    // Has to be asked here and not inside deliver: QSKIP returns from the function it stands in,
    // and the test would go on with no text in the box.
    if (delivery == Delivery::MiddleClick && !QGuiApplication::clipboard()->supportsSelection())
        QSKIP("This window system has no selection to paste.");
    deliver(t, delivery, text);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(form.Text1.text(), shown);
    QCOMPARE(keyPresses, 0);
    // The text is in the box but not yet in the log. A forbidden character among it brings no
    // notice until Okay is pressed.
    QCOMPARE(t.state.logPos, 0);
    QVERIFY_SETTLED_ON(t, Window::Main, QByteArray("after the text came"));

    QTest::mouseClick(&form.lblOkay, Qt::LeftButton);
    QVERIFY(!t.program.form1.isLoaded());
    QCOMPARE(t.program.illegal.isLoaded(), notice);
    QCOMPARE(t.program.interpreting.isLoaded(), !notice);
    QCOMPARE(t.program.loadedCount(), 1);
    QCOMPARE(QString::fromStdU16String(t.state.enteredName), shown);
    QCOMPARE(int(t.state.personalityNo), number);
    // The log is compared only for accepted names; for a refused one the rows give 0, which says
    // nothing about how far the reading got.
    if (!notice)
        QCOMPARE(int(t.state.logPos), logged);
    // Waits until pending events have run before naming the window, so one that replaced it late
    // would be found.
    QVERIFY_SETTLED_ON(t, notice ? Window::Notice : Window::Pause, QByteArray("after Okay"));
    if (notice)
        return;

    // The result's title names the name as the box showed it.
    tickPause(*t.program.interpreting.get(), 7);
    QVERIFY_SETTLED_ON(t, Window::Result, QByteArray("after the pause"));
    QCOMPARE(t.program.form2.get()->windowTitle(), "INTERPRETATION RESULT - '" + shown + "'");
}

// Covers what a paste does to text already there; the first line is cut out before it goes in, and
// the rest of the box stays as it was.
void TestForm1::pastedLineGoesInAtTheCaret_data()
{
    QTest::addColumn<Delivery>("delivery");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    for (const auto &[how, delivery] : deliveries) {
        if (!isPastedOrDropped(delivery) || delivery == Delivery::Drop)
            continue;
        // Only "hn" goes in after "Jo". For the middle button the caret goes where the press
        // falls, the middle of a box 4095 / 15 = 273 pixels wide, which is to the right of two
        // letters and so at their end.
        QTest::addRow("after typed letters, %s", how)
            << delivery << "Jo" << false << QStringLiteral("hn\nSmith") << QStringLiteral("John");
        // The middle button pastes where it is pressed and leaves the
        // selection alone, as X11 has it.
        if (delivery == Delivery::MiddleClick)
            continue;
        QTest::addRow("over the selection, %s", how)
            << delivery << "Bob" << true << QStringLiteral("Ann\n") << QStringLiteral("Ann");
        // An empty line still replaces the selection, so "Bob" is gone and the box is empty.
        // Ignoring such a paste would leave "Bob" standing.
        QTest::addRow("an empty first line over the selection, %s", how)
            << delivery << "Bob" << true << QStringLiteral("\nAnn") << QString();
    }
}

void TestForm1::pastedLineGoesInAtTheCaret()
{
    QFETCH(Delivery, delivery);
    QFETCH(QString, typed);
    QFETCH(bool, selectAll);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    TestProgram t;
    Form1 &form = t.program.form1.show();
    QTest::keyClicks(&form.Text1, typed);
    if (selectAll)
        form.Text1.selectAll();
    if (delivery == Delivery::MiddleClick && !QGuiApplication::clipboard()->supportsSelection())
        QSKIP("This window system has no selection to paste.");
    deliver(t, delivery, pasted);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(form.Text1.text(), shown);
    // The log keeps what was typed and learns nothing of the paste: 2 for "Jo", and 3 for "Bob"
    // even after the paste has replaced it.
    QCOMPARE(int(t.state.logPos), int(typed.size()));
    QVERIFY_SETTLED_ON(t, Window::Main, QByteArray("after the paste"));
}

// Input methods and dead keys bring text as composed text without a key press, so these letters
// pass by the key handler. Okay still has to refuse a digit among them and to count plain letters.
void TestForm1::composedTextReachesTheBoxWithoutKeyPress_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<Window>("afterOkay");
    QTest::addColumn<int>("personalityNo");

    // A name of accepted characters that count for nothing still gets its pause, with number 0;
    // the notice comes after the pause instead of a result.
    QTest::newRow("an accented letter alone has no number")
        << QString() << QStringLiteral("\u00e9") << Window::Pause << 0;
    QTest::newRow("an accented letter after typed letters")
        << QStringLiteral("Jos") << QStringLiteral("\u00e9") << Window::Pause << 2;
    QTest::newRow("a composed digit makes the name invalid")
        << QString() << QStringLiteral("J0") << Window::Notice << 0;
    QTest::newRow("composed plain letters count")
        << QString() << QStringLiteral("Ann") << Window::Pause << 2;
    // This character takes two UTF-16 units, so it reaches the name as a pair that must stay
    // whole. It adds nothing: the number stays 2, that of "Ann".
    QTest::newRow("a character beyond the basic plane")
        << QStringLiteral("Ann") << QStringLiteral("\U0001D49C") << Window::Pause << 2;
}

void TestForm1::composedTextReachesTheBoxWithoutKeyPress()
{
    QFETCH(QString, before);
    QFETCH(QString, commit);
    QFETCH(Window, afterOkay);
    QFETCH(int, personalityNo);

    TestProgram t;
    Form1 &form = t.program.form1.show();
    QTest::keyClicks(&form.Text1, before);
    const int logPos = t.state.logPos;
    int keyPresses = 0;
    auto keyPress = form.Text1.onKeyPress;
    form.Text1.onKeyPress = [&](std::int16_t &code) {
        ++keyPresses;
        keyPress(code);
    };

    // The first event shows the text as still being composed and the second commits it, the order
    // in which an input method works. The composing text must not be left in the box beside the
    // committed one.
    QInputMethodEvent preedit(commit, {});
    QCoreApplication::sendEvent(&form.Text1, &preedit);
    QInputMethodEvent composed;
    composed.setCommitString(commit);
    QCoreApplication::sendEvent(&form.Text1, &composed);

    QCOMPARE(form.Text1.text(), before + commit);
    QCOMPARE(keyPresses, 0);
    QCOMPARE(t.state.logPos, logPos);
    QVERIFY_SETTLED_ON(t, Window::Main, QByteArray("after the composed text"));

    form.lblOkay.onClick();
    QVERIFY_SETTLED_ON(t, afterOkay, QByteArray("after Okay"));
    QCOMPARE(QString::fromStdU16String(t.state.enteredName), before + commit);
    QCOMPARE(int(t.state.personalityNo), personalityNo);
    if (afterOkay == Window::Pause) {
        tickPause(*t.program.interpreting.get(), 7);
        // A second refusal, for want of a number: the accented letter alone has 0 and ends at the
        // notice, while "Jos" with the same letter has 2 and reaches the result.
        QVERIFY_SETTLED_ON(t, personalityNo != 0 ? Window::Result : Window::Notice,
                           QByteArray("after the pause"));
    }
}

// The second row brings the last ten letters in by keys, so that part of the name is in the log
// before Okay and the total must still be the same.
void TestForm1::longestTextIsComputed_data()
{
    QTest::addColumn<bool>("typed");
    QTest::newRow("set into the box") << false;
    QTest::newRow("typed after a text set into the box") << true;
}

void TestForm1::longestTextIsComputed()
{
    QFETCH(bool, typed);
    TestProgram t;
    Form1 &form = t.program.form1.show();
    // The box holds at most 32,767 characters; letters after a run of
    // characters the log passes by still count, up to 250 of them.
    const QString longest = QString(32767 - 300, QChar(0xE9)) + QString(300, QLatin1Char('f'));
    if (typed) {
        // Leaves room for exactly ten characters, which the next line types; the key after them
        // finds the box full and must not change the text.
        form.Text1.setText(longest.left(32767 - 10));
        QTest::keyClicks(&form.Text1, longest.right(10));
        // one key more than the box holds
        QTest::keyClick(&form.Text1, Qt::Key_F);
    } else {
        form.Text1.setText(longest);
    }
    QCOMPARE(form.Text1.text().size(), 32767);
    QCOMPARE(form.Text1.text(), longest);

    QTest::keyClick(&form.Text1, Qt::Key_Return);
    QVERIFY_SETTLED_ON(t, Window::Pause, QByteArray("after Okay"));
    QCOMPARE(t.state.enteredName.size(), std::size_t(32767));
    // 250 of the 300 letters are taken, at 8 each: 250 x 8 = 2000, and 2 + 0 + 0 + 0 = 2. All 300
    // would give 2400 and the number 6.
    QCOMPARE(t.state.logPos, 250);
    QCOMPARE(t.state.nameTotal, 2000);
    QCOMPARE(t.state.personalityNo, 2);
    // Stops one tick short to show that the pause lasts exactly seven ticks and that a name of
    // this length does not change it.
    tickPause(*t.program.interpreting.get(), 6);
    QVERIFY_SETTLED_ON(t, Window::Pause, QByteArray("after six ticks"));
    t.program.interpreting.get()->Timer2_Timer();
    QVERIFY_SETTLED_ON(t, Window::Result, QByteArray("after seven ticks"));
    QCOMPARE(t.program.form2.get()->Label2.caption(), QStringLiteral("Your Personality is No. 2"));
    QVERIFY(t.program.form2.get()->windowTitle().contains(longest));
}

// The second press reaches a window that has already handed over, as a double click or a quick
// Enter would. The pairs mix mouse and keyboard because each gets to Okay by its own path.
void TestForm1::okayTwiceInOneBurstHandsOverOnce_data()
{
    QTest::addColumn<Press>("firstPress");
    QTest::addColumn<Press>("secondPress");
    QTest::newRow("two clicks") << Press::Click << Press::Click;
    QTest::newRow("two clicks through the click handler")
        << Press::ClickHandler << Press::ClickHandler;
    QTest::newRow("a click, then Enter") << Press::Click << Press::Enter;
    QTest::newRow("Enter, then a click") << Press::Enter << Press::Click;
    QTest::newRow("Enter twice") << Press::Enter << Press::Enter;
}

void TestForm1::okayTwiceInOneBurstHandsOverOnce()
{
    QFETCH(Press, firstPress);
    QFETCH(Press, secondPress);
    TestProgram t;
    Form1 &form = t.program.form1.show();
    QTest::keyClicks(&form.Text1, "Ann");
    const auto press = [&form](Press how) {
        switch (how) {
        case Press::Click:
            QTest::mouseClick(&form.lblOkay, Qt::LeftButton);
            break;
        case Press::ClickHandler:
            // Calls the handler itself, so the second press reaches it even where an event to a
            // hidden label would not.
            form.lblOkay.onClick();
            break;
        case Press::Enter:
            QTest::keyClick(&form.Text1, Qt::Key_Return);
            break;
        }
    };

    press(firstPress);
    QVERIFY(!t.program.form1.isLoaded());
    // Taken between the presses. The pointer turns null if the pause is destroyed, so it tells the
    // same pause from a new one at the end.
    QPointer<frminterpreting> pause(t.program.interpreting.get());
    QVERIFY(pause);
    QCOMPARE(t.state.personalityNo, 2);
    // Were the second press to act, it would take this name, give the
    // notice, or show a second pause counting from nought.
    form.Text1.setText(QStringLiteral("J0hn"));
    // A mark no press could produce: an Okay that acted again would overwrite it with the text of
    // the box. The tick marks the pause in the same way, since a new one would count 0.
    t.state.enteredName = u"marker";
    pause->Timer2_Timer();
    press(secondPress);
    QCOMPARE(t.state.enteredName, std::u16string(u"marker"));
    QCOMPARE(t.state.personalityNo, 2);
    QCOMPARE(t.program.interpreting.get(), pause.data());
    QCOMPARE(pause->tickCount, 1);
    QCOMPARE(t.program.loadedCount(), 1);
    QVERIFY(!t.program.illegal.isLoaded());
    QVERIFY_SETTLED_ON(t, Window::Pause, QByteArray("after both presses"));
    QVERIFY(pause);
}

// F1 is tried with and without the focus in the box because the key then arrives at different
// widgets, the box or the form.
void TestForm1::aboutWithLettersTypedAndBack_data()
{
    QTest::addColumn<ToAbout>("way");
    QTest::newRow("a click on About") << ToAbout::Click;
    QTest::newRow("F1 in the name box") << ToAbout::HelpKeyInTheBox;
    QTest::newRow("F1 with the focus off the box") << ToAbout::HelpKeyOffTheBox;
}

void TestForm1::aboutWithLettersTypedAndBack()
{
    QFETCH(ToAbout, way);
    TestProgram t;
    Form1 &form = t.program.form1.show();
    // The focus moves to and from a widget for certain only in an active window, and one of the
    // rows takes it away from the box.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClicks(&form.Text1, "Ann");
    switch (way) {
    case ToAbout::Click:
        QTest::mouseClick(&form.Label3, Qt::LeftButton);
        break;
    case ToAbout::HelpKeyInTheBox:
        QTest::keyClick(&form.Text1, Qt::Key_F1);
        break;
    case ToAbout::HelpKeyOffTheBox:
        form.Text1.clearFocus();
        // Confirms that no control has the focus. Otherwise the row would be a second test of F1
        // in the box.
        QCOMPARE(form.focusWidget(), nullptr);
        QTest::keyClick(&form, Qt::Key_F1);
        break;
    }
    QVERIFY(t.program.about.isLoaded());
    QVERIFY(t.program.about.get()->isVisible());
    QVERIFY(!t.program.form1.isLoaded());
    QCOMPARE(t.program.loadedCount(), 1);
    // The log stays until the next main window resets it.
    QCOMPARE(t.state.logPos, 3);
    // The log counts from 0, so entry 2 is the third letter of "Ann", stored as a capital.
    QCOMPARE(t.state.letterLog[2], 'N');
    TestProgram::settle();
    QCOMPARE(t.endCount, 0);

    // Leaving About loads a new main window, empty and with a cleared log: the letters typed
    // before are not brought back.
    QTest::keyClick(t.program.about.get(), Qt::Key_Return);
    QVERIFY(t.program.form1.isLoaded());
    Form1 &fresh = *t.program.form1.get();
    QVERIFY(fresh.Text1.text().isEmpty());
    QVERIFY(logIsReset(t.state));
    QCOMPARE(fresh.focusWidget(), &fresh.Text1);
}

// F1 opens About on its own; together with any one of these four modifiers it must do nothing.
void TestForm1::helpKeyWithACommandModifierRunsNothing_data()
{
    QTest::addColumn<int>("modifier");
    QTest::newRow("Shift+F1") << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+F1") << int(Qt::ControlModifier);
    QTest::newRow("Alt+F1") << int(Qt::AltModifier);
    QTest::newRow("Meta+F1") << int(Qt::MetaModifier);
}

void TestForm1::helpKeyWithACommandModifierRunsNothing()
{
    QFETCH(int, modifier);
    TestProgram t;
    Form1 &form = *reach<Form1>(t, QStringLiteral("Ann"));
    QTest::keyClick(&form.Text1, Qt::Key_F1, Qt::KeyboardModifiers(modifier));
    QVERIFY_SETTLED_ON(t, Window::Main, "after the key");
    // Comparing the address shows it is the same window and not a new one after a visit to About,
    // which would also have an empty box and a cleared log.
    QCOMPARE(t.program.form1.get(), &form);
    QCOMPARE(form.Text1.text(), QStringLiteral("Ann"));
    QCOMPARE(t.state.logPos, 3);
}

// The underlined letters look like access keys that press a button, and here they must not. The
// last three rows hold chords with no button behind them, which must not type their character or
// bring up the notice for a digit.
void TestForm1::altChordsRunNoAction_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("toBox");
    QTest::newRow("Alt+O to the window") << int(Qt::Key_O) << false;
    QTest::newRow("Alt+A to the window") << int(Qt::Key_A) << false;
    QTest::newRow("Alt+E to the window") << int(Qt::Key_E) << false;
    QTest::newRow("Alt+O in the box") << int(Qt::Key_O) << true;
    QTest::newRow("Alt+A in the box") << int(Qt::Key_A) << true;
    QTest::newRow("Alt+E in the box") << int(Qt::Key_E) << true;
    QTest::newRow("Alt+B, no access key, types nothing") << int(Qt::Key_B) << true;
    QTest::newRow("Alt+1 types no forbidden digit") << int(Qt::Key_1) << true;
    QTest::newRow("Alt+space types no space") << int(Qt::Key_Space) << true;
}

void TestForm1::altChordsRunNoAction()
{
    QFETCH(int, key);
    QFETCH(bool, toBox);
    TestProgram t;
    Form1 &form = t.program.form1.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClicks(&form.Text1, "Ann");
    // The cast gives both branches a common pointer type; a text box and a form have none the
    // compiler would choose by itself.
    QWidget *target = toBox ? static_cast<QWidget *>(&form.Text1) : &form;
    QTest::keyClick(target, Qt::Key(key), Qt::AltModifier);
    QCOMPARE(t.program.form1.get(), &form);
    QCOMPARE(t.program.loadedCount(), 1);
    QVERIFY(form.isVisible());
    QCOMPARE(form.Text1.text(), QStringLiteral("Ann"));
    QCOMPARE(t.state.logPos, 3);
    // Okay is what fills in the entered name, so an empty one shows that Alt+O did not run it.
    QVERIFY(t.state.enteredName.empty());
    QCOMPARE(form.focusWidget(), &form.Text1);
    TestProgram::settle();
    QCOMPARE(t.endCount, 0);
}

void TestForm1::screenReaderReadsTheMainWindow_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<Reading>("reading");
    const QString prompt = QStringLiteral("Please Enter Full Name at your Birth :");
    // Two rows share this reading: the box looked up by name, and whatever has the focus. They can
    // only both pass if the focus is in the box. Label2 is the label the box takes its name from.
    const Reading box{QAccessible::EditableText, prompt, {}, {QStringLiteral("Label2")}};
    QTest::newRow("a window named after the program")
        << "window"
        << Reading{QAccessible::Window, QStringLiteral("Vantrel Dedadaveve"),
                   QStringLiteral("Press F1 for About. ") + holdStillHint()};
    QTest::newRow("the name box is named by its prompt alone") << "Text1" << box;
    QTest::newRow("the focus is in the name box") << "focus" << box;
    QTest::newRow("the prompt") << "Label2" << Reading{QAccessible::StaticText, prompt};
    QTest::newRow("the title") << "Label1"
                               << Reading{QAccessible::StaticText,
                                          QStringLiteral("VANTREL  DEDADAVEVE")};
    // The buttons are labels on the screen but must be read as buttons, and the ampersand that
    // marks the access key in "&Okay" must not be read out.
    QTest::newRow("Okay") << "lblOkay" << Reading{QAccessible::Button, QStringLiteral("Okay")};
    QTest::newRow("About") << "Label3" << Reading{QAccessible::Button, QStringLiteral("About")};
    QTest::newRow("Exit") << "Label4" << Reading{QAccessible::Button, QStringLiteral("Exit")};
}

void TestForm1::screenReaderReadsTheMainWindow()
{
    QFETCH(QString, part);
    QFETCH(Reading, reading);
    TestProgram t;
    Form1 &form = *reach<Form1>(t);
    // Hands over the same table of names the other tests use, so "Label2" in a reading means the
    // same control as elsewhere.
    checkReading(form, part, reading, controlsOf(form));
}

// The counterpart to altChordsRunNoAction, where the box had the focus all along: here it has not,
// and the chord must bring it back and do nothing more.
void TestForm1::accessKeysOnlyMoveTheFocusToTheBox_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Alt+O, Okay's access key") << int(Qt::Key_O);
    QTest::newRow("Alt+A, About's access key") << int(Qt::Key_A);
    QTest::newRow("Alt+E, Exit's access key") << int(Qt::Key_E);
}

void TestForm1::accessKeysOnlyMoveTheFocusToTheBox()
{
    QFETCH(int, key);
    TestProgram t;
    Form1 &form = *reach<Form1>(t, QStringLiteral("Ann"));
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Taken away first, since a window starts with the focus in the box and the check after the
    // key would pass without it.
    form.Text1.clearFocus();
    QVERIFY(!form.Text1.hasFocus());
    QTest::keyClick(&form, Qt::Key(key), Qt::AltModifier);
    QVERIFY(form.Text1.hasFocus());
    QCOMPARE(form.Text1.text(), QStringLiteral("Ann"));
    QVERIFY_SETTLED_ON(t, Window::Main, "after the access key");
    QCOMPARE(t.program.form1.get(), &form);
    // The label-buttons stay out of the Tab order.
    for (const forms::ButtonLabel *button : {&form.lblOkay, &form.Label3, &form.Label4})
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
}

void TestForm1::caretStandsStillOnlyWithReducedMotion_data()
{
    QTest::addColumn<desktop::Motion>("motion");
    // Whether the caret must stand still, which in Qt is a flash time of 0.
    QTest::addColumn<bool>("steady");
    QTest::newRow("animated: the caret blinks as the desktop has it")
        << desktop::Motion::Animated << false;
    QTest::newRow("reduced motion: a steady caret") << desktop::Motion::Reduced << true;
}

// The caret's flash time is the application's, as a desktop sets it; the
// name box is the program's only text box.
void TestForm1::caretStandsStillOnlyWithReducedMotion()
{
    QFETCH(desktop::Motion, motion);
    QFETCH(bool, steady);
    // These hints belong to the whole application, not to a window, so a change made by one
    // TestProgram would be seen by every test after it.
    QStyleHints &hints = *QGuiApplication::styleHints();
    const int desktopFlashTime = hints.cursorFlashTime();
    // With a desktop whose caret does not blink, both rows would compare 0 with 0 and prove
    // nothing.
    QVERIFY(desktopFlashTime > 0);
    {
        TestProgram t(motion);
        Form1 &form = t.program.form1.show();
        QCOMPARE(form.focusWidget(), &form.Text1);
        QCOMPARE(hints.cursorFlashTime(), steady ? 0 : desktopFlashTime);
    }
    // Checked after the block, when the program is gone: it has to give the desktop's flash time
    // back as it ends.
    QCOMPARE(hints.cursorFlashTime(), desktopFlashTime);
}

void TestForm1::caretBlinksAgainOnceNothingHoldsItStill_data()
{
    // Each step the desktop's settings as they are then: R for reduced
    // motion, H for high contrast, - for neither.
    QTest::addColumn<QStringList>("steps");
    // A second reason arrives while the first still holds. If the program noted the flash time
    // again at this step, it would note its own 0 and have nothing to restore at the last one.
    QTest::newRow("reduced motion, then high contrast as well, then neither")
        << QStringList{QStringLiteral("R"), QStringLiteral("RH"), QStringLiteral("-")};
    // One reason replaces the other in a single step, so the caret must stay still throughout and
    // the desktop's time must outlast the exchange.
    QTest::newRow("reduced motion, then high contrast in its place, then neither")
        << QStringList{QStringLiteral("R"), QStringLiteral("H"), QStringLiteral("-")};
    QTest::newRow("high contrast, then reduced motion as well, then neither")
        << QStringList{QStringLiteral("H"), QStringLiteral("RH"), QStringLiteral("-")};
    QTest::newRow("both, then reduced motion alone, then neither")
        << QStringList{QStringLiteral("RH"), QStringLiteral("R"), QStringLiteral("-")};
    // The second round shows that the desktop's flash time is noted or kept correctly again after
    // it has once been given back.
    QTest::newRow("on and off twice")
        << QStringList{QStringLiteral("R"), QStringLiteral("-"), QStringLiteral("RH"),
                       QStringLiteral("H"), QStringLiteral("-")};
}

// However the settings that hold the caret still come and go, once none
// is left the caret blinks as the desktop has it.
void TestForm1::caretBlinksAgainOnceNothingHoldsItStill()
{
    QFETCH(QStringList, steps);
    QStyleHints &hints = *QGuiApplication::styleHints();
    const int desktopFlashTime = hints.cursorFlashTime();
    QVERIFY(desktopFlashTime > 0);
    // A caret left steady is this failure's alone, not the next test's.
    const auto restore = qScopeGuard([&] { hints.setCursorFlashTime(desktopFlashTime); });
    {
        TestProgram t;
        t.program.form1.show();
        for (const QString &step : std::as_const(steps)) {
            // The letters are looked for one by one, so "RH" sets both and "-", which contains
            // neither, sets none.
            const bool reduced = step.contains(QLatin1Char('R'));
            const bool high = step.contains(QLatin1Char('H'));
            // Both settings are passed at every step, also the one that did not change, as one
            // complete picture of the desktop.
            t.program.setLooks(reduced ? desktop::Motion::Reduced : desktop::Motion::Animated,
                               high ? desktop::Contrast::High : desktop::Contrast::Design);
            // Either reason alone is enough for 0. The message names the step, because the rows
            // repeat the same settings at different points.
            QVERIFY2(hints.cursorFlashTime() == (reduced || high ? 0 : desktopFlashTime),
                     qPrintable(
                         QStringLiteral("after %1: %2 ms").arg(step).arg(hints.cursorFlashTime())));
        }
    }
    // The last step of every row is "-", so the time is back already; this shows that ending the
    // program does not change it again.
    QCOMPARE(hints.cursorFlashTime(), desktopFlashTime);
}

// Builds a full application object before the tests run, which widgets, clipboard and style hints
// need.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
