// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QAccessible>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <cmath>

#include "forms/accessibility.h"
#include "forms/animations.h"
#include "forms/buttonlabel.h"
#include "forms/colors.h"
#include "forms/defaultrandom.h"
#include "forms/fonts.h"
#include "forms/image.h"
#include "forms/keycodes.h"
#include "forms/label.h"
#include "forms/linklabel.h"
#include "forms/random.h"
#include "forms/shape.h"
#include "forms/textbox.h"
#include "forms/twips.h"
#include "tests/forms/scriptedrandom.h"

using KeyCodeList = QList<std::int16_t>;
using LabelChange = std::function<void(forms::Label &, QWidget &buddy)>;
// Tests the building blocks in forms: rounding and random draws, stored colours and contrast,
// twips, key codes, fonts, labels and button labels with their access keys, and timers that rest
// while their window is unseen. Small functions are checked against tables; widgets are made
// inside the tests and shown where exposure, focus or mouse events matter. The label tests compare
// broken lines, heights and painted pixels, partly against a plain QLabel set up the same way.
// LabelChange is declared as a metatype so that a table row can hold a function.
Q_DECLARE_METATYPE(LabelChange)

class TestToolkit : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this slot once, before the first test. The label tests measure and draw with
    // the embedded Garamond, and the button tests ask for a role and a press action that Qt does
    // not give a label by itself, so both registrations must come first.
    void initTestCase()
    {
        forms::registerFonts();
        forms::registerAccessibility();
    }

    void roundingGoesHalfToEven_data();
    void roundingGoesHalfToEven();
    void drawIndexRoundsTheScaledDraw_data();
    void drawIndexRoundsTheScaledDraw();
    void drawIndexTakesOneValuePerDraw();

    void paletteIsTheCgaPalette_data();
    void paletteIsTheCgaPalette();
    void paletteEntriesAreDistinct();
    void plainColoursAreBlueGreenRed_data();
    void plainColoursAreBlueGreenRed();
    void colourPropertiesKeepTheValueAsSet_data();
    void colourPropertiesKeepTheValueAsSet();
    void systemColoursDrawDistinctly();
    void contrastRatioAsWcagReckonsIt_data();
    void contrastRatioAsWcagReckonsIt();
    void highContrastTakesTheDesktopsColoursOnlyAtSevenToOne_data();
    void highContrastTakesTheDesktopsColoursOnlyAtSevenToOne();

    void twipsArePixelsTimesFifteen_data();
    void twipsArePixelsTimesFifteen();

    void keyEventsGiveTheirKeyCodes_data();
    void keyEventsGiveTheirKeyCodes();
    void charactersOutsideAsciiGiveCodesAbove127_data();
    void charactersOutsideAsciiGiveCodesAbove127();

    void fontsResolveToRealFamilies_data();
    void fontsResolveToRealFamilies();
    void garamondBoldIsARealBoldFace();
    void garamondFiguresAreLining_data();
    void garamondFiguresAreLining();

    void resourcesAreEmbedded();

    void buttonLabelIsAnAccessibleButton_data();
    void buttonLabelIsAnAccessibleButton();
    void buttonLabelClicksWhenLetGoOnIt_data();
    void buttonLabelClicksWhenLetGoOnIt();
    void plainLabelIsAccessibleText();

    void labelLinesBreakOnlyAtSpaces_data();
    void labelLinesBreakOnlyAtSpaces();
    void labelBreaksAgainWhatChanged_data();
    void labelBreaksAgainWhatChanged();
    void linesFillUpToTheWidth_data();
    void linesFillUpToTheWidth();
    void labelDrawsItsLines();
    void accessKeyIsDrawnAsABuddyDrawsIt_data();
    void accessKeyIsDrawnAsABuddyDrawsIt();
    void accessKeyOnlyMovesTheFocus();

    void animationsRestWhileTheWindowIsUnseen_data();
    void animationsRestWhileTheWindowIsUnseen();
    void animationsHeldStillWhileUnseen_data();
    void animationsHeldStillWhileUnseen();
};

// The halves used here are exact in binary, so they hit the tie itself. Going to the even
// neighbour sends 2.5 to 2, where the usual rounding up of halves would give 3.
void TestToolkit::roundingGoesHalfToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    QTest::newRow("0.5 goes down to 0") << 0.5 << 0;
    QTest::newRow("1.5 goes up to 2") << 1.5 << 2;
    QTest::newRow("2.5 goes down to 2") << 2.5 << 2;
    QTest::newRow("3.5 goes up to 4") << 3.5 << 4;
    QTest::newRow("9.5 goes up to 10") << 9.5 << 10;
    QTest::newRow("8.5 goes down to 8") << 8.5 << 8;
    QTest::newRow("just above a half goes up") << 2.5000001 << 3;
    QTest::newRow("just below a half goes down") << 3.4999999 << 3;
    QTest::newRow("a whole number stays") << 7.0 << 7;
    QTest::newRow("zero stays zero") << 0.0 << 0;
}

void TestToolkit::roundingGoesHalfToEven()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(int(forms::roundHalfEven(value)), rounded);
}

