// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// The palette, the stored colours and the system colours' references as drawn; the colour
// properties of the controls; WCAG's contrast ratio and high contrast's colours.

#include <QSet>
#include <QtTest>
#include <cmath>

#include "forms/colors.h"
#include "forms/label.h"
#include "forms/shape.h"

// Checks colours as numbers and as drawn: stored values go through toQColor and are compared with
// the QColor they should give, and the controls must hand back the number they were set to. The
// later tests work on QColor alone, first the contrast ratio between two colours, then the choice
// highContrastColors makes by that ratio. Tables of rows feed most of the tests, and no window is
// shown, since palettes and getters tell enough.
class TestColors : public QObject {
    Q_OBJECT

private slots:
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
};

void TestColors::paletteIsTheCgaPalette_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("0 black") << 0 << QColor(0x00, 0x00, 0x00);
    QTest::newRow("1 blue") << 1 << QColor(0x00, 0x00, 0xAA);
    QTest::newRow("2 green") << 2 << QColor(0x00, 0xAA, 0x00);
    QTest::newRow("3 cyan") << 3 << QColor(0x00, 0xAA, 0xAA);
    QTest::newRow("4 red") << 4 << QColor(0xAA, 0x00, 0x00);
    QTest::newRow("5 magenta") << 5 << QColor(0xAA, 0x00, 0xAA);
    // Dark yellow would be AA AA 00; brown has half that green.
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

void TestColors::paletteIsTheCgaPalette()
{
    QFETCH(int, entry);
    QFETCH(QColor, colour);
    const forms::OleColor stored = forms::paletteColor(entry);
    // Written &H00BBGGRR&: blue in the high byte, red in the low one.
    QCOMPARE(stored, forms::OleColor(colour.blue() << 16 | colour.green() << 8 | colour.red()));
    // The way back has to undo the byte order: brown, entry 6, is stored as 0x000055AA and must
    // return as red AA, green 55, blue 00.
    QCOMPARE(forms::toQColor(stored), colour);
}

void TestColors::paletteEntriesAreDistinct()
{
    QSet<forms::OleColor> seen;
    for (int n = 0; n < 16; ++n) {
        const forms::OleColor colour = forms::paletteColor(n);
        // The top bit marks a reference to a system colour, so a palette entry carrying it would
        // be looked up instead of drawn as it stands.
        QVERIFY2(!(colour & 0x80000000u), qPrintable(QStringLiteral("entry %1").arg(n)));
        seen.insert(colour);
    }
    // The set drops duplicates, so two equal entries would leave 15 here.
    QCOMPARE(seen.size(), 16);
}

void TestColors::plainColoursAreBlueGreenRed_data()
{
    QTest::addColumn<uint>("stored");
    QTest::addColumn<QColor>("drawn");
    // Rows whose red and blue differ catch swapped bytes: 0x00400000 read as red-green-blue would
    // be a dark red, and the cyan below would be yellow.
    QTest::newRow("&H00400000& is dark navy") << 0x00400000u << QColor(0x00, 0x00, 0x40);
    QTest::newRow("&H00FFFF00& is cyan") << 0x00FFFF00u << QColor(0x00, 0xFF, 0xFF);
    QTest::newRow("&H00C0C000& is teal") << 0x00C0C000u << QColor(0x00, 0xC0, 0xC0);
    QTest::newRow("&H000000FF& is red") << 0x000000FFu << QColor(0xFF, 0x00, 0x00);
    QTest::newRow("&H0000FF00& is green") << 0x0000FF00u << QColor(0x00, 0xFF, 0x00);
    QTest::newRow("&H00FFFFFF& is white") << 0x00FFFFFFu << QColor(0xFF, 0xFF, 0xFF);
}

void TestColors::plainColoursAreBlueGreenRed()
{
    QFETCH(uint, stored);
    QFETCH(QColor, drawn);
    QCOMPARE(forms::toQColor(stored), drawn);
}

void TestColors::colourPropertiesKeepTheValueAsSet_data()
{
    QTest::addColumn<uint>("colour");
    QTest::newRow("desktop reference") << uint(forms::COLOR_DESKTOP);
    QTest::newRow("active caption reference") << uint(forms::COLOR_ACTIVECAPTION);
    QTest::newRow("grey text reference") << uint(forms::COLOR_GRAYTEXT);
    QTest::newRow("plain navy") << 0x00400000u;
    // Zero is a colour like the others, not a mark for one left unset.
    QTest::newRow("plain black") << 0x00000000u;
}

