// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "cli/terminal.h"

#include <climits>
#include <fcntl.h>
#include <initializer_list>
#include <io.h>
#include <windows.h>

namespace cli {

namespace {

bool isConsole(std::FILE *stream)
{
    DWORD mode = 0;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

} // namespace

int terminalWidth(std::FILE *out)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(out)));
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(handle, &info))
        return 0;
    const int width = info.srWindow.Right - info.srWindow.Left + 1;
    return width > 0 ? width : 80;
}

std::ptrdiff_t readAvailable(std::FILE *in, char *buffer, std::size_t size)
{
    return _read(_fileno(in), buffer, unsigned(size < INT_MAX ? size : INT_MAX));
}

// The C runtime opens the streams in text mode, which writes LF as CR LF
// and takes a Ctrl+Z for the end of the input: binary mode keeps the bytes
// the same as on other systems, whether they go to a file, a pipe or a
// console. A console shows its output, and hands over what is typed, in
// its own code page; set to UTF-8 for the program's run, the names come
// out right whatever the console's code page was.
StandardStreams::StandardStreams()
{
    for (std::FILE *stream : {stdin, stdout, stderr})
        _setmode(_fileno(stream), _O_BINARY);
    if (isConsole(stdout) || isConsole(stderr)) {
        m_outputCodePage = GetConsoleOutputCP();
        SetConsoleOutputCP(CP_UTF8);
    }
    if (isConsole(stdin)) {
        m_inputCodePage = GetConsoleCP();
        SetConsoleCP(CP_UTF8);
    }
}

StandardStreams::~StandardStreams()
{
    std::fflush(nullptr);
    if (m_outputCodePage)
        SetConsoleOutputCP(m_outputCodePage);
    if (m_inputCodePage)
        SetConsoleCP(m_inputCodePage);
}

} // namespace cli
