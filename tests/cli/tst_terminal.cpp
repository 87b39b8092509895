// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <memory>
#include <optional>

#include "cli/explainer.h"
#include "cli/linereader.h"
#include "cli/output.h"
#include "cli/terminal.h"

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE *)>;

// The deleter is fclose, so the stream is flushed and closed when the File goes out of scope. When
// the open fails the File is null, its deleter is not run, and callers check for that before use.
File openFile(const QString &path, const char *mode)
{
    return File(std::fopen(QFile::encodeName(path).constData(), mode), std::fclose);
}

// An unreadable file gives a text of its own and not an empty array, so a test that expects an
// empty file cannot pass because the file is missing.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

// A code page that is Latin-1 for every byte but one it refuses, as a
// system's code page refuses a byte that is no character of it.
cli::CodePage latin1Refusing(char refused)
{
    // The id is the number the expected message "text of code page 1252" names. `refused` is
    // captured by value, since the function is called after latin1Refusing has returned.
    return {1252, [refused](QByteArrayView bytes) -> std::optional<QString> {
                // One refused byte refuses the whole text: with 0x81 refused, "Zo\xeb\x81" gives
                // nothing, not "Zoë" with a gap.
                if (bytes.contains(refused))
                    return std::nullopt;
                return QString::fromLatin1(bytes.data(), bytes.size());
            }};
}

} // namespace

using Wrap = cli::LineWrap;
// Qt Test keeps a row's values by their meta-type, so a type of the program's own must be declared
// before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Wrap)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestTerminal : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs a slot once for each row its "_data" partner adds; the last slot has no partner
    // and runs once.
    void wrapWidth_data();
    void wrapWidth();
    void ctrlZLine_data();
    void ctrlZLine();
    void readingEndsAtACtrlZLineOnlyWhenAsked_data();
    void readingEndsAtACtrlZLineOnlyWhenAsked();
    void fallbackCodePage_data();
    void fallbackCodePage();
    void inputText_data();
    void inputText();
    void explainedInTheInputCodePage_data();
    void explainedInTheInputCodePage();
    void systemCodePages_data();
    void systemCodePages();
    void writeBlockKeepsTheStreamsOrder();
};

// The expected width is the columns themselves for Deferred, and one less for AtLastColumn with a
// floor of 1: 80 gives 79, while 1 stays 1.
void TestTerminal::wrapWidth_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<Wrap>("wrap");
    QTest::addColumn<int>("width");
    QTest::newRow("a terminal's line may fill it") << 80 << Wrap::Deferred << 80;
    QTest::newRow("Windows' console keeps its last column free") << 80 << Wrap::AtLastColumn << 79;
    QTest::newRow("Windows' console of 120 columns") << 120 << Wrap::AtLastColumn << 119;
    // 0 would mean "do not wrap at all".
    QTest::newRow("a console of one column still wraps") << 1 << Wrap::AtLastColumn << 1;
    QTest::newRow("a terminal of one column") << 1 << Wrap::Deferred << 1;
}

void TestTerminal::wrapWidth()
{
    QFETCH(int, columns);
    QFETCH(Wrap, wrap);
    QFETCH(int, width);
    QCOMPARE(cli::wrapWidth(columns, wrap), width);
}

void TestTerminal::ctrlZLine_data()
{
    // The lines are given without their line ends, as the reader hands them out. A line ends the
    // input when it is the byte 0x1a and nothing else.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("ends");
    QTest::newRow("Ctrl+Z alone") << QByteArray("\x1a") << true;
    QTest::newRow("an empty line") << QByteArray() << false;
    QTest::newRow("Ctrl+Z after a name") << QByteArray("Jane\x1a") << false;
    // A hex escape takes in every hex digit that follows it. "\x1aJane" works because J is none; a
    // name beginning with A to F would need the literal split after the escape.
    QTest::newRow("Ctrl+Z before a name") << QByteArray("\x1aJane") << false;
    QTest::newRow("Ctrl+Z after a space") << QByteArray(" \x1a") << false;
    QTest::newRow("two of them") << QByteArray("\x1a\x1a") << false;
}

void TestTerminal::ctrlZLine()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, ends);
    QCOMPARE(cli::isCtrlZLine(line), ends);
}

void TestTerminal::readingEndsAtACtrlZLineOnlyWhenAsked_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("endAtCtrlZ");
    QTest::addColumn<QByteArrayList>("lines");
    // The same bytes serve both of the next rows, so the flag alone makes the difference: one line
    // with it, three without. The expected lines have lost both the \r and the \n.
    const QByteArray typed("Jane\r\n\x1a\r\nMary\r\n");
    QTest::newRow("a console: the lines before it") << typed << true << QByteArrayList{"Jane"};
    QTest::newRow("a pipe: a line like any other")
        << typed << false << QByteArrayList{"Jane", "\x1a", "Mary"};
    QTest::newRow("a console: Ctrl+Z as the last line, without its end")
        << QByteArray("Jane\n\x1a") << true << QByteArrayList{"Jane"};
    QTest::newRow("a console: Ctrl+Z within a line is part of it")
        << QByteArray("Ja\x1ane\n\x1aMary\n") << true << QByteArrayList{"Ja\x1ane", "\x1aMary"};
}