// An index is the draw times k, rounded half to even, so it runs from 0 to k inclusive: an array
// indexed with it needs k+1 entries. The two ends get half the share of the others: with k 10, 0
// comes from draws up to 0.05, while 1 takes those between 0.05 and 0.15.
void TestToolkit::drawIndexRoundsTheScaledDraw_data()
{
    QTest::addColumn<double>("draw");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("index");
    QTest::newRow("0.5 x 5 = 2.5 gives 2") << 0.5 << 5 << 2;
    // 0.3 is not exact in binary, yet its product with 5, rounded to a double, is 1.5 exactly, so
    // the tie rule decides and gives the even 2.
    QTest::newRow("0.3 x 5 = 1.5 gives 2") << 0.3 << 5 << 2;
    QTest::newRow("0.7 x 5 = 3.5 gives 4") << 0.7 << 5 << 4;
    QTest::newRow("0.1 x 5 = 0.5 gives 0") << 0.1 << 5 << 0;
    QTest::newRow("0.9 x 5 = 4.5 gives 4") << 0.9 << 5 << 4;
    QTest::newRow("0.95 x 5 gives the top value 5") << 0.95 << 5 << 5;
    QTest::newRow("0 x 5 gives 0") << 0.0 << 5 << 0;
    QTest::newRow("0.9 x 10 = 9 gives 9") << 0.9 << 10 << 9;
    QTest::newRow("0.95 x 10 = 9.5 gives 10") << 0.95 << 10 << 10;
    QTest::newRow("0.85 x 10 = 8.5 gives 8") << 0.85 << 10 << 8;
    QTest::newRow("0.05 x 10 = 0.5 gives 0") << 0.05 << 10 << 0;
    QTest::newRow("the largest draw below 1 gives k") << 0.9999999999 << 10 << 10;
    // The draws the windows' flashing labels were checked with, k as each uses it.
    QTest::newRow("0.99 x 5 = 4.95 gives 5") << 0.99 << 5 << 5;
    QTest::newRow("0 x 10 gives 0") << 0.0 << 10 << 0;
    QTest::newRow("0.15 x 10 = 1.5 gives 2") << 0.15 << 10 << 2;
    QTest::newRow("0.25 x 10 = 2.5 gives 2") << 0.25 << 10 << 2;
    QTest::newRow("0.45 x 10 = 4.5 gives 4") << 0.45 << 10 << 4;
    QTest::newRow("0.5 x 10 = 5 gives 5") << 0.5 << 10 << 5;
    QTest::newRow("0.7 x 10 = 7 gives 7") << 0.7 << 10 << 7;
    QTest::newRow("0.75 x 10 = 7.5 gives 8") << 0.75 << 10 << 8;
    QTest::newRow("0.999 x 10 = 9.99 gives 10") << 0.999 << 10 << 10;
}

void TestToolkit::drawIndexRoundsTheScaledDraw()
{
    QFETCH(double, draw);
    QFETCH(int, k);
    QFETCH(int, index);
    ScriptedRandom random;
    random.script({draw});
    QCOMPARE(forms::drawIndex(random, k), index);
}

// Had the first draw used up two values, the second would see 0.6 and give 3 instead of 2.
void TestToolkit::drawIndexTakesOneValuePerDraw()
{
    ScriptedRandom random;
    random.script({0.2, 0.4, 0.6});
    QCOMPARE(forms::drawIndex(random, 5), 1);
    QCOMPARE(forms::drawIndex(random, 5), 2);
    QCOMPARE(forms::drawIndex(random, 10), 6);
}

void TestToolkit::paletteIsTheCgaPalette_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("0 black") << 0 << QColor(0x00, 0x00, 0x00);
    QTest::newRow("1 blue") << 1 << QColor(0x00, 0x00, 0xAA);
    QTest::newRow("2 green") << 2 << QColor(0x00, 0xAA, 0x00);
    QTest::newRow("3 cyan") << 3 << QColor(0x00, 0xAA, 0xAA);
    QTest::newRow("4 red") << 4 << QColor(0xAA, 0x00, 0x00);
    QTest::newRow("5 magenta") << 5 << QColor(0xAA, 0x00, 0xAA);
    // By the pattern of the other dark colours, green would be AA here, a dark yellow; the palette
    // has 55 instead. The bright entries, 8 to 15, are the dark ones with 55 added to each part,
    // except yellow, which is not brown plus 55.
    QTest::newRow("6 brown, not dark yellow") << 6 << QColor(0xAA, 0x55, 0x00);
    QTest::newRow("7 light grey") << 7 << QColor(0xAA, 0xAA, 0xAA);
    QTest::newRow("8 dark grey") << 8 << QColor(0x55, 0x55, 0x55);
    QTest::newRow("9 light blue") << 9 << QColor(0x55, 0x55, 0xFF);
    QTest::newRow("10 light green") << 10 << QColor(0x55, 0xFF, 0x55);
    QTest::newRow("11 light cyan") << 11 << QColor(0x55, 0xFF, 0xFF);
    QTest::newRow("12 light red") << 12 << QColor(0xFF, 0x55, 0x55);
    QTest::newRow("13 light magenta") << 13 << QColor(0xFF, 0x55, 0xFF);
    QTest::newRow("14 yellow") << 14 << QColor(0xFF, 0xFF, 0x55);
    QTest::newRow("15 white") << 15 << QColor(0xFF, 0xFF, 0xFF);
}

void TestToolkit::paletteIsTheCgaPalette()
{
    QFETCH(int, entry);
    QFETCH(QColor, colour);
    // For brown, AA 55 00 on the screen, the stored value has to be 0x000055AA: red moves to the
    // low byte. The second comparison goes the other way and would catch red and blue swapped in
    // toQColor.
    const forms::OleColor stored = forms::paletteColor(entry);
    // Written &H00BBGGRR&: blue in the high byte, red in the low one.
    QCOMPARE(stored, forms::OleColor(colour.blue() << 16 | colour.green() << 8 | colour.red()));
    QCOMPARE(forms::toQColor(stored), colour);
}

void TestToolkit::paletteEntriesAreDistinct()
{
    QSet<forms::OleColor> seen;
    for (int n = 0; n < 16; ++n) {
        const forms::OleColor colour = forms::paletteColor(n);
        // The top bit marks a reference to a system colour, so a palette entry must leave it clear
        // or it would be taken for one.
        QVERIFY2(!(colour & 0x80000000u), qPrintable(QStringLiteral("entry %1").arg(n)));
        seen.insert(colour);
    }
    QCOMPARE(seen.size(), 16);
}

void TestToolkit::plainColoursAreBlueGreenRed_data()
{
    QTest::addColumn<uint>("stored");
    QTest::addColumn<QColor>("drawn");
    // 0x00400000 has 40 in the blue byte and nothing in green and red. Read in the usual
    // red-green-blue order it would be a dark red.
    QTest::newRow("&H00400000& is dark navy") << 0x00400000u << QColor(0x00, 0x00, 0x40);
    QTest::newRow("&H00FFFF00& is cyan") << 0x00FFFF00u << QColor(0x00, 0xFF, 0xFF);
    QTest::newRow("&H00C0C000& is teal") << 0x00C0C000u << QColor(0x00, 0xC0, 0xC0);
    QTest::newRow("&H000000FF& is red") << 0x000000FFu << QColor(0xFF, 0x00, 0x00);
    QTest::newRow("&H0000FF00& is green") << 0x0000FF00u << QColor(0x00, 0xFF, 0x00);
    QTest::newRow("&H00FFFFFF& is white") << 0x00FFFFFFu << QColor(0xFF, 0xFF, 0xFF);
}

