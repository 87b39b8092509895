// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QtTest>
#include <string>
#include <vector>

#include "cli/windowsarguments.h"

namespace {

// A command line split as the C runtime and CommandLineToArgvW split it:
// the program's path up to its closing quote, then arguments at unquoted
// spaces and tabs; 2n backslashes before a quote are n and the quote
// opens or closes, 2n+1 are n and a literal quote; other backslashes are
// themselves.
std::vector<std::wstring> split(const std::wstring &line)
{
    std::vector<std::wstring> parts;
    std::size_t at = 0;
    std::wstring program;
    // Backslashes have no special meaning in the program's path: the next quote ends it, whatever
    // stands before it.
    if (at < line.size() && line[at] == L'"') {
        const std::size_t end = line.find(L'"', at + 1);
        // Without a closing quote `end` is npos; the count is then huge, substr cuts it to what is
        // left, and `at` moves to the end of the line.
        program = line.substr(at + 1, end - at - 1);
        at = end == std::wstring::npos ? line.size() : end + 1;
    } else {
        while (at < line.size() && line[at] != L' ' && line[at] != L'\t')
            program += line[at++];
    }
    parts.push_back(program);
    // One argument is read per turn. Separators are skipped first, so spaces at the end of the
    // line add no empty argument.
    for (;;) {
        while (at < line.size() && (line[at] == L' ' || line[at] == L'\t'))
            ++at;
        if (at == line.size())
            return parts;
        std::wstring part;
        bool quoted = false;
        // A space or tab ends the argument only outside quotes. A pair of quotes with nothing
        // between them still yields an argument, an empty one.
        while (at < line.size() && (quoted || (line[at] != L' ' && line[at] != L'\t'))) {
            // What backslashes mean depends on what follows them, so the whole run is counted
            // first. Three before a quote give one backslash and a literal quote; two give one
            // backslash, and the quote toggles `quoted`.
            std::size_t backslashes = 0;
            while (at < line.size() && line[at] == L'\\') {
                ++backslashes;
                ++at;
            }
            if (at < line.size() && line[at] == L'"') {
                part.append(backslashes / 2, L'\\');
                if (backslashes % 2)
                    part += L'"';
                else
                    quoted = !quoted;
                ++at;
            } else {
                part.append(backslashes, L'\\');
                // After a run of backslashes the line may be at its end or at a separator, so both
                // are checked again before a character is taken.
                if (at < line.size() && (quoted || (line[at] != L' ' && line[at] != L'\t')))
                    part += line[at++];
            }
        }
        parts.push_back(part);
    }
}

} // namespace

class TestWindowsArguments : public QObject {
    Q_OBJECT

private slots:
    void eachArgumentComesBackWhole_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("plain options") << QStringList{"--explain", "--json"};
        QTest::newRow("none") << QStringList{};
        QTest::newRow("empty arguments") << QStringList{"", "--explain", ""};
        QTest::newRow("spaces and tabs") << QStringList{"Zo\u00eb \u00c5sa", "a\tb", " "};
        QTest::newRow("quotes") << QStringList{"\"", "say \"hi\"", "\"\"", "a\"b"};
        // "C:\a b\" needs quotes for its space, which puts its last backslash before the closing
        // quote. Unless doubled there, it would make that quote literal and draw the next argument
        // in.
        QTest::newRow("backslashes")
            << QStringList{"C:\\a\\", "C:\\a b\\", "\\\\", "a\\\"b", "\\\"", "end\\\\"};
        QTest::newRow("what would start something else")
            << QStringList{"\" & calc.exe & \"", "x\" --platform evil \"y", "\\\" ^&| <> %PATH%"};
        QTest::newRow("lines") << QStringList{"a\nb", "\v"};
    }

    void eachArgumentComesBackWhole()
    {
        QFETCH(QStringList, arguments);
        std::vector<std::wstring> given;
        for (const QString &argument : arguments)
            given.push_back(argument.toStdWString());
        // The space in the path matters: unquoted, split() would end the program at "C:\Program".
        const std::wstring program = L"C:\\Program Files\\Vantrel\\vantrel.exe";
        const std::vector<std::wstring> parts = split(cli::windowsCommandLine(program, given));
        // The count is compared first, as a failure returns from the test before parts is indexed.
        QCOMPARE(parts.size(), given.size() + 1);
        QVERIFY(parts[0] == program);
        for (std::size_t i = 0; i < given.size(); ++i)
            QCOMPARE(QString::fromStdWString(parts[i + 1]), arguments[int(i)]);
    }

    void plainArgumentsStayAsTheyAre()
    {
        // Backslashes that stand before no quote are not doubled, and an argument without spaces
        // gets no quotes. An empty one needs them, or it would vanish among the separators.
        QVERIFY(cli::quotedWindowsArgument(L"--explain") == L"--explain");
        QVERIFY(cli::quotedWindowsArgument(L"C:\\a\\b") == L"C:\\a\\b");
        QVERIFY(cli::quotedWindowsArgument(L"") == L"\"\"");
    }
};

// No application object is created; the functions under test work on strings alone.
QTEST_APPLESS_MAIN(TestWindowsArguments)
#include "tst_windowsarguments.moc"
