// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QtTest>

#include "engine/module1.h"
#include "engine/reduction.h"

namespace {

// Checks how a name's total is brought down to one digit by adding its digits over and over, and
// the list of steps on the way. reduced puts a total into a new state, runs engine::reduceTotal
// and hands back personalityNo; the tests of totals use it, and one test of the steps takes it as
// the yardstick for the last step. Totals go from 0 to 2000, the sum of 250 letters worth 8.
int reduced(int total)
{
    engine::Module1 state;
    state.nameTotal = static_cast<std::int16_t>(total);
    engine::reduceTotal(state);
    return state.personalityNo;
}

} // namespace

class TestReduction : public QObject {
    Q_OBJECT

private slots:
    void everyTotalGivesItsRepeatedDigitSum();
    void namedTotals_data();
    void namedTotals();
    void singledigitWorksOnACopy();
    void stepsEndInTheNumberOfEveryTotal();
    void steps_data();
    void steps();
};

void TestReduction::everyTotalGivesItsRepeatedDigitSum()
{
    QCOMPARE(reduced(0), 0);
    // Repeated digit sums run through 1 to 9 in a cycle, which gives a formula to check against:
    // for 1999, 1998 % 9 is 0, so the answer is 1, the same as 28, 10, 1 by hand.
    for (int total = 1; total <= 2000; ++total) {
        if (reduced(total) != 1 + (total - 1) % 9)
            QFAIL(qPrintable(
                QStringLiteral("total %1 reduced to %2").arg(total).arg(reduced(total))));
    }
}

void TestReduction::namedTotals_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("number");

    QTest::newRow("one-digit total is kept") << 3 << 3;
    QTest::newRow("10: digit sum 1, no further reduction") << 10 << 1;
    QTest::newRow("19: two-digit sum reduced once") << 19 << 1;
    QTest::newRow("35: one-digit sum") << 35 << 8;
    QTest::newRow("39: sum 12 reduced to 3") << 39 << 3;
    QTest::newRow("199: sum 19 reduced twice") << 199 << 1;
    QTest::newRow("1999: sum 28 reduced twice") << 1999 << 1;
    QTest::newRow("2000: four digits") << 2000 << 2;
}

void TestReduction::namedTotals()
{
    QFETCH(int, total);
    QFETCH(int, number);
    QCOMPARE(reduced(total), number);
}

void TestReduction::singledigitWorksOnACopy()
{
    engine::Module1 state;
    // The argument here is the very field that receives the result: 19 goes to 10 and then 1, and
    // the field must end at 1 as well.
    state.personalityNo = 19;
    QCOMPARE(engine::singledigit(state, state.personalityNo), 1);
    QCOMPARE(state.personalityNo, 1);

    state.personalityNo = 0;
    QCOMPARE(engine::singledigit(state, 28), 1);
}

void TestReduction::stepsEndInTheNumberOfEveryTotal()
{
    for (int total = 0; total <= 2000; ++total) {
        const std::vector<std::int16_t> steps =
            engine::reductionSteps(static_cast<std::int16_t>(total));
        // front and back need a list with at least one step; a total of one digit is its own step.
        if (steps.front() != total || steps.back() != reduced(total))
            QFAIL(qPrintable(QStringLiteral("total %1: steps from %2 to %3")
                                 .arg(total)
                                 .arg(steps.front())
                                 .arg(steps.back())));
    }
}

void TestReduction::steps_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<QList<int>>("steps");

    QTest::newRow("0 is its only step") << 0 << QList<int>{0};
    QTest::newRow("one digit is its only step") << 9 << QList<int>{9};
    QTest::newRow("10: one step") << 10 << QList<int>{10, 1};
    QTest::newRow("28: two steps") << 28 << QList<int>{28, 10, 1};
    QTest::newRow("199: by way of 19 and 10") << 199 << QList<int>{199, 19, 10, 1};
    QTest::newRow("1999: by way of 28 and 10") << 1999 << QList<int>{1999, 28, 10, 1};
    QTest::newRow("2000") << 2000 << QList<int>{2000, 2};
}

void TestReduction::steps()
{
    QFETCH(int, total);
    QFETCH(QList<int>, steps);
    // Copied into a list of int so that both sides of the comparison have one type.
    QList<int> found;
    for (const std::int16_t step : engine::reductionSteps(static_cast<std::int16_t>(total)))
        found << step;
    QCOMPARE(found, steps);
}

QTEST_GUILESS_MAIN(TestReduction)
#include "tst_reduction.moc"
