// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// Twips and pixels.

#include <QtTest>

#include "forms/twips.h"

// Checks the conversion between twips and pixels, 15 to 1, in both directions and for a whole
// rectangle.
class TestTwips : public QObject {
    Q_OBJECT

private slots:
    void twipsArePixelsTimesFifteen_data();
    void twipsArePixelsTimesFifteen();
};

void TestTwips::twipsArePixelsTimesFifteen_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    // Each row is a whole multiple of 15, so converting there and back loses nothing.
    QTest::newRow("one pixel") << 15 << 1;
    QTest::newRow("main window width") << 7815 << 521;
    QTest::newRow("main window height") << 3420 << 228;
    QTest::newRow("result label width") << 6975 << 465;
    QTest::newRow("result label height") << 4095 << 273;
    QTest::newRow("zero") << 0 << 0;
}

void TestTwips::twipsArePixelsTimesFifteen()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(forms::twips(twips), pixels);
    QCOMPARE(forms::toTwips(pixels), twips);
    // Four different multiples reveal swapped arguments: 15 twips must give QRect(1, 2, 3, 4).
    QCOMPARE(forms::twipsRect(twips, 2 * twips, 3 * twips, 4 * twips),
             QRect(pixels, 2 * pixels, 3 * pixels, 4 * pixels));
}

QTEST_MAIN(TestTwips)
#include "tst_twips.moc"