void TestToolkit::plainColoursAreBlueGreenRed()
{
    QFETCH(uint, stored);
    QFETCH(QColor, drawn);
    QCOMPARE(forms::toQColor(stored), drawn);
}

void TestToolkit::colourPropertiesKeepTheValueAsSet_data()
{
    QTest::addColumn<uint>("colour");
    // The first three values are references to system colours. They must come back as references,
    // not as the colour they stood for when set, or the comparison with the stored value fails.
    QTest::newRow("desktop reference") << uint(forms::COLOR_DESKTOP);
    QTest::newRow("active caption reference") << uint(forms::COLOR_ACTIVECAPTION);
    QTest::newRow("grey text reference") << uint(forms::COLOR_GRAYTEXT);
    QTest::newRow("plain navy") << 0x00400000u;
    QTest::newRow("plain black") << 0x00000000u;
}

void TestToolkit::colourPropertiesKeepTheValueAsSet()
{
    QFETCH(uint, colour);
    QWidget parent;
    forms::Label label(&parent);
    label.setForeColor(colour);
    label.setBackColor(colour);
    QCOMPARE(label.foreColor(), colour);
    QCOMPARE(label.backColor(), colour);
    QCOMPARE(label.palette().color(QPalette::WindowText), forms::toQColor(colour));
    QCOMPARE(label.palette().color(QPalette::Window), forms::toQColor(colour));

    forms::Shape shape(&parent);
    shape.setBackColor(colour);
    QCOMPARE(shape.backColor(), colour);
}

// The system's table gives the colour behind a reference. If toQColor took the low byte of
// COLOR_GRAYTEXT, 0x11, or of COLOR_ACTIVECAPTION, 0x02, for red, the result would be almost
// black.
void TestToolkit::systemColoursDrawDistinctly()
{
    // The title alternates between these two; it must be seen to change.
    const QColor desktop = forms::toQColor(forms::COLOR_DESKTOP);
    const QColor activeCaption = forms::toQColor(forms::COLOR_ACTIVECAPTION);
    const QColor grayText = forms::toQColor(forms::COLOR_GRAYTEXT);
    QVERIFY(desktop.isValid());
    QVERIFY(activeCaption.isValid());
    QVERIFY(grayText.isValid());
    QVERIFY(desktop != activeCaption);
    // A reference is not read as a blue-green-red value.
    QVERIFY(grayText != QColor(0x11, 0x00, 0x00));
    QVERIFY(activeCaption != QColor(0x02, 0x00, 0x00));
}

// At 96 dots to the inch a pixel is 15 twips, a twip being 1/1440 inch. The rows hold multiples of
// 15, so both directions are exact: 7815 / 15 is 521.
void TestToolkit::twipsArePixelsTimesFifteen_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("one pixel") << 15 << 1;
    QTest::newRow("main window width") << 7815 << 521;
    QTest::newRow("main window height") << 3420 << 228;
    QTest::newRow("result label width") << 6975 << 465;
    QTest::newRow("result label height") << 4095 << 273;
    QTest::newRow("zero") << 0 << 0;
}

void TestToolkit::twipsArePixelsTimesFifteen()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(forms::twips(twips), pixels);
    QCOMPARE(forms::toTwips(pixels), twips);
    // Four different factors show up swapped arguments: 15 twips must give the rectangle 1, 2, 3,
    // 4.
    QCOMPARE(forms::twipsRect(twips, 2 * twips, 3 * twips, 4 * twips),
             QRect(pixels, 2 * pixels, 3 * pixels, 4 * pixels));
}

void TestToolkit::keyEventsGiveTheirKeyCodes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<KeyCodeList>("codes");
    // QtTest wants the value in a row to have exactly the column's type, so the single modifiers
    // are held, and further down wrapped, as Qt::KeyboardModifiers, and the keys are cast to int.
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    QTest::newRow("Return is 13") << int(Qt::Key_Return) << none << "\r" << KeyCodeList{13};
    QTest::newRow("keypad Enter is 13")
        << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "\r"
        << KeyCodeList{13};
    QTest::newRow("Backspace is 8") << int(Qt::Key_Backspace) << none << "\b" << KeyCodeList{8};
    QTest::newRow("Tab is 9") << int(Qt::Key_Tab) << none << "\t" << KeyCodeList{9};
    QTest::newRow("Escape is 27") << int(Qt::Key_Escape) << none << "\x1b" << KeyCodeList{27};
    // A letter held with Ctrl has the code of the capital less 64: C, 67, gives 3, and V, 86,
    // gives 22.
    QTest::newRow("Ctrl+C is copy, 3") << int(Qt::Key_C) << ctrl << "\x03" << KeyCodeList{3};
    QTest::newRow("Ctrl+V is paste, 22") << int(Qt::Key_V) << ctrl << "\x16" << KeyCodeList{22};
    QTest::newRow("Ctrl+X is cut, 24") << int(Qt::Key_X) << ctrl << "\x18" << KeyCodeList{24};
    QTest::newRow("Ctrl+Z is undo, 26") << int(Qt::Key_Z) << ctrl << "\x1a" << KeyCodeList{26};
    // With no text to go by, the code has to come from the key itself: 65 - 64 is 1.
    QTest::newRow("Ctrl+A without text is still 1")
        << int(Qt::Key_A) << ctrl << "" << KeyCodeList{1};
    QTest::newRow("a is 97") << int(Qt::Key_A) << none << "a" << KeyCodeList{97};
    QTest::newRow("shifted A is 65")
        << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "A" << KeyCodeList{65};
    QTest::newRow("space is 32") << int(Qt::Key_Space) << none << " " << KeyCodeList{32};
    QTest::newRow("digit 1 is 49") << int(Qt::Key_1) << none << "1" << KeyCodeList{49};
    QTest::newRow("hyphen is 45") << int(Qt::Key_Minus) << none << "-" << KeyCodeList{45};
    QTest::newRow("left arrow gives none") << int(Qt::Key_Left) << none << "" << KeyCodeList{};
    QTest::newRow("right arrow gives none") << int(Qt::Key_Right) << none << "" << KeyCodeList{};
    QTest::newRow("Home gives none") << int(Qt::Key_Home) << none << "" << KeyCodeList{};
    QTest::newRow("End gives none") << int(Qt::Key_End) << none << "" << KeyCodeList{};
    // The key decides here, not the text: taken from the text, Delete would be code 127, which
    // engine::filterKey calls Invalid.
    QTest::newRow("Delete gives none, though the platform may attach DEL")
        << int(Qt::Key_Delete) << none << "\x7f" << KeyCodeList{};
    QTest::newRow("F1 gives none") << int(Qt::Key_F1) << none << "" << KeyCodeList{};
    // Alt chords belong to the access keys, so the o in the text must not count as typed.
    QTest::newRow("Alt+O gives none") << int(Qt::Key_O) << alt << "o" << KeyCodeList{};
    QTest::newRow("Alt+E gives none") << int(Qt::Key_E) << alt << "e" << KeyCodeList{};
    // The box takes the character of a Ctrl+Alt chord (AltGr on some
    // keyboards), so its key code counts too.
    QTest::newRow("Ctrl+Alt with a character gives the character")
        << int(Qt::Key_At) << (ctrl | alt) << "@" << KeyCodeList{64};
    QTest::newRow("Shift alone gives none") << int(Qt::Key_Shift) << none << "" << KeyCodeList{};
}

