// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "cli/terminal.h"

#include <QStringDecoder>
#include <algorithm>

namespace cli {

namespace {

// Settles the terminal rules that need no system call: the wrap width, the Ctrl+Z line, and which
// encoding a line of input is read in.
constexpr unsigned utf8CodePage = 65001;

} // namespace

int wrapWidth(int columns, LineWrap wrap)
{
    // 80 columns give 79; the floor of 1 avoids 0, which means no wrapping.
    if (wrap == LineWrap::AtLastColumn)
        return std::max(columns - 1, 1);
    return std::max(columns, 1);
}

bool isCtrlZLine(QByteArrayView line) { return line == QByteArrayView("\x1a"); }

unsigned fallbackCodePage(unsigned consoleInput, unsigned ansi)
{
    const unsigned id = consoleInput ? consoleInput : ansi;
    return id == utf8CodePage ? 0 : id;
}

std::optional<QString> inputText(QByteArrayView bytes, const CodePage &fallback)
{
    // Stateless makes a sequence cut off at the end an error, so the fallback gets its turn.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    if (fallback)
        return fallback.decode(bytes);
    return std::nullopt;
}

} // namespace cli
