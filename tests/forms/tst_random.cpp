// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// Rounding half to even, and an index drawn from the random source.

#include <QtTest>

#include "forms/random.h"
#include "tests/forms/scriptedrandom.h"

// Checks forms::roundHalfEven on its own, then forms::drawIndex, whose result is a draw from the
// random source times k, rounded that same way. ScriptedRandom takes the place of the real source
// and is given its values by script(), so each expected index can be worked out by hand. The
// results run from 0 to k with both ends included, which makes k + 1 possible values.
class TestRandom : public QObject {
    Q_OBJECT

private slots:
    void roundingGoesHalfToEven_data();
    void roundingGoesHalfToEven();
    void drawIndexRoundsTheScaledDraw_data();
    void drawIndexRoundsTheScaledDraw();
    void drawIndexTakesOneValuePerDraw();
};

void TestRandom::roundingGoesHalfToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    // A tie goes to the even neighbour: 0.5 lies between 0 and 1 and gives 0, while 1.5 lies
    // between 1 and 2 and gives 2.
    QTest::newRow("0.5 goes down to 0") << 0.5 << 0;
    QTest::newRow("1.5 goes up to 2") << 1.5 << 2;
    QTest::newRow("2.5 goes down to 2") << 2.5 << 2;
    QTest::newRow("3.5 goes up to 4") << 3.5 << 4;
    QTest::newRow("9.5 goes up to 10") << 9.5 << 10;
    QTest::newRow("8.5 goes down to 8") << 8.5 << 8;
    // Only an exact half is a tie; the smallest excess decides for the nearer number, here 3 and
    // not the even 2.
    QTest::newRow("just above a half goes up") << 2.5000001 << 3;
    QTest::newRow("just below a half goes down") << 3.4999999 << 3;
    QTest::newRow("a whole number stays") << 7.0 << 7;
    QTest::newRow("zero stays zero") << 0.0 << 0;
}

void TestRandom::roundingGoesHalfToEven()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(int(forms::roundHalfEven(value)), rounded);
}

void TestRandom::drawIndexRoundsTheScaledDraw_data()
{
    QTest::addColumn<double>("draw");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("index");
    QTest::newRow("0.5 x 5 = 2.5 gives 2") << 0.5 << 5 << 2;
    // 0.3 has no exact binary form, yet in double arithmetic 0.3 x 5 comes to exactly 1.5, so the
    // tie rule applies.
    QTest::newRow("0.3 x 5 = 1.5 gives 2") << 0.3 << 5 << 2;
    QTest::newRow("0.7 x 5 = 3.5 gives 4") << 0.7 << 5 << 4;
    QTest::newRow("0.1 x 5 = 0.5 gives 0") << 0.1 << 5 << 0;
    QTest::newRow("0.9 x 5 = 4.5 gives 4") << 0.9 << 5 << 4;
    // 4.75 rounds up to k itself, so a caller must allow for an index equal to k.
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

void TestRandom::drawIndexRoundsTheScaledDraw()
{
    QFETCH(double, draw);
    QFETCH(int, k);
    QFETCH(int, index);
    ScriptedRandom random;
    random.script({draw});
    QCOMPARE(forms::drawIndex(random, k), index);
}

void TestRandom::drawIndexTakesOneValuePerDraw()
{
    ScriptedRandom random;
    // Were a call to use up two values, the second would see 0.6 and give 3 instead of 0.4 x 5 =
    // 2.
    random.script({0.2, 0.4, 0.6});
    QCOMPARE(forms::drawIndex(random, 5), 1);
    QCOMPARE(forms::drawIndex(random, 5), 2);
    QCOMPARE(forms::drawIndex(random, 10), 6);
}

QTEST_MAIN(TestRandom)
#include "tst_random.moc"