void TestToolkit::keyEventsGiveTheirKeyCodes()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(KeyCodeList, codes);
    const QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QCOMPARE(forms::keyCodes(event), codes);
}

void TestToolkit::charactersOutsideAsciiGiveCodesAbove127_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("e acute") << int(Qt::Key_Eacute) << QStringLiteral("\u00e9") << 1;
    QTest::newRow("sharp s") << int(Qt::Key_ssharp) << QStringLiteral("\u00df") << 1;
    QTest::newRow("Cyrillic zhe") << 0x0416 << QStringLiteral("\u0436") << 1;
    QTest::newRow("CJK ideograph") << int(Qt::Key_unknown) << QStringLiteral("\u540d") << 1;
    // Each UTF-16 unit gives a code, so this one character gives two. Its units, 0xD83D and
    // 0xDE42, are above 32767 and would turn negative in 16 bits if not held back.
    QTest::newRow("emoji, two UTF-16 units")
        << int(Qt::Key_unknown) << QString::fromUtf8("\xF0\x9F\x99\x82") << 2;
}

void TestToolkit::charactersOutsideAsciiGiveCodesAbove127()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, count);
    const QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    const KeyCodeList codes = forms::keyCodes(event);
    QCOMPARE(codes.size(), count);
    for (std::int16_t code : codes)
        QVERIFY2(code > 127, qPrintable(QString::number(code)));
}

void TestToolkit::fontsResolveToRealFamilies_data()
{
    QTest::addColumn<QString>("asked");
    // Sizes are given in points and checked in pixels at 96 dots to the inch, a factor of 4/3:
    // 15.75 points are 21 pixels and 8.25 are 11.
    QTest::addColumn<double>("points");
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("fixedPitch");
    const QStringList garamond{QStringLiteral("Vantrel Garamond")};
    const QStringList sans{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
    const QStringList mono{QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")};
    QTest::newRow("Garamond 12 is the embedded Garamond at 16 px")
        << "Garamond" << 12.0 << garamond << 16 << false;
    QTest::newRow("Garamond 15.75 is the embedded Garamond at 21 px")
        << "Garamond" << 15.75 << garamond << 21 << false;
    QTest::newRow("Verdana 20.25 is a sans at 27 px") << "Verdana" << 20.25 << sans << 27 << false;
    QTest::newRow("Lucida Console 12 is a monospace at 16 px")
        << "Lucida Console" << 12.0 << mono << 16 << true;
    QTest::newRow("MS Sans Serif 8.25 is a sans at 11 px")
        << "MS Sans Serif" << 8.25 << sans << 11 << false;
    QTest::newRow("MS Sans Serif 12 is a sans at 16 px")
        << "MS Sans Serif" << 12.0 << sans << 16 << false;
}

void TestToolkit::fontsResolveToRealFamilies()
{
    QFETCH(QString, asked);
    QFETCH(double, points);
    QFETCH(QStringList, families);
    QFETCH(int, pixels);
    QFETCH(bool, fixedPitch);
    const QFont font = forms::font(asked, points, false);
    // QFontInfo tells of the font that was found, while QFont would repeat the name asked for, so
    // a missing family shows up here.
    const QFontInfo info(font);
    // Qt's offscreen platform on Windows has only the embedded fonts.
    if (asked != QLatin1String("Garamond") && QFontDatabase::families().size() <= 2)
        QSKIP("no system fonts to resolve to on this platform");
    QVERIFY2(families.contains(info.family()), qPrintable(info.family()));
    QCOMPARE(info.pixelSize(), pixels);
    QCOMPARE(info.fixedPitch(), fixedPitch);

    // A plain QFont by the old name lands on the same family.
    QCOMPARE(QFontInfo(QFont(asked)).family(), info.family());
}

void TestToolkit::garamondBoldIsARealBoldFace()
{
    // A bold face of its own, not one thickened by the renderer.
    const QStringList styles = QFontDatabase::styles(QStringLiteral("Vantrel Garamond"));
    QVERIFY2(!styles.filter(QStringLiteral("Bold")).isEmpty(), qPrintable(styles.join(u',')));
    const QFontInfo bold(forms::font("Garamond", 15.75, true));
    // The family comes first: a bold face of some fallback font would otherwise satisfy the checks
    // below.
    QCOMPARE(bold.family(), QStringLiteral("Vantrel Garamond"));
    QVERIFY(bold.bold());
    QVERIFY2(bold.styleName().contains(QStringLiteral("Bold")), qPrintable(bold.styleName()));
    const QFontInfo regular(forms::font("Garamond", 12, false));
    QVERIFY(!regular.bold());
    QVERIFY(!regular.italic());

    const QFontInfo boldItalic(forms::font("Lucida Console", 12, true, true));
    QVERIFY(boldItalic.bold());
    QVERIFY(boldItalic.italic());
}

void TestToolkit::garamondFiguresAreLining_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addColumn<double>("points");
    QTest::addColumn<QChar>("digit");
    // Twenty rows, ten digits in two weights; the digit goes into the row's name so that a failure
    // tells which figure is wrong.
    for (char digit = '0'; digit <= '9'; ++digit) {
        QTest::addRow("regular %c", digit) << false << 12.0 << QChar::fromLatin1(digit);
        QTest::addRow("bold %c", digit) << true << 14.25 << QChar::fromLatin1(digit);
    }
}

void TestToolkit::garamondFiguresAreLining()
{
    // Lining figures stand on the line and reach the height of a capital;
    // old-style ones are as high as an "x" or hang below the line.
    QFETCH(bool, bold);
    QFETCH(double, points);
    QFETCH(QChar, digit);
    const QFont font = forms::font("Garamond", points, bold);
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Vantrel Garamond"));
    const QFontMetricsF metrics(font);
    const QRectF capital = metrics.tightBoundingRect(QStringLiteral("H"));
    const QRectF figure = metrics.tightBoundingRect(QString(digit));
    // Heights are measured from the line, which is 0, and grow downwards, so tops are negative.
    // With a capital 10 high its top is at -10 and the slack is 1: a figure's top may lie at -9
    // but not at -6, where an old-style figure as high as an x might end, and its bottom may lie
    // at most 1 below the capital's foot.
    const qreal slack = capital.height() / 10;
    QVERIFY2(figure.top() <= capital.top() + slack,
             qPrintable(QStringLiteral("top %1, capital %2").arg(figure.top()).arg(capital.top())));
    QVERIFY2(
        figure.bottom() <= capital.bottom() + slack,
        qPrintable(
            QStringLiteral("bottom %1, capital %2").arg(figure.bottom()).arg(capital.bottom())));
}

void TestToolkit::resourcesAreEmbedded()
{
    for (const char *path :
         {":/fonts/VantrelGaramond-Regular.otf", ":/fonts/VantrelGaramond-Bold.otf"}) {
        QFile file(QString::fromLatin1(path));
        QVERIFY2(file.open(QIODevice::ReadOnly), path);
        // Reading the bytes and registering them again shows that the file itself is a usable
        // font; a negative id means that Qt could not load it.
        const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
        QVERIFY2(id >= 0, path);
        QVERIFY(QFontDatabase::applicationFontFamilies(id).contains(
            QStringLiteral("Vantrel Garamond")));
        // Takes back just the registration made here; the one from initTestCase stays for the
        // tests that follow.
        QFontDatabase::removeApplicationFont(id);
    }
}

void TestToolkit::buttonLabelIsAnAccessibleButton_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::newRow("access key first") << "&Okay"
                                      << "Okay";
    QTest::newRow("access key inside") << "E&xit"
                                       << "Exit";
    QTest::newRow("no access key") << "vantrel.example.org"
                                   << "vantrel.example.org";
    // Two ampersands stand for one that is shown, while a single one marks the access key and is
    // left out of the name.
    QTest::newRow("doubled ampersand is a real one") << "Rock && &Roll"
                                                     << "Rock & Roll";
}