void TestColors::colourPropertiesKeepTheValueAsSet()
{
    QFETCH(uint, colour);
    QWidget parent;
    forms::Label label(&parent);
    label.setForeColor(colour);
    label.setBackColor(colour);
    // The getters return the number as set, so a reference stays a reference; the palette below
    // holds the colour it resolves to.
    QCOMPARE(label.foreColor(), colour);
    QCOMPARE(label.backColor(), colour);
    QCOMPARE(label.palette().color(QPalette::WindowText), forms::toQColor(colour));
    QCOMPARE(label.palette().color(QPalette::Window), forms::toQColor(colour));

    // For a shape the stored value alone is compared, not what it paints.
    forms::Shape shape(&parent);
    shape.setBackColor(colour);
    QCOMPARE(shape.backColor(), colour);
}

void TestColors::systemColoursDrawDistinctly()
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
    // With its top bit ignored, the active caption's reference would leave just its index, 2, in
    // the red byte: a near black.
    QVERIFY(activeCaption != QColor(0x02, 0x00, 0x00));
}

void TestColors::contrastRatioAsWcagReckonsIt_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    // The ratio is (lighter + 0.05) / (darker + 0.05) on relative luminance, so white on black is
    // 1.05 / 0.05 = 21.
    QTest::newRow("white on black, the most there is")
        << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    // The lighter colour goes on top of the fraction whichever argument it is; without that this
    // row would give 1/21.
    QTest::newRow("either way round") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("a colour on itself")
        << QColor(0x40, 0x80, 0xC0) << QColor(0x40, 0x80, 0xC0) << 1.0;
    // The design's cyan on navy, and the CGA black a flashing label can
    // take on navy.
    QTest::newRow("cyan on navy") << QColor(0x00, 0xFF, 0xFF) << QColor(0x00, 0x00, 0x40) << 15.59;
    // Navy's luminance is about 0.0037, so this is 0.0537 / 0.05 = 1.07, hardly to be told apart.
    // Cyan's is 0.7874, giving 0.8374 / 0.0537 = 15.59 in the row above.
    QTest::newRow("black on navy") << QColor(Qt::black) << QColor(0x00, 0x00, 0x40) << 1.07;
    QTest::newRow("a dark grey on white, low in its curve")
        << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
}

void TestColors::contrastRatioAsWcagReckonsIt()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    // The expected ratios are rounded to two places, hence the tolerance; the message prints the
    // ratio reckoned.
    QVERIFY2(std::abs(forms::contrastRatio(a, b) - ratio) < 0.01,
             qPrintable(QString::number(forms::contrastRatio(a, b))));
}

void TestColors::highContrastTakesTheDesktopsColoursOnlyAtSevenToOne_data()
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
    // One step of grey either side of the limit: both colours are replaced together, since keeping
    // the desktop's white behind white text would hide it.
    QTest::newRow("a grey just below 7:1 gives white on black")
        << QColor(0x5A, 0x5A, 0x5A) << white << white << black;
    QTest::newRow("a palette well over 7:1 is the desktop's, whatever its colours")
        << QColor(0x00, 0xFF, 0xFF) << QColor(0x00, 0x00, 0x40) << QColor(0x00, 0xFF, 0xFF)
        << QColor(0x00, 0x00, 0x40);
    // This pair comes to about 2.2:1, far below the limit.
    QTest::newRow("an ordinary theme's low-contrast pair gives white on black")
        << QColor(0x80, 0x80, 0x80) << QColor(0xC0, 0xC0, 0xC0) << white << black;
}

void TestColors::highContrastTakesTheDesktopsColoursOnlyAtSevenToOne()
{
    QFETCH(QColor, text);
    QFETCH(QColor, window);
    QFETCH(QColor, drawnText);
    QFETCH(QColor, drawnBack);
    QPalette desktop;
    // Without a colour group, setColor fills the active, inactive and disabled groups alike, so
    // the inactive text has to be changed after this and not before.
    desktop.setColor(QPalette::WindowText, text);
    desktop.setColor(QPalette::Window, window);
    // Only the active colours count: the windows are drawn active.
    desktop.setColor(QPalette::Inactive, QPalette::WindowText, QColor(0xC0, 0xC0, 0xC0));
    // Were the inactive text read by mistake, the black on white row would be judged as #C0C0C0 on
    // white, about 1.8:1, and come out as white on black.
    const forms::ContrastColors drawn = forms::highContrastColors(desktop);
    QCOMPARE(drawn.text, drawnText);
    QCOMPARE(drawn.back, drawnBack);
    // Holds for the desktop's pair and for the replacement alike: whichever is chosen must itself
    // reach the limit.
    QVERIFY(forms::contrastRatio(drawn.text, drawn.back) >= forms::highContrastRatio);
}

QTEST_MAIN(TestColors)
#include "tst_colors.moc"