void TestTerminal::readingEndsAtACtrlZLineOnlyWhenAsked()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, endAtCtrlZ);
    QFETCH(QByteArrayList, lines);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("typed.txt"));
    {
        // The inner block closes the file, which writes out what QFile still holds before the file
        // is opened again for reading.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(input), input.size());
    }
    // Binary mode matters on Windows: in text mode the C runtime would turn \r\n into \n and take
    // 0x1a for the end of the file itself, so the reader would not see the bytes under test.
    const File in = openFile(path, "rb");
    QVERIFY(in);
    // The reader is given the bare pointer, so `in` is declared before it and outlives it.
    cli::LineReader reader(
        in.get(), 100, [] {}, endAtCtrlZ);
    QByteArrayList read;
    QByteArray line;
    while (reader.next(line))
        read << line;
    QCOMPARE(read, lines);
    // Once ended, it stays at the end.
    QVERIFY(!reader.next(line));
    // Stopping at a Ctrl+Z line is an ordinary end of input and leaves no error behind.
    QCOMPARE(reader.error(), 0);
}

void TestTerminal::fallbackCodePage_data()
{
    // The values below carry a u suffix because Qt Test requires a row's value to have exactly its
    // column's type; a plain 850 is an int and would be rejected.
    QTest::addColumn<unsigned>("console");
    QTest::addColumn<unsigned>("ansi");
    QTest::addColumn<unsigned>("fallback");
    // A console's code page wins over the ANSI one. 0 as input means there is none, and 0 as
    // result means there is no second encoding to try, as when the page chosen is 65001, UTF-8
    // itself.
    QTest::newRow("the console's input code page") << 850u << 1252u << 850u;
    QTest::newRow("the console's, the United States' OEM one") << 437u << 1252u << 437u;
    QTest::newRow("no console: the ANSI code page") << 0u << 1252u << 1252u;
    QTest::newRow("a console in UTF-8: nothing else to try") << 65001u << 1252u << 0u;
    QTest::newRow("no console, a system in UTF-8") << 0u << 65001u << 0u;
    QTest::newRow("no console, a locale with no ANSI code page") << 0u << 0u << 0u;
}

void TestTerminal::fallbackCodePage()
{
    QFETCH(unsigned, console);
    QFETCH(unsigned, ansi);
    QFETCH(unsigned, fallback);
    QCOMPARE(cli::fallbackCodePage(console, ansi), fallback);
}

void TestTerminal::inputText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("withCodePage");
    QTest::addColumn<std::optional<QString>>("text");
    // A named, typed empty optional, since std::nullopt has a type of its own that does not match
    // the column.
    const std::optional<QString> none;
    // A code page is at hand here and would accept these bytes too, as "ZoÃ«". The row fails if
    // the code page is tried before UTF-8.
    QTest::newRow("valid UTF-8 stays UTF-8")
        << QByteArray("Zo\xc3\xab") << true << std::optional(QStringLiteral("Zo\u00eb"));
    QTest::newRow("ASCII") << QByteArray("Jane") << true << std::optional(QStringLiteral("Jane"));
    QTest::newRow("not UTF-8: the code page's text")
        << QByteArray("Zo\xeb") << true << std::optional(QStringLiteral("Zo\u00eb"));
    QTest::newRow("not UTF-8 and no code page") << QByteArray("Zo\xeb") << false << none;
    // In UTF-8, 0xeb begins a sequence of three bytes and just one follows; 0x81 is the byte the
    // test's code page refuses. Both readings fail, so there is no text.
    QTest::newRow("neither UTF-8 nor the code page's") << QByteArray("Zo\xeb\x81") << true << none;
    // An empty line is a text of no characters, which differs from the empty optional that stands
    // for a refusal.
    QTest::newRow("an empty line") << QByteArray() << true << std::optional(QString());
}

void TestTerminal::inputText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, withCodePage);
    QFETCH(std::optional<QString>, text);
    QCOMPARE(cli::inputText(bytes, withCodePage ? latin1Refusing('\x81') : cli::CodePage()), text);
}

void TestTerminal::explainedInTheInputCodePage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line"); // 0 for an argument
    // An empty name means that nothing may reach the output; an empty error means that explain()
    // must succeed and the error stream stay empty.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("error");
    QTest::newRow("a line of the code page")
        << QByteArray("Zo\xeb Doe") << 1 << QByteArray("Zo\xc3\xab Doe") << QByteArray();
    QTest::newRow("a line of UTF-8")
        << QByteArray("Zo\xc3\xab Doe") << 2 << QByteArray("Zo\xc3\xab Doe") << QByteArray();
    // The message must carry the line's own number and the id of the code page that was tried,
    // here 3 and 1252.
    QTest::newRow("a line of neither")
        << QByteArray("Zo\xeb\x81") << 3 << QByteArray()
        << QByteArray("vantrel: line 3: neither UTF-8 nor text of code page 1252\n");
    // An argument reaches the program in UTF-8 whatever was typed.
    QTest::newRow("an argument that is not UTF-8")
        << QByteArray("Zo\xeb") << 0 << QByteArray()
        << QByteArray("vantrel: \"Zo\xef\xbf\xbd\": not valid UTF-8\n");
}

