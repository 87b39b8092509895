// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QtTest>

#include "engine/explanation.h"
#include "engine/module1.h"
#include "engine/nametotal.h"

using engine::OkayResult;
// Holds the explanation of a name against the engine's own computation of it. Each row gives a
// text, the expected result and the indexes of its logged, ignored or refused characters. The test
// checks what explainName returns against the row, then runs okayComputation on a freshly reset
// state and requires the same name total and personality number from both.
Q_DECLARE_METATYPE(engine::OkayResult)

class TestExplanation : public QObject {
    Q_OBJECT

private slots:
    void agreesWithTheOkayComputation_data();
    void agreesWithTheOkayComputation();
};

void TestExplanation::agreesWithTheOkayComputation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<OkayResult>("result");
    QTest::addColumn<QString>("logged");      // the letters, as logged
    QTest::addColumn<QList<int>>("loggedAt"); // their indexes in the text
    QTest::addColumn<QList<int>>("ignoredAt");
    // -1 where no character is refused; the test then leaves refusedIndex unchecked.
    QTest::addColumn<int>("refusedAt");

    QTest::newRow("letters and a space")
        << "Ab c" << OkayResult::Computed << "AB C" << QList<int>{0, 1, 2, 3} << QList<int>{} << -1;
    QTest::newRow("outside ASCII and Tab are passed by")
        << "Z\u00f6\te" << OkayResult::Computed << "ZE" << QList<int>{0, 3} << QList<int>{1, 2}
        << -1;
    // The emoji is one character but two UTF-16 units, so it takes up indexes 1 and 2.
    QTest::newRow("each half of a surrogate pair is passed by")
        << "A\U0001F600" << OkayResult::Computed << "A" << QList<int>{0} << QList<int>{1, 2} << -1;
    // Both the hyphen at 3 and the digit at 8 are in this text; the lower index is the one
    // expected.
    QTest::newRow("the first refused character")
        << "Ann-Lee 2" << OkayResult::InvalidName << "" << QList<int>{} << QList<int>{} << 3;
    QTest::newRow("Backspace in the text is refused")
        << "Ab\bc" << OkayResult::InvalidName << "" << QList<int>{} << QList<int>{} << 2;
    QTest::newRow("Enter in the text is refused")
        << "A\r" << OkayResult::InvalidName << "" << QList<int>{} << QList<int>{} << 1;
    QTest::newRow("empty") << "" << OkayResult::EmptyName << "" << QList<int>{} << QList<int>{}
                           << -1;
    // A space is logged like a letter, so this name counts as computed and not as empty.
    QTest::newRow("spaces only: computed, total 0")
        << "  " << OkayResult::Computed << "  " << QList<int>{0, 1} << QList<int>{} << -1;
    // The log holds 250 letters, at indexes 0 to 249. The one at 250 is reported as ignored, and
    // the result is still Computed.
    QTest::newRow("the 251st letter finds the log full") << QString(251, QLatin1Char('b'))
                                                         << OkayResult::Computed
                                                         << QString(250, QLatin1Char('B')) <<
        [] {
            QList<int> at;
            for (int i = 0; i < 250; ++i)
                at << i;
            return at;
        }() << QList<int>{250} << -1;
}

void TestExplanation::agreesWithTheOkayComputation()
{
    QFETCH(QString, text);
    QFETCH(OkayResult, result);
    QFETCH(QString, logged);
    QFETCH(QList<int>, loggedAt);
    QFETCH(QList<int>, ignoredAt);
    QFETCH(int, refusedAt);

    const std::u16string name = text.toStdU16String();
    const engine::Explanation explanation = engine::explainName(name);
    QCOMPARE(explanation.result, result);
    if (refusedAt >= 0)
        QCOMPARE(int(explanation.refusedIndex), refusedAt);
    if (result != OkayResult::Computed) {
        // A name that is not computed has no working to show.
        QVERIFY(explanation.letters.empty());
        QVERIFY(explanation.steps.empty());
        return;
    }

    QString letters;
    QList<int> at;
    int sum = 0;
    for (const engine::Explanation::Letter &letter : explanation.letters) {
        letters += QLatin1Char(letter.letter);
        at << int(letter.index);
        // The value is looked up from the letter as logged, in upper case, not from the character
        // in the text.
        QCOMPARE(letter.value, *engine::letterValueOf(letter.letter));
        sum += letter.value;
    }
    QCOMPARE(letters, logged);
    QCOMPARE(at, loggedAt);
    QList<int> ignored;
    for (const std::size_t index : explanation.ignored)
        ignored << int(index);
    QCOMPARE(ignored, ignoredAt);

    engine::Module1 state;
    engine::reset(state);
    QCOMPARE(engine::okayComputation(state, name), OkayResult::Computed);
    QCOMPARE(explanation.nameTotal, state.nameTotal);
    // Only logged letters enter the sum, so in the row of 251 letters the last one must add
    // nothing to the total.
    QCOMPARE(int(explanation.nameTotal), sum);
    QCOMPARE(explanation.personalityNo, state.personalityNo);
    // The working runs from the name total to the personality number, so steps needs at least one
    // entry, even for the total of 0 that spaces give.
    QCOMPARE(explanation.steps.front(), state.nameTotal);
    QCOMPARE(explanation.steps.back(), state.personalityNo);
}

QTEST_GUILESS_MAIN(TestExplanation)
#include "tst_explanation.moc"
