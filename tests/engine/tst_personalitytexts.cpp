// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QList>
#include <QTest>

#include <string_view>

#include "engine/personalitytexts.h"

namespace {

// Checks the nine personality texts against a table: how a text begins, its length, its
// characters, the order of its three themes, the numbers it calls compatible, and its ending. The
// row's number picks the text, and the checks then run over one view of it. Later checks lean on
// earlier ones: the sentence with the compatible numbers is cut out after its opening words are
// known to be there.
constexpr std::string_view negativePassage = "Negative traits to watch out for";
constexpr std::string_view romancePassage = "In romantic relationships";
constexpr std::string_view compatiblePassage = "You are most compatible with";

// A string_view need not end in a zero byte, which a QtTest message must, so the text is copied
// into a QByteArray, which adds one.
QByteArray quoted(std::string_view text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

class TestPersonalityTexts : public QObject {
    Q_OBJECT

private slots:
    void text_data();
    void text();
};

void TestPersonalityTexts::text_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("opening");
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("compatible");
    QTest::addColumn<bool>("endsWithSpace");

    QTest::newRow("1 individualism")
        << 1 << QByteArray("Individualism is your outstanding characteristic.") << 977
        << QList<int>{2, 4, 7, 9} << false;
    QTest::newRow("2 tact") << 2 << QByteArray("Tact is your outstanding characteristic.") << 981
                            << QList<int>{1, 4, 6, 7} << false;
    QTest::newRow("3 youthfulness")
        << 3 << QByteArray("Youthfulness is your outstanding characteristic.") << 1008
        << QList<int>{3, 6, 9} << false;
    QTest::newRow("4 practicality, ends in a space")
        << 4 << QByteArray("Practicality is your outstanding characteristic.") << 958
        << QList<int>{1, 2, 5, 7} << true;
    QTest::newRow("5 change") << 5 << QByteArray("Change is your most outstanding characteristic.")
                              << 1015 << QList<int>{1, 4, 6, 9} << false;
    QTest::newRow("6 domesticity")
        << 6 << QByteArray("Domesticity is one of your outstanding characteristics.") << 1012
        << QList<int>{2, 3, 6, 9} << false;
    QTest::newRow("7 deep thinking")
        << 7 << QByteArray("Deep thinking is your outstanding characteristic.") << 1015
        << QList<int>{1, 4, 5, 6} << false;
    QTest::newRow("8 logic") << 8 << QByteArray("Logic is your outstanding characteristic.") << 993
                             << QList<int>{3, 6, 8} << false;
    // The numbers are compared in the order they stand in the text, so this row must not be
    // sorted.
    QTest::newRow("9 unselfishness, compatible numbers not ascending")
        << 9 << QByteArray("Unselfishness is your outstanding characteristic.") << 896
        << QList<int>{9, 3, 6, 1} << false;
}

void TestPersonalityTexts::text()
{
    QFETCH(int, number);
    QFETCH(QByteArray, opening);
    QFETCH(int, length);
    QFETCH(QList<int>, compatible);
    QFETCH(bool, endsWithSpace);

    // Numbers start at 1 and positions at 0, so text 9 is at position 8.
    const std::string_view text = engine::personalityTexts.at(number - 1);
    const std::string_view openingView(opening.constData(), static_cast<size_t>(opening.size()));

    QVERIFY2(text.substr(0, openingView.size()) == openingView,
             quoted(text.substr(0, 80)).constData());
    QCOMPARE(static_cast<int>(text.size()), length);

    // The result window wraps each text as one paragraph: a line break or a
    // tab would show as a stray gap, and a non-ASCII byte as a wrong glyph.
    for (size_t i = 0; i < text.size(); ++i) {
        // A plain char may be signed; without the cast a byte such as 0xE9 could show up as -23 in
        // the message.
        const auto code = static_cast<unsigned char>(text[i]);
        QVERIFY2(code >= 32 && code <= 126,
                 QByteArray("character code " + QByteArray::number(code) + " at " +
                            QByteArray::number(qulonglong(i)))
                     .constData());
    }

    // The themes come in a fixed order, each passage once.
    size_t from = openingView.size();
    for (const std::string_view passage : {negativePassage, romancePassage, compatiblePassage}) {
        // The search starts at the front of the text, not at from, so a passage standing too early
        // fails the order check below instead of passing for missing.
        const size_t at = text.find(passage);
        QVERIFY2(at != std::string_view::npos, quoted(passage).constData());
        QVERIFY2(at >= from, quoted(passage).constData());
        QVERIFY2(text.find(passage, at + 1) == std::string_view::npos, quoted(passage).constData());
        from = at + passage.size();
    }

    const size_t sentenceStart = text.find(compatiblePassage);
    const size_t sentenceEnd = text.find('.', sentenceStart);
    QVERIFY(sentenceEnd != std::string_view::npos);
    const std::string_view sentence = text.substr(sentenceStart, sentenceEnd - sentenceStart + 1);
    QList<int> named;
    // Single digits are picked out one by one, which works because the numbers run from 1 to 9; a
    // 10 would be read as 1 and 0.
    for (const char c : sentence) {
        if (c >= '0' && c <= '9')
            named.append(c - '0');
    }
    QCOMPARE(named, compatible);

    if (endsWithSpace) {
        // The size is tested first because substr throws when its start lies past the end.
        QVERIFY2(text.size() >= 2 && text.substr(text.size() - 2) == ". ",
                 quoted(text.substr(text.size() - 20)).constData());
    } else {
        QVERIFY2(!text.empty() && text.back() == '.',
                 quoted(text.substr(text.size() - 20)).constData());
    }
}

QTEST_GUILESS_MAIN(TestPersonalityTexts)

#include "tst_personalitytexts.moc"