void TestToolkit::buttonLabelIsAnAccessibleButton()
{
    QFETCH(QString, caption);
    QFETCH(QString, name);
    QWidget parent;
    forms::ButtonLabel button(&parent);
    button.setCaption(caption);
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };

    // Qt owns the interface and keeps it for the widget, so the test must not delete it.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&button);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Button);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QAccessibleActionInterface *actions = accessible->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QCOMPARE(clicks, 0);
    // The press action runs onClick before it returns, so the count can be read at once.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicks, 1);
}

void TestToolkit::plainLabelIsAccessibleText()
{
    QWidget parent;
    forms::Label label(&parent);
    label.setCaption(QStringLiteral("Please Enter a Valid Name !"));
    // The interface is fetched once and used again after the caption changes; a name copied into
    // it at this point would go stale.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&label);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::StaticText);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Please Enter a Valid Name !"));

    // A caption replaced at run time is what is read out.
    label.setCaption(QStringLiteral("Your Personality is No. 7"));
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Your Personality is No. 7"));
}

void TestToolkit::labelLinesBreakOnlyAtSpaces_data()
{
    QTest::addColumn<QString>("caption");
    // The label gets the width of this text in pixels. In the first row that leaves room up to the
    // hyphen, and the word must still go whole to the next line; in the row with a line break it
    // leaves room for everything, so it is the break in the caption that splits it.
    QTest::addColumn<QString>("widest");
    QTest::addColumn<bool>("accessKey");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("a hyphenated word stays whole")
        << "at a lack of self-confidence"
        << "at a lack of self-" << false << QStringList{"at a lack of", "self-confidence"};
    QTest::newRow("a line as wide as the label stays one")
        << "honest and loyal"
        << "honest and loyal" << false << QStringList{"honest and loyal"};
    QTest::newRow("each space can break")
        << "one two three"
        << "one tw" << false << QStringList{"one", "two", "three"};
    QTest::newRow("a word wider than the label stands alone")
        << "an unbreakable-self-centredness here"
        << "an unbreak" << false << QStringList{"an", "unbreakable-self-centredness", "here"};
    QTest::newRow("a line break in the caption stays")
        << "first\nsecond line"
        << "first second line" << false << QStringList{"first", "second line"};
    // The marker stays in the line as returned but is not measured: counted in, it would push the
    // text past the width and split it.
    QTest::newRow("an access key takes no room")
        << "&Again now"
        << "Again now" << true << QStringList{"&Again now"};
}

void TestToolkit::labelLinesBreakOnlyAtSpaces()
{
    QFETCH(QString, caption);
    QFETCH(QString, widest);
    QFETCH(bool, accessKey);
    QFETCH(QStringList, lines);
    QWidget parent;
    QWidget buddy(&parent);
    forms::Label label(&parent);
    label.setFont(forms::font("Garamond", 12, false));
    label.setCaption(caption);
    if (accessKey)
        label.setAccessKeyTarget(&buddy);
    // Widget sizes are whole pixels while text widths are fractions, so the width is rounded up;
    // cut off, it would be too narrow for the very text it is taken from.
    const int width = int(std::ceil(QFontMetricsF(label.font()).horizontalAdvance(widest)));
    label.resize(width, 200);
    QCOMPARE(label.lines(), lines);
    const qreal lineSpacing = QFontMetricsF(label.font()).lineSpacing();
    // The height is rounded up once for all lines together. Rounding line by line could come out
    // too high: with a spacing of 15.4, two lines are 30.8 and give 31, but 2 times 16 gives 32.
    QCOMPARE(label.heightForWidth(width), int(std::ceil(lines.size() * lineSpacing)));
}

