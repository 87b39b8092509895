// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QtTest>

#include "engine/keyfilter.h"
#include "engine/module1.h"
#include "tests/engine/enginetest.h"

using engine::KeyOutcome;
// Checks how engine::filterKey sorts key codes into outcomes and keeps the letter log, and how
// engine::keyCodeOf turns a UTF-16 unit into such a code. One test walks the whole 16-bit range
// code by code, others type short sequences or fill the log. The state comes from freshState, anew
// for a code or a row, so nothing carries over. The metatype declaration lets a KeyOutcome travel
// from a table row to its test.
Q_DECLARE_METATYPE(engine::KeyOutcome)

namespace {

// Copies raw slots from the front of the log, whatever logPos says, so a test can also look at
// slots past the write position.
QString logText(const engine::Module1 &state, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QLatin1Char(state.letterLog[static_cast<std::size_t>(i)]);
    return text;
}

// Feeds a typed sequence: letters as themselves, '<' for Backspace.
void type(engine::Module1 &state, const char *keys)
{
    // Backspace is sent as code 8; '<' is free to stand for it because its own code, 60, is one
    // the filter rejects as Invalid.
    for (; *keys; ++keys)
        engine::filterKey(state, *keys == '<' ? 8 : *keys);
}

} // namespace

// QtTest pairs a test with its table by name: the slot ending in _data runs first, and renaming
// one without the other breaks the pair.
class TestKeyFilter : public QObject {
    Q_OBJECT

private slots:
    void everyKeyCodeIsClassified_data();
    void everyKeyCodeIsClassified();
    void typingKeepsTheLog_data();
    void typingKeepsTheLog();
    void fullLogIgnoresFurtherLetters();
    void characterKeyCodes_data();
    void characterKeyCodes();
};

void TestKeyFilter::everyKeyCodeIsClassified_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<KeyOutcome>("outcome");

    // The rows join without a gap from -32768 to 32767, so a changed range needs its neighbours
    // changed with it.
    QTest::newRow("negative codes are outside ASCII") << -32768 << -1 << KeyOutcome::Ignored;
    QTest::newRow("control characters 0-7") << 0 << 7 << KeyOutcome::Invalid;
    QTest::newRow("backspace") << 8 << 8 << KeyOutcome::SteppedBack;
    QTest::newRow("tab") << 9 << 9 << KeyOutcome::Ignored;
    QTest::newRow("control characters 10-12") << 10 << 12 << KeyOutcome::Invalid;
    QTest::newRow("enter") << 13 << 13 << KeyOutcome::Okay;
    QTest::newRow("control characters 14-26, editing shortcuts among them")
        << 14 << 26 << KeyOutcome::Invalid;
    QTest::newRow("escape") << 27 << 27 << KeyOutcome::End;
    QTest::newRow("control characters 28-31") << 28 << 31 << KeyOutcome::Invalid;
    QTest::newRow("space") << 32 << 32 << KeyOutcome::Recorded;
    QTest::newRow("digits and punctuation") << 33 << 64 << KeyOutcome::Invalid;
    QTest::newRow("upper-case letters") << 65 << 90 << KeyOutcome::Recorded;
    QTest::newRow("punctuation 91-96") << 91 << 96 << KeyOutcome::Invalid;
    QTest::newRow("lower-case letters") << 97 << 122 << KeyOutcome::Recorded;
    QTest::newRow("punctuation and delete 123-127") << 123 << 127 << KeyOutcome::Invalid;
    QTest::newRow("codes above 127 are outside ASCII") << 128 << 32767 << KeyOutcome::Ignored;
}