void TestTerminal::explainedInTheInputCodePage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, error);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString outPath = folder.filePath(QStringLiteral("out"));
    const QString errPath = folder.filePath(QStringLiteral("err"));
    {
        // The block ends before the files are read: closing the streams writes out what they still
        // buffer. `output` and `explainer` are declared after the streams they use, so they are
        // destroyed first.
        const File out = openFile(outPath, "wb");
        const File err = openFile(errPath, "wb");
        QVERIFY(out && err);
        cli::Output output(out.get());
        cli::Explainer explainer(true, 0, output, err.get(), latin1Refusing('\x81'));
        QCOMPARE(explainer.explain({bytes, line}), error.isEmpty());
        // Flushing comes before error() is asked, so that the check covers the writing the flush
        // does.
        output.flush();
        QCOMPARE(output.error(), 0);
    }
    const QByteArray out = contents(outPath);
    // Where a name is expected, just that member of the JSON is looked for, so other members can
    // change without breaking this test.
    if (name.isEmpty())
        QCOMPARE(out, QByteArray());
    else
        QVERIFY2(out.contains("\"name\":\"" + name + "\""), out.constData());
    QCOMPARE(contents(errPath), error);
}

void TestTerminal::systemCodePages_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::optional<QString>>("text");
    QTest::newRow("437, the United States' console")
        << 437u << QByteArray("Zo\x89 \x8fsa")
        << std::optional(QStringLiteral("Zo\u00eb \u00c5sa"));
    // The first bytes mean the same in 437 and 850. The last one tells the pages apart: 0xe9 is Ú
    // in 850 and Θ in 437.
    QTest::newRow("850, Western Europe's console")
        << 850u << QByteArray("Zo\x89 \x8fsa \xe9")
        << std::optional(QStringLiteral("Zo\u00eb \u00c5sa \u00da"));
    QTest::newRow("1252, Western Europe's ANSI code page")
        << 1252u << QByteArray("Zo\xeb \xc5sa")
        << std::optional(QStringLiteral("Zo\u00eb \u00c5sa"));
    // A byte-order mark's bytes mean three characters in 1252, the first of
    // them kept.
    QTest::newRow("1252 keeps what begins the line")
        << 1252u << QByteArray("\xef\xbb\xbf")
        << std::optional(QStringLiteral("\u00ef\u00bb\u00bf"));
    // In 932, 0x82 begins a character of two bytes. Cut off there, the text must be refused, not
    // decoded with a replacement character.
    QTest::newRow("932, a lead byte without its second")
        << 932u << QByteArray("\x82") << std::optional<QString>();
}

void TestTerminal::systemCodePages()
{
    QFETCH(unsigned, id);
    QFETCH(QByteArray, bytes);
    QFETCH(std::optional<QString>, text);
    const cli::CodePage page = cli::codePage(id);
    // The skip applies to the current row, so a system that lacks one of the pages still tests the
    // others.
    if (!page)
        QSKIP("the system has no code pages (its text is UTF-8 or the locale's)");
    QCOMPARE(page.id, id);
    QCOMPARE(page.decode(bytes), text);
    // 0 must give no code page, which is what fallbackCodePage() returns when there is nothing to
    // try.
    QVERIFY(!cli::codePage(0));
}

void TestTerminal::writeBlockKeepsTheStreamsOrder()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("out"));
    // The text takes 11 bytes in UTF-8, so the block is 110,000 bytes, far more than a usual stdio
    // buffer. Its characters of two and three bytes would show any cut or conversion on the way.
    const QByteArray block = QByteArray("Zo\xc3\xab \xe2\x86\x92 8\n").repeated(10000);
    {
        const File out = openFile(path, "wb");
        QVERIFY(out);
        // What the stream holds goes out first.
        std::fputs("first\n", out.get());
        QCOMPARE(cli::writeBlock(out.get(), {block.constData(), std::size_t(block.size())}), 0);
        // An empty block succeeds and adds nothing.
        QCOMPARE(cli::writeBlock(out.get(), {}), 0);
        // The stream must still be usable after the blocks, with this text landing behind them.
        std::fputs("last\n", out.get());
    }
    QCOMPARE(contents(path), "first\n" + block + "last\n");
}

// The tests need an event-driven application at most, not a display, so they run where there is
// none.
QTEST_GUILESS_MAIN(TestTerminal)
#include "tst_terminal.moc"