// A label broken once and then changed breaks as a label made with the
// change from the start does.
void TestToolkit::labelBreaksAgainWhatChanged_data()
{
    using Change = LabelChange;
    // The rows change what the line breaks depend on: caption, width, font, wrapping and access
    // key. A new row has to alter the lines of the starting caption, since the test fails if they
    // stay as they were.
    QTest::addColumn<Change>("change");
    QTest::newRow("a new caption") << Change([](forms::Label &label, QWidget &) {
        label.setCaption(QStringLiteral("honest loyal and kind to the last"));
    });
    QTest::newRow("a narrower label")
        << Change([](forms::Label &label, QWidget &) { label.resize(label.width() / 2, 200); });
    QTest::newRow("a wider label")
        << Change([](forms::Label &label, QWidget &) { label.resize(label.width() * 2, 200); });
    QTest::newRow("a larger font") << Change(
        [](forms::Label &label, QWidget &) { label.setFont(forms::font("Garamond", 20, true)); });
    QTest::newRow("no wrapping") << Change(
        [](forms::Label &label, QWidget &) { label.setWordWrap(false); });
    // A new caption comes with the target here, as the starting caption has no ampersand to mark a
    // key.
    QTest::newRow("a live access key") << Change([](forms::Label &label, QWidget &buddy) {
        label.setCaption(QStringLiteral("&Again and again and &&again"));
        label.setAccessKeyTarget(&buddy);
    });
}

void TestToolkit::labelBreaksAgainWhatChanged()
{
    QFETCH(LabelChange, change);
    QWidget parent;
    QWidget buddy(&parent);
    // Both labels start alike, so the one difference between them is whether the lines were asked
    // for before the change.
    const auto made = [&](forms::Label &label) {
        label.setFont(forms::font("Garamond", 12, false));
        label.setCaption(QStringLiteral("a caption of several words, broken at spaces"));
        label.resize(90, 200);
    };
    forms::Label changed(&parent);
    made(changed);
    // Asking for the lines now matters: it gives the label a chance to keep them, so that lines
    // kept past the change would show up below.
    const QStringList before = changed.lines();
    QVERIFY(before.size() > 1);
    change(changed, buddy);

    forms::Label fresh(&parent);
    made(fresh);
    change(fresh, buddy);
    QCOMPARE(changed.lines(), fresh.lines());
    // Without this, a change that does nothing would pass, as both labels would agree.
    QVERIFY(changed.lines() != before);
    QCOMPARE(changed.heightForWidth(changed.width()), fresh.heightForWidth(fresh.width()));
}

void TestToolkit::linesFillUpToTheWidth_data()
{
    // A font's advances are fractions of a pixel, so no label width is
    // ever met exactly; here every character is one unit wide.
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("a line exactly as wide as the width stays one")
        << "abc def" << 7.0 << QStringList{"abc def"};
    QTest::newRow("a line one unit too wide breaks")
        << "abc def" << 6.0 << QStringList{"abc", "def"};
    // ab cd is 5 units, the space included, and fits; with ef it would be 8, so ef starts a new
    // line and the space before it is dropped.
    QTest::newRow("a word that fills the line exactly joins it")
        << "ab cd ef" << 5.0 << QStringList{"ab cd", "ef"};
}

void TestToolkit::linesFillUpToTheWidth()
{
    QFETCH(QString, text);
    QFETCH(qreal, width);
    QFETCH(QStringList, lines);
    // The measuring function is passed in, which lets the test replace font widths with a count of
    // characters.
    QCOMPARE(
        forms::breakAtSpaces(text, width, [](const QString &line) { return qreal(line.size()); }),
        lines);
}

void TestToolkit::labelDrawsItsLines()
{
    // Qt's own word wrap would end the first line with "self-"; the label
    // leaves the whole word for the next line, so nothing is drawn past
    // "of" on the first line, on the first paint or on a kept one.
    QWidget parent;
    forms::Label label(&parent);
    label.setFont(forms::font("Garamond", 12, false));
    // White on black makes the painted text easy to find: a pixel with a grey value of 128 or more
    // counts as ink.
    label.setForeColor(0x00FFFFFF);
    label.setBackColor(0x00000000);
    label.setOpaque(true);
    label.setCaption(QStringLiteral("at a lack of self-confidence"));
    const QFontMetricsF metrics(label.font());
    // A little room past the hyphen, which Qt's wrap needs to end a line there.
    const int width =
        int(std::ceil(metrics.horizontalAdvance(QStringLiteral("at a lack of self-"))));
    label.resize(width + 4, int(std::ceil(2 * metrics.lineSpacing())));
    const int firstLineEnds =
        int(std::ceil(metrics.horizontalAdvance(QStringLiteral("at a lack of")))) + 1;
    // Rows above the ascent belong to the first line; the second starts a full line spacing down,
    // so its ink cannot be counted by mistake.
    const int firstLineBottom = int(metrics.ascent());
    // The label is grabbed twice, since a later paint may reuse what an earlier one drew; both
    // must show the same break.
    for (const char *paint : {"first paint", "kept paint"}) {
        const QImage image = label.grab().toImage();
        int inkPastFirstLine = 0;
        int inkOnSecondLine = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 128)
                    continue;
                if (y < firstLineBottom && x > firstLineEnds)
                    ++inkPastFirstLine;
                if (y > metrics.lineSpacing())
                    ++inkOnSecondLine;
            }
        }
        QVERIFY2(inkPastFirstLine == 0, paint);
        // An empty end of the first line proves little if the word is lost, so it must turn up on
        // the second line.
        QVERIFY2(inkOnSecondLine > 0, paint);
    }
}

void TestToolkit::accessKeyIsDrawnAsABuddyDrawsIt_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("opaque");
    QTest::newRow("access key first, transparent") << "&Okay" << false;
    QTest::newRow("access key inside, opaque") << "E&xit" << true;
    QTest::newRow("doubled ampersand before the key") << "Rock && &Roll" << true;
}

