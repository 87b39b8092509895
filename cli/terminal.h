// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <cstddef>
#include <cstdio>

namespace cli {

// The width of the terminal the stream writes to, in columns; 0 when it
// goes to a file or a pipe, where nothing is wrapped.
int terminalWidth(std::FILE *out);

// Reads what the stream's descriptor has, up to size bytes, waiting only
// while it has nothing: the count, 0 at the end, or -1 with errno set.
std::ptrdiff_t readAvailable(std::FILE *in, char *buffer, std::size_t size);

// Makes the standard streams carry the program's bytes unchanged, UTF-8 as
// on every platform, for as long as it lives: where a system would
// translate line ends or read a console in a code page of its own, that
// is switched off here and the console's own settings are given back at
// the end.
class StandardStreams {
public:
    StandardStreams();
    ~StandardStreams();

    StandardStreams(const StandardStreams &) = delete;
    StandardStreams &operator=(const StandardStreams &) = delete;

private:
    unsigned m_inputCodePage = 0;
    unsigned m_outputCodePage = 0;
};

} // namespace cli
