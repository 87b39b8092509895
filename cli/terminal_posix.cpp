// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "cli/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace cli {

int terminalWidth(std::FILE *out)
{
    const int fd = fileno(out);
    if (!isatty(fd))
        return 0;
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

std::ptrdiff_t readAvailable(std::FILE *in, char *buffer, std::size_t size)
{
    return ::read(fileno(in), buffer, size);
}

// The streams already pass bytes as they are, and a terminal takes them in
// the locale's encoding, which is the user's to choose.
StandardStreams::StandardStreams() = default;

StandardStreams::~StandardStreams() = default;

} // namespace cli