void TestToolkit::accessKeyIsDrawnAsABuddyDrawsIt()
{
    QFETCH(QString, caption);
    QFETCH(bool, opaque);
    QWidget window;
    QLineEdit target(&window);
    forms::Label label(&window);
    QLabel buddied(&window);
    const QFont font = forms::font("Garamond", 15.75, true);
    // Both need the same place, size and font, or the pixel comparison below would mean nothing.
    // Overlapping does no harm, as grab draws one widget with its children and not its siblings.
    for (QLabel *each : {static_cast<QLabel *>(&label), &buddied}) {
        each->setGeometry(0, 0, 120, 30);
        each->setFont(font);
    }
    label.setCaption(caption);
    label.setForeColor(0x00FFFF00);
    label.setBackColor(0x00400000);
    label.setOpaque(opaque);
    label.setAccessKeyTarget(&target);
    // What the label was before it had access keys of its own: a QLabel
    // whose buddy makes its access key shown.
    buddied.setText(caption);
    // The palette is copied after the label's colours are set; earlier, the plain QLabel would be
    // drawn in the default ones.
    buddied.setPalette(label.palette());
    buddied.setAutoFillBackground(opaque);
    buddied.setWordWrap(true);
    buddied.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    buddied.setTextFormat(Qt::PlainText);
    buddied.setBuddy(&target);

    QCOMPARE(label.caption(), caption);
    QCOMPARE(label.sizeHint(), buddied.sizeHint());
    const QImage expected = buddied.grab().toImage();
    // The first paint draws the text, later ones the kept image of it,
    // which only an opaque label blends exactly as drawn text.
    QCOMPARE(label.grab().toImage(), expected);
    if (opaque)
        QCOMPARE(label.grab().toImage(), expected);
}

void TestToolkit::buttonLabelClicksWhenLetGoOnIt_data()
{
    // As a push button: a press taken off the button before it is let go,
    // or made or let go with another button, is no click.
    QTest::addColumn<Qt::MouseButton>("pressed");
    QTest::addColumn<Qt::MouseButton>("letGo");
    // Points are in the label's own coordinates, and it is 60 by 20: x 75 is past its right edge
    // and y 25 below its foot.
    QTest::addColumn<QPoint>("letGoAt");
    QTest::addColumn<int>("clicks");
    QTest::newRow("pressed and let go on it")
        << Qt::LeftButton << Qt::LeftButton << QPoint(30, 10) << 1;
    QTest::newRow("let go to the right of it")
        << Qt::LeftButton << Qt::LeftButton << QPoint(75, 10) << 0;
    QTest::newRow("let go below it") << Qt::LeftButton << Qt::LeftButton << QPoint(30, 25) << 0;
    QTest::newRow("the right button") << Qt::RightButton << Qt::RightButton << QPoint(30, 10) << 0;
    QTest::newRow("the right button, held from before the left, let go")
        << Qt::LeftButton << Qt::RightButton << QPoint(30, 10) << 0;
}

void TestToolkit::buttonLabelClicksWhenLetGoOnIt()
{
    QFETCH(Qt::MouseButton, pressed);
    QFETCH(Qt::MouseButton, letGo);
    QFETCH(QPoint, letGoAt);
    QFETCH(int, clicks);
    QWidget window;
    window.resize(200, 100);
    forms::ButtonLabel label(&window);
    label.setCaption(QStringLiteral("Okay"));
    label.setGeometry(10, 10, 60, 20);
    int clicked = 0;
    label.onClick = [&clicked] { ++clicked; };
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint on(30, 10);
    // Another button let go was pressed first, and is still held.
    if (letGo != pressed)
        QTest::mousePress(&label, letGo, Qt::NoModifier, on);
    // In the last row this is the second press: right goes down, left goes down, right is let go.
    // The left button is still held then, so there is no click yet.
    QTest::mousePress(&label, pressed, Qt::NoModifier, on);
    QTest::mouseRelease(&label, letGo, Qt::NoModifier, letGoAt);
    QCOMPARE(clicked, clicks);
}

void TestToolkit::accessKeyOnlyMovesTheFocus()
{
    QWidget window;
    QLineEdit elsewhere(&window);
    QLineEdit target(&window);
    forms::ButtonLabel button(&window);
    button.setCaption(QStringLiteral("&Okay"));
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };
    button.setAccessKeyTarget(&target);
    window.show();
    // Shortcuts work in the active window, so being exposed is not enough here.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    elsewhere.setFocus();

    QTest::keyClick(&window, Qt::Key_O, Qt::AltModifier);
    QVERIFY(target.hasFocus());
    QCOMPARE(clicks, 0);
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(&button);
    QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("Okay"));
    // A QLabel with a buddy reports that it labels the buddy. The button must not, or a screen
    // reader could read Okay as the name of the text field.
    QVERIFY(reader->relations(QAccessible::Labelled).isEmpty());

    // A new caption brings its own access key and drops the old one.
    button.setCaption(QStringLiteral("&Again"));
    // The focus goes back first: target still has it from the first Alt+O, and the next check
    // could not tell an old key that works from one that does not.
    elsewhere.setFocus();
    QTest::keyClick(&window, Qt::Key_O, Qt::AltModifier);
    QVERIFY(elsewhere.hasFocus());
    QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
    QVERIFY(target.hasFocus());
    QCOMPARE(clicks, 0);
}

void TestToolkit::animationsRestWhileTheWindowIsUnseen_data()
{
    QTest::addColumn<bool>("running");
    QTest::newRow("a running animation rests, and goes on when seen again") << true;
    QTest::newRow("one that was not running stays stopped") << false;
}

