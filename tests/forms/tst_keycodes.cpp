// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// The key codes a key event gives.

#include <QKeyEvent>
#include <QtTest>

#include "forms/keycodes.h"

using KeyCodeList = QList<std::int16_t>;

// Builds key events by hand and compares the codes forms::keyCodes returns for them, with no
// window or keyboard involved. Qt Test calls a function ending in _data first to fill a table,
// then runs the slot of the same name once for each row, where QFETCH reads the columns by name.
// The first table compares whole lists of codes; the second, for text beyond ASCII, checks only
// how many codes come and that each is above 127.
class TestKeyCodes : public QObject {
    Q_OBJECT

private slots:
    void keyEventsGiveTheirKeyCodes_data();
    void keyEventsGiveTheirKeyCodes();
    void charactersOutsideAsciiGiveCodesAbove127_data();
    void charactersOutsideAsciiGiveCodesAbove127();
};

void TestKeyCodes::keyEventsGiveTheirKeyCodes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<KeyCodeList>("codes");
    // Typed as the flags type on purpose: a table cell must have exactly its column's type, and a
    // bare Qt::NoModifier is a plain enumerator. The int() around the keys is there for the same
    // reason.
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
    // The control character is the letter's place in the alphabet: C is the third letter, so 3,
    // and V the 22nd.
    QTest::newRow("Ctrl+C is copy, 3") << int(Qt::Key_C) << ctrl << "\x03" << KeyCodeList{3};
    QTest::newRow("Ctrl+V is paste, 22") << int(Qt::Key_V) << ctrl << "\x16" << KeyCodeList{22};
    QTest::newRow("Ctrl+X is cut, 24") << int(Qt::Key_X) << ctrl << "\x18" << KeyCodeList{24};
    QTest::newRow("Ctrl+Z is undo, 26") << int(Qt::Key_Z) << ctrl << "\x1a" << KeyCodeList{26};
    // With no text to read, the code can only come from the key and the modifier: Qt::Key_A is 65,
    // and 65 - 64 = 1.
    QTest::newRow("Ctrl+A without text is still 1")
        << int(Qt::Key_A) << ctrl << "" << KeyCodeList{1};
    // This row and the next press the same key, so only the text tells 97 from 65.
    QTest::newRow("a is 97") << int(Qt::Key_A) << none << "a" << KeyCodeList{97};
    QTest::newRow("shifted A is 65")
        << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "A" << KeyCodeList{65};
    QTest::newRow("space is 32") << int(Qt::Key_Space) << none << " " << KeyCodeList{32};
    QTest::newRow("digit 1 is 49") << int(Qt::Key_1) << none << "1" << KeyCodeList{49};
    QTest::newRow("hyphen is 45") << int(Qt::Key_Minus) << none << "-" << KeyCodeList{45};
    // No code means an empty list, not a list holding 0.
    QTest::newRow("left arrow gives none") << int(Qt::Key_Left) << none << "" << KeyCodeList{};
    QTest::newRow("right arrow gives none") << int(Qt::Key_Right) << none << "" << KeyCodeList{};
    QTest::newRow("Home gives none") << int(Qt::Key_Home) << none << "" << KeyCodeList{};
    QTest::newRow("End gives none") << int(Qt::Key_End) << none << "" << KeyCodeList{};
    // The text holds character 127 here, so taking the code from the text alone would fail this
    // row.
    QTest::newRow("Delete gives none, though the platform may attach DEL")
        << int(Qt::Key_Delete) << none << "\x7f" << KeyCodeList{};
    QTest::newRow("F1 gives none") << int(Qt::Key_F1) << none << "" << KeyCodeList{};
    QTest::newRow("F2 gives none") << int(Qt::Key_F2) << none << "" << KeyCodeList{};
    // Alt alone suppresses the code even though the event carries a printable character.
    QTest::newRow("Alt+O gives none") << int(Qt::Key_O) << alt << "o" << KeyCodeList{};
    QTest::newRow("Alt+E gives none") << int(Qt::Key_E) << alt << "e" << KeyCodeList{};
    // The box takes the character of a Ctrl+Alt chord (AltGr on some
    // keyboards), so its key code counts too.
    QTest::newRow("Ctrl+Alt with a character gives the character")
        << int(Qt::Key_At) << (ctrl | alt) << "@" << KeyCodeList{64};
    QTest::newRow("Shift alone gives none") << int(Qt::Key_Shift) << none << "" << KeyCodeList{};
}

void TestKeyCodes::keyEventsGiveTheirKeyCodes()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(KeyCodeList, codes);
    const QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QCOMPARE(forms::keyCodes(event), codes);
}

void TestKeyCodes::charactersOutsideAsciiGiveCodesAbove127_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    // Codes are counted per UTF-16 unit, so a character outside the basic plane counts as two.
    QTest::addColumn<int>("count");
    QTest::newRow("e acute") << int(Qt::Key_Eacute) << QStringLiteral("\u00e9") << 1;
    QTest::newRow("sharp s") << int(Qt::Key_ssharp) << QStringLiteral("\u00df") << 1;
    QTest::newRow("Cyrillic zhe") << 0x0416 << QStringLiteral("\u0436") << 1;
    QTest::newRow("CJK ideograph") << int(Qt::Key_unknown) << QStringLiteral("\u540d") << 1;
    QTest::newRow("emoji, two UTF-16 units")
        << int(Qt::Key_unknown) << QString::fromUtf8("\xF0\x9F\x99\x82") << 2;
}

void TestKeyCodes::charactersOutsideAsciiGiveCodesAbove127()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, count);
    const QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    const KeyCodeList codes = forms::keyCodes(event);
    // Checked before the loop, which would pass on an empty list without testing anything.
    QCOMPARE(codes.size(), count);
    // The codes are signed 16-bit numbers. The emoji's first unit, 0xD83D, would be -10179 if
    // merely reinterpreted as one, and fail here.
    for (std::int16_t code : codes)
        QVERIFY2(code > 127, qPrintable(QString::number(code)));
}

QTEST_MAIN(TestKeyCodes)
#include "tst_keycodes.moc"
