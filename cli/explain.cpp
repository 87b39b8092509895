// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "cli/explain.h"

#include "cli/explainer.h"
#include "cli/linereader.h"
#include "cli/output.h"
#include "cli/terminal.h"

namespace cli {

namespace {

// An empty line counts as blank too; whitespace other than space and tab does not.
bool isBlank(const QByteArray &line)
{
    for (const char c : line) {
        if (c != ' ' && c != '\t')
            return false;
    }
    return true;
}

} // namespace

QString wrapped(const QString &text, int width, const QString &first, const QString &rest)
{
    // Here runs of spaces in the text survive, whereas the splitting below reduces each run to one
    // space.
    if (width <= 0)
        return first + text;
    QString result = first;
    qsizetype lineLength = first.size();
    bool lineHasWord = false;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A word wider than the line is left whole, since no break is made before a line's first
        // word. With width 10 and two-space prefixes, "one two three" fills 9 columns with "  one
        // two"; 9 + 1 + 5 exceeds 10, so "three" moves down.
        if (lineHasWord && lineLength + 1 + word.size() > width) {
            result += QLatin1Char('\n') + rest;
            lineLength = rest.size();
            lineHasWord = false;
        }
        if (lineHasWord) {
            result += QLatin1Char(' ');
            ++lineLength;
        }
        result += word;
        lineLength += word.size();
        lineHasWord = true;
    }
    return result;
}

int explainNames(const CommandLine &commandLine, std::FILE *in, std::FILE *out, std::FILE *err)
{
    Output output(out);
    Explainer explainer(commandLine.json, terminalWidth(out), output, err, inputCodePage());
    bool allExplained = true;
    if (!commandLine.names.isEmpty()) {
        for (qsizetype i = 0; i < commandLine.names.size() && !output.error(); ++i)
            allExplained = explainer.explain({commandLine.names[i], 0}) && allExplained;
    } else {
        // Everything explained goes out before the program waits for more;
        // reading stops keeping a line where it is too long to be a name.
        LineReader reader(
            in, longestLineBytes, [&output] { output.flush(); }, endsAtCtrlZ(in));
        QByteArray line;
        // Blank lines are counted as well, so a reported number matches the line's place in the
        // input.
        for (int number = 1; !output.error() && reader.next(line); ++number) {
            if (!isBlank(line))
                allExplained = explainer.explain({line, number}) && allExplained;
        }
        if (reader.error()) {
            reportStreamError(err, "standard input", reader.error());
            allExplained = false;
        }
    }
    // Text may still be buffered, so the last write error can only be seen after this.
    output.flush();
    if (output.error()) {
        reportStreamError(err, "standard output", output.error());
        allExplained = false;
    }
    return allExplained ? 0 : 1;
}

} // namespace cli