// Hidden, a window is not exposed, as when the window system unmaps it.
void TestToolkit::animationsRestWhileTheWindowIsUnseen()
{
    QFETCH(bool, running);
    QWidget window;
    window.resize(50, 50);
    forms::Animations animations(window);
    QTimer animation, other;
    animations.add(animation);
    animation.setInterval(100);
    other.setInterval(100);
    // The timer is started before the window is shown, and has to be active once the window is
    // exposed, whatever happened in between.
    if (running)
        animation.start();
    other.start();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(animation.isActive(), running);

    window.hide();
    // Losing exposure arrives as an event of the window system, so the test polls for it, for up
    // to 20 seconds, before looking at the timer.
    QTRY_VERIFY_WITH_TIMEOUT(!window.windowHandle()->isExposed(), 20000);
    QVERIFY(!animation.isActive());
    // resting lists the timers waiting for the window, so one that was stopped before hiding must
    // not be on it.
    QCOMPARE(animations.resting().size(), running ? 1 : 0);
    QVERIFY(other.isActive()); // only the window's animations rest

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Coming back restores what was there before hiding: a running timer goes on, a stopped one
    // stays stopped, and the list is emptied.
    QCOMPARE(animation.isActive(), running);
    QVERIFY(animations.resting().isEmpty());
}

void TestToolkit::animationsHeldStillWhileUnseen_data()
{
    QTest::addColumn<bool>("stillFirst");
    QTest::newRow("held still while resting, it stays stopped once seen again") << true;
    QTest::newRow("let move while unseen, it rests until seen") << false;
}

// Reduced motion turned on or off while nothing of the window can be seen:
// a timer held still must not come back with the window, and one let move
// must wait for it.
void TestToolkit::animationsHeldStillWhileUnseen()
{
    QFETCH(bool, stillFirst);
    QWidget window;
    window.resize(50, 50);
    forms::Animations animations(window);
    QTimer animation;
    animation.setInterval(100);
    animations.add(animation);
    // The row that is held still later begins with a running timer; the other begins with one that
    // was not started, so that setStill alone can set it going.
    if (stillFirst)
        animation.start();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    window.hide();
    QTRY_VERIFY_WITH_TIMEOUT(!window.windowHandle()->isExposed(), 20000);
    // For true, the hidden timer is already resting, and holding it still takes it off the list.
    // For false, a timer that has not run is put on the list instead of being started, to begin
    // when the window is seen.
    animations.setStill(stillFirst);
    QVERIFY(!animation.isActive());
    QCOMPARE(animations.resting().size(), stillFirst ? 0 : 1);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(animation.isActive(), !stillFirst);
    // With the window in view, setStill takes effect at once: no waiting on events, and nothing is
    // left on the resting list.
    animations.setStill(true);
    QVERIFY(!animation.isActive());
    animations.setStill(false);
    QVERIFY(animation.isActive());
    QVERIFY(animations.resting().isEmpty());
}

void TestToolkit::contrastRatioAsWcagReckonsIt_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    // The ratio is the lighter luminance plus 0.05 over the darker plus 0.05: 1.05 / 0.05 is 21.
    QTest::newRow("white on black, the most there is")
        << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    // The order of the arguments must not matter; taken as given, this row would be 1/21.
    QTest::newRow("either way round") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("a colour on itself")
        << QColor(0x40, 0x80, 0xC0) << QColor(0x40, 0x80, 0xC0) << 1.0;
    // The design's cyan on navy, and the CGA black a flashing label can
    // take on navy.
    QTest::newRow("cyan on navy") << QColor(0x00, 0xFF, 0xFF) << QColor(0x00, 0x00, 0x40) << 15.59;
    // Navy has a luminance of about 0.0037, so the ratio is 0.0537 / 0.05, about 1.07: black on
    // navy can hardly be seen.
    QTest::newRow("black on navy") << QColor(Qt::black) << QColor(0x00, 0x00, 0x40) << 1.07;
    QTest::newRow("a dark grey on white, low in its curve")
        << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
}

void TestToolkit::contrastRatioAsWcagReckonsIt()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    // The expected ratios are written to two decimals, so anything closer than 0.01 is taken as
    // equal.
    QVERIFY2(std::abs(forms::contrastRatio(a, b) - ratio) < 0.01,
             qPrintable(QString::number(forms::contrastRatio(a, b))));
}

void TestToolkit::highContrastTakesTheDesktopsColoursOnlyAtSevenToOne_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("drawnText");
    QTest::addColumn<QColor>("drawnBack");
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    QTest::newRow("GNOME's HighContrast, black on white") << black << white << black << white;
    QTest::newRow("GNOME's HighContrastInverse, white on black")
        << white << black << white << black;
    // #595959 on white is 7.0:1, #5A5A5A 6.9:1.
    QTest::newRow("a grey at 7:1 is the desktop's")
        << QColor(0x59, 0x59, 0x59) << white << QColor(0x59, 0x59, 0x59) << white;
    // Text and background are replaced together; if the white window were kept, white text would
    // vanish on it.
    QTest::newRow("a grey just below 7:1 gives white on black")
        << QColor(0x5A, 0x5A, 0x5A) << white << white << black;
    QTest::newRow("a palette well over 7:1 is the desktop's, whatever its colours")
        << QColor(0x00, 0xFF, 0xFF) << QColor(0x00, 0x00, 0x40) << QColor(0x00, 0xFF, 0xFF)
        << QColor(0x00, 0x00, 0x40);
    QTest::newRow("an ordinary theme's low-contrast pair gives white on black")
        << QColor(0x80, 0x80, 0x80) << QColor(0xC0, 0xC0, 0xC0) << white << black;
}

void TestToolkit::highContrastTakesTheDesktopsColoursOnlyAtSevenToOne()
{
    QFETCH(QColor, text);
    QFETCH(QColor, window);
    QFETCH(QColor, drawnText);
    QFETCH(QColor, drawnBack);
    QPalette desktop;
    // Setting a role without a group sets it for active, inactive and disabled alike, so the
    // separate inactive colour has to be set after this.
    desktop.setColor(QPalette::WindowText, text);
    desktop.setColor(QPalette::Window, window);
    // Only the active colours count: the windows are drawn active.
    desktop.setColor(QPalette::Inactive, QPalette::WindowText, QColor(0xC0, 0xC0, 0xC0));
    const forms::ContrastColors drawn = forms::highContrastColors(desktop);
    QCOMPARE(drawn.text, drawnText);
    QCOMPARE(drawn.back, drawnBack);
    // Whichever way the colours were chosen, the pair must meet the limit; white on black does
    // with 21.
    QVERIFY(forms::contrastRatio(drawn.text, drawn.back) >= forms::highContrastRatio);
}

// Widgets, fonts and shortcuts need a full QApplication, which the engine suites, started with
// QTEST_GUILESS_MAIN, do without.
QTEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