void TestKeyFilter::everyKeyCodeIsClassified()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(KeyOutcome, outcome);

    // The counter is an int because a 16-bit one could not step past 32767 to end the last row.
    for (int code = first; code <= last; ++code) {
        engine::Module1 state = freshState();
        state.logPos = 3;
        // Three positions are taken, with Q in the last, slot 2: a letter must go to slot 3, and a
        // step back must leave the Q where it is.
        state.letterLog[2] = 'Q';
        const KeyOutcome got = engine::filterKey(state, static_cast<std::int16_t>(code));
        if (got != outcome)
            QFAIL(qPrintable(QStringLiteral("key code %1 gave the wrong outcome").arg(code)));

        // Lower case lies 32 above upper case, so code 97 is expected as 65; a space stays 32.
        const char expectedSlot = code >= 'a' && code <= 'z' ? char(code - 32) : char(code);
        switch (outcome) {
        case KeyOutcome::Recorded:
            QCOMPARE(state.logPos, 4);
            QCOMPARE(state.letterLog[3], expectedSlot);
            break;
        case KeyOutcome::SteppedBack:
            QCOMPARE(state.logPos, 2);
            QCOMPARE(state.letterLog[2], 'Q');
            break;
        default:
            if (state.logPos != 3 || logText(state, 5) != QLatin1String("  Q  "))
                QFAIL(qPrintable(QStringLiteral("key code %1 changed the log").arg(code)));
        }
    }
}

void TestKeyFilter::typingKeepsTheLog_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<int>("logPos");
    QTest::addColumn<QString>("expectedLog");

    QTest::newRow("lower case is logged in upper case") << QByteArray("ab c") << 4 << "AB C";
    QTest::newRow("backspace at the start stays at 0") << QByteArray("<") << 0 << " ";
    QTest::newRow("backspace then a letter overwrites the slot") << QByteArray("AB<C") << 2 << "AC";
    // The step back moves logPos from 2 to 1 but B stays in slot 1, so two slots are compared
    // although one counts.
    QTest::newRow("backspace leaves its letter in the slot") << QByteArray("AB<") << 1 << "AB";
    QTest::newRow("more backspaces than letters") << QByteArray("A<<<B") << 1 << "B";
}

void TestKeyFilter::typingKeepsTheLog()
{
    QFETCH(QByteArray, keys);
    QFETCH(int, logPos);
    QFETCH(QString, expectedLog);

    engine::Module1 state = freshState();
    type(state, keys.constData());

    QCOMPARE(state.logPos, logPos);
    QCOMPARE(logText(state, int(expectedLog.size())), expectedLog);
}

void TestKeyFilter::fullLogIgnoresFurtherLetters()
{
    engine::Module1 state = freshState();
    // Odd positions get z, so the last slot, 249, ends up with an upper-case Z that a wrongly
    // recorded A or space would replace.
    for (int i = 0; i < engine::logSlots; ++i)
        QCOMPARE(engine::filterKey(state, i % 2 ? 'z' : ' '), KeyOutcome::Recorded);
    QCOMPARE(state.logPos, 250);
    QCOMPARE(state.letterLog[249], 'Z');

    QCOMPARE(engine::filterKey(state, 'A'), KeyOutcome::Ignored);
    QCOMPARE(engine::filterKey(state, ' '), KeyOutcome::Ignored);
    QCOMPARE(state.logPos, 250);
    QCOMPARE(state.letterLog[249], 'Z');

    QCOMPARE(engine::filterKey(state, 8), KeyOutcome::SteppedBack);
    QCOMPARE(engine::filterKey(state, 'A'), KeyOutcome::Recorded);
    QCOMPARE(state.letterLog[249], 'A');
}

void TestKeyFilter::characterKeyCodes_data()
{
    QTest::addColumn<int>("character");
    QTest::addColumn<int>("code");

    QTest::newRow("a letter keeps its code") << int('m') << int('m');
    QTest::newRow("a control character keeps its code") << 3 << 3;
    QTest::newRow("delete keeps its code") << 127 << 127;
    QTest::newRow("an accented letter is above 127") << 0xE9 << 0xE9;
    // 0xD83D is 55357, above the 16-bit maximum of 32767; plain narrowing would give -10179, so
    // the code is held at 0x7FFF.
    QTest::newRow("a high surrogate stays positive") << 0xD83D << 0x7FFF;
    QTest::newRow("the last UTF-16 unit stays positive") << 0xFFFF << 0x7FFF;
}

void TestKeyFilter::characterKeyCodes()
{
    QFETCH(int, character);
    QFETCH(int, code);
    QCOMPARE(int(engine::keyCodeOf(char16_t(character))), code);
}

QTEST_GUILESS_MAIN(TestKeyFilter)
#include "tst_keyfilter.moc"
