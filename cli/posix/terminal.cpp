// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "cli/terminal.h"

#include <cerrno>
#include <sys/ioctl.h>
#include <unistd.h>

namespace cli {

int terminalWidth(std::FILE *out)
{
    const int fd = fileno(out);
    if (!isatty(fd))
        return 0;
    winsize size{};
    const int columns = ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
    return wrapWidth(columns, LineWrap::Deferred);
}

std::ptrdiff_t readAvailable(std::FILE *in, char *buffer, std::size_t size)
{
    return ::read(fileno(in), buffer, size);
}

// A terminal's user ends the input with its end-of-file key (Ctrl+D),
// which the terminal turns into the end itself.
bool endsAtCtrlZ(std::FILE *) { return false; }

// Text comes in the locale's encoding, UTF-8 on any system of today; there
// is nothing to fall back to.
CodePage codePage(unsigned) { return {}; }

CodePage inputCodePage() { return {}; }

int writeBlock(std::FILE *stream, std::string_view bytes)
{
    // An empty view may hold no address at all, which fwrite must not get.
    if ((!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) ||
        std::fflush(stream) != 0)
        return errno ? errno : EIO;
    return 0;
}

// The streams already pass bytes as they are, and a terminal takes them in
// the locale's encoding, which is the user's to choose.
StandardStreams::StandardStreams() = default;

StandardStreams::~StandardStreams() = default;

} // namespace cli
