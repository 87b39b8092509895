// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>

namespace cli {

// How a terminal shows a character written to its last column.
enum class LineWrap {
    // It waits for the next character before it moves to a new line (xterm
    // and the terminals like it): a line may fill the width.
    Deferred,
    // It moves to the next line at once (Windows' console): a line that
    // fills the width is followed by an empty one.
    AtLastColumn,
};

// The width text is wrapped to on a terminal of that many columns.
int wrapWidth(int columns, LineWrap wrap);

// The width text is wrapped to on the terminal the stream writes to; 0 when
// it goes to a file or a pipe, where nothing is wrapped.
int terminalWidth(std::FILE *out);

// Reads what the stream's descriptor has, up to size bytes, waiting only
// while it has nothing: the count, 0 at the end, or -1 with errno set.
std::ptrdiff_t readAvailable(std::FILE *in, char *buffer, std::size_t size);

// Whether a line typed at the stream's console ends the input when it is a
// Ctrl+Z alone, as Windows' own tools take it. A terminal elsewhere has an
// end-of-file key of its own and hands a Ctrl+Z over as a byte like any
// other, as a pipe or a file does everywhere.
bool endsAtCtrlZ(std::FILE *in);

// The line (without its end) that ends the input where endsAtCtrlZ holds.
bool isCtrlZLine(QByteArrayView line);

// Text of one of the system's code pages, as the system decodes it: nothing
// where the bytes are not text of that code page.
struct CodePage {
    unsigned id = 0;
    std::function<std::optional<QString>(QByteArrayView bytes)> decode;

    explicit operator bool() const { return bool(decode); }
};

// The system's code page of that number, or none where it has no code
// pages (POSIX) or not that one.
CodePage codePage(unsigned id);

// The code page that text reaching standard input is in when it is not
// UTF-8: the console's input code page (cmd writes `echo`'s text to a pipe
// in it), or the ANSI code page where there is no console. None where
// standard input is UTF-8 or the locale's own text.
CodePage inputCodePage();

// The number of that code page: the console's input code page, or the
// ANSI code page where consoleInput is 0 (no console); 0 for UTF-8
// (65001), which needs no second try.
unsigned fallbackCodePage(unsigned consoleInput, unsigned ansi);

// A line of standard input as text: as UTF-8 where it is valid UTF-8 (text
// of a legacy code page seldom is, beyond ASCII), otherwise as text of the
// fallback code page; nothing where it is neither.
std::optional<QString> inputText(QByteArrayView bytes, const CodePage &fallback);

// Writes the bytes to the stream and on to its file or device, after
// anything the stream holds: 0, or the error the write failed with. A
// console gets them in one piece (in blocks of whole lines where they are
// many), never a byte at a time, so that no character is split between
// two writes.
int writeBlock(std::FILE *stream, std::string_view bytes);

// Makes the standard streams carry the program's bytes unchanged, UTF-8 as
// on every platform, for as long as it lives: where a system would
// translate line ends or read a console in a code page of its own, that
// is switched off here and the console's own settings are given back at
// the end, and also when Ctrl+C or Ctrl+Break ends the program.
class StandardStreams {
public:
    StandardStreams();
    ~StandardStreams();

    StandardStreams(const StandardStreams &) = delete;
    StandardStreams &operator=(const StandardStreams &) = delete;
};

} // namespace cli
