// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QtTest>

#include "engine/keyfilter.h"
#include "engine/module1.h"
#include "engine/nametotal.h"
#include "tests/engine/enginetest.h"

using engine::OkayResult;
// Checks the way from an entered name to its number: letters are worth 0 to 8, their values are
// added up, and the total is reduced to one digit. The tests of whole names call
// engine::okayComputation and then read enteredName, nameTotal and personalityNo from the state.
// Others call letterValueOf, or valueLetters and then sumLetterValues, directly; the sum needs the
// values to be there first. An empty or invalid name must leave the earlier results alone.
Q_DECLARE_METATYPE(engine::OkayResult)

class TestNameTotal : public QObject {
    Q_OBJECT

private slots:
    void letterValues_data();
    void letterValues();
    void okayComputation_data();
    void okayComputation();
    void emptyNameTouchesNothing();
    void invalidNameTouchesNoResult();
    void numberBelongsToTheNameShownAfterTyping_data();
    void numberBelongsToTheNameShownAfterTyping();
    void longTextsCountTheirFirst250Positions_data();
    void longTextsCountTheirFirst250Positions();
    void valueLettersKeepsAnUnknownSlot();
};

void TestNameTotal::letterValues_data()
{
    QTest::addColumn<QByteArray>("letters");
    QTest::addColumn<int>("value");

    QTest::newRow("space") << QByteArray(" ") << 0;
    // The rows from here on hold the 26 letters of the alphabet, each once.
    QTest::newRow("worth 1") << QByteArray("AIJQY") << 1;
    QTest::newRow("worth 2") << QByteArray("BKR") << 2;
    QTest::newRow("worth 3") << QByteArray("CGLS") << 3;
    QTest::newRow("worth 4") << QByteArray("DMT") << 4;
    QTest::newRow("worth 5") << QByteArray("EHNX") << 5;
    QTest::newRow("worth 6") << QByteArray("UVW") << 6;
    QTest::newRow("worth 7") << QByteArray("OZ") << 7;
    QTest::newRow("worth 8") << QByteArray("FP") << 8;
}

void TestNameTotal::letterValues()
{
    QFETCH(QByteArray, letters);
    QFETCH(int, value);
    for (const char letter : letters)
        QCOMPARE(engine::letterValueOf(letter), std::optional<std::int16_t>(value));
    // A lower-case letter has no value, so text must be put in upper case before the lookup;
    // having none is not the same as the space's 0.
    QCOMPARE(engine::letterValueOf('a'), std::nullopt);
    QCOMPARE(engine::letterValueOf('\0'), std::nullopt);
}

void TestNameTotal::okayComputation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("number");

    // 4+1+2+1 for MARY and 1+5+5 for ANN make 19; 1+9 is 10, and 1+0 is 1.
    QTest::newRow("MARY ANN") << "MARY ANN" << 19 << 1;
    QTest::newRow("JOHN SMITH") << "JOHN SMITH" << 35 << 8;
    QTest::newRow("SUSAN WHITE") << "SUSAN WHITE" << 39 << 3;
    QTest::newRow("AB, a one-digit total") << "AB" << 3 << 3;
    QTest::newRow("lower case counts as upper case") << "mary ann" << 19 << 1;
    QTest::newRow("mixed case") << "John Smith" << 35 << 8;
    QTest::newRow("one space is a name of total 0") << " " << 0 << 0;
    QTest::newRow("spaces only") << "     " << 0 << 0;
    QTest::newRow("characters outside ASCII count nothing") << QString::fromUtf8("Zoë") << 14 << 5;
    QTest::newRow("tab is passed by") << "A\tB" << 3 << 3;
    QTest::newRow("250 F's give the largest total") << QString(250, 'F') << 2000 << 2;
}

void TestNameTotal::okayComputation()
{
    QFETCH(QString, text);
    QFETCH(int, total);
    QFETCH(int, number);

    engine::Module1 state = freshState();
    QCOMPARE(engine::okayComputation(state, text.toStdU16String()), OkayResult::Computed);
    QCOMPARE(state.enteredName, text.toStdU16String());
    QCOMPARE(int(state.nameTotal), total);
    QCOMPARE(int(state.personalityNo), number);
}

void TestNameTotal::emptyNameTouchesNothing()
{
    engine::Module1 state = freshState();
    state.enteredName = u"old";
    state.letterValue[0] = 4;
    state.nameTotal = 12;

    QCOMPARE(engine::okayComputation(state, u""), OkayResult::EmptyName);
    // The empty text does replace the old name; it is the values, the total and the number that
    // stay.
    QVERIFY(state.enteredName.empty());
    QCOMPARE(state.letterValue[0], 4);
    QCOMPARE(state.nameTotal, 12);
    QCOMPARE(state.personalityNo, 0);
}

void TestNameTotal::invalidNameTouchesNoResult()
{
    // Backspace, Enter and Escape have outcomes of their own as keys, but inside a text their
    // characters make the name invalid, as does control character 22.
    const std::u16string texts[] = {u"J0hn",  u"Mary-Ann", u"O'Brien", u"Ann\b",
                                    u"Ann\r", u"Ann\x1b",  u"Ann\x16"};
    for (const std::u16string &text : texts) {
        engine::Module1 state = freshState();
        state.nameTotal = 12;
        QCOMPARE(engine::okayComputation(state, text), OkayResult::InvalidName);
        // An invalid text is still stored as the entered name.
        QCOMPARE(state.enteredName, text);
        QCOMPARE(state.nameTotal, 12);
        QCOMPARE(state.personalityNo, 0);
    }
}

// The box may show something other than what the keys recorded; the number
// must be that of the text shown.
void TestNameTotal::numberBelongsToTheNameShownAfterTyping_data()
{
    QTest::addColumn<QVector<int>>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("number");

    // The step back leaves the B in its slot; counting it would give 3 instead of the 1 for the A
    // alone.
    QTest::newRow("A, B, backspace, é")
        << QVector<int>{'A', 'B', 8, 0xE9} << QString::fromUtf8("Aé") << 1 << 1;
    // Home and Delete give no key code, so the log still reads ABC, worth 6, while the box shows
    // BC, worth 5.
    QTest::newRow("A, B, C, Home, Delete") << QVector<int>{'A', 'B', 'C'} << "BC" << 5 << 5;
    QTest::newRow("a name pasted into an empty log") << QVector<int>{} << "MARY ANN" << 19 << 1;
    QTest::newRow("a letter typed in the middle")
        << QVector<int>{'J', 'H', 'N', 'O'} << "JOHN" << 18 << 9;
}

void TestNameTotal::numberBelongsToTheNameShownAfterTyping()
{
    QFETCH(QVector<int>, keys);
    QFETCH(QString, shown);
    QFETCH(int, total);
    QFETCH(int, number);

    engine::Module1 state = freshState();
    for (const int key : keys)
        engine::filterKey(state, static_cast<std::int16_t>(key));

    QCOMPARE(engine::okayComputation(state, shown.toStdU16String()), OkayResult::Computed);
    QCOMPARE(int(state.nameTotal), total);
    QCOMPARE(int(state.personalityNo), number);
    QVERIFY(state.logPos <= engine::logSlots);
}

void TestNameTotal::longTextsCountTheirFirst250Positions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("total");

    QTest::newRow("251 characters") << QString(250, 'A') + "P" << 250;
    // The limit of 250 applies to counting, not to checking. A total of -1 marks a row that
    // expects InvalidName.
    QTest::newRow("past 250 a forbidden character still makes it invalid")
        << QString(250, 'A') + "1" << -1;
    // 250 times 8 is 2000; adding up the whole text would reach 262136, far past what 16 bits
    // hold.
    QTest::newRow("32767 characters") << QString(32767, 'p') << 2000;
    QTest::newRow("40000 characters") << QString(40000, 'b') << 500;
    // Spaces use up positions, so the F's at the end do not count.
    QTest::newRow("spaces, then letters past 250") << QString(250, ' ') + "FFFF" << 0;
}

void TestNameTotal::longTextsCountTheirFirst250Positions()
{
    QFETCH(QString, text);
    QFETCH(int, total);

    engine::Module1 state = freshState();
    const OkayResult result = engine::okayComputation(state, text.toStdU16String());
    if (total < 0) {
        QCOMPARE(result, OkayResult::InvalidName);
        return;
    }
    QCOMPARE(result, OkayResult::Computed);
    QCOMPARE(int(state.nameTotal), total);
    QCOMPARE(state.logPos, 250);
}

void TestNameTotal::valueLettersKeepsAnUnknownSlot()
{
    // No reset here: it would fill slot 1 with a space, whose value of 0 would replace the 6. Slot
    // 0 takes the 3 of C from the log, not the 1 of A from the name, and 3+6 is 9.
    engine::Module1 state;
    state.enteredName = u"AB";
    state.letterLog[0] = 'C';
    state.letterValue[1] = 6;
    engine::valueLetters(state);
    engine::sumLetterValues(state);
    QCOMPARE(state.letterValue[0], 3);
    QCOMPARE(state.letterValue[1], 6);
    QCOMPARE(state.nameTotal, 9);
}

QTEST_GUILESS_MAIN(TestNameTotal)
#include "tst_nametotal.moc"
