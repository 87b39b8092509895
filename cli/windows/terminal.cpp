// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "cli/terminal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <initializer_list>
#include <io.h>
#include <string>
#include <windows.h>

namespace cli {

namespace {

constexpr UINT utf8CodePage = CP_UTF8;

HANDLE handleOf(std::FILE *stream)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

bool isConsole(HANDLE handle)
{
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

bool isConsole(std::FILE *stream) { return isConsole(handleOf(stream)); }

// The ANSI code page of the system's locale. GetACP() is no use here: the
// program's manifest makes UTF-8 its own ANSI code page, whatever the
// system's is.
unsigned systemAnsiCodePage()
{
    DWORD id = 0;
    if (!GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                        reinterpret_cast<LPWSTR>(&id), sizeof id / sizeof(WCHAR)))
        return 0;
    return id;
}

std::optional<QString> decodeCodePage(UINT id, QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QString();
    if (bytes.size() > INT_MAX)
        return std::nullopt;
    const int size = int(bytes.size());
    // Bytes that are no character of the code page make it fail rather than
    // turn into a stand-in; a few code pages take no flags at all.
    DWORD flags = MB_ERR_INVALID_CHARS;
    int units = MultiByteToWideChar(id, flags, bytes.data(), size, nullptr, 0);
    if (!units && GetLastError() == ERROR_INVALID_FLAGS) {
        flags = 0;
        units = MultiByteToWideChar(id, flags, bytes.data(), size, nullptr, 0);
    }
    if (!units)
        return std::nullopt;
    std::wstring text(std::size_t(units), L'\0');
    if (!MultiByteToWideChar(id, flags, bytes.data(), size, text.data(), units))
        return std::nullopt;
    // By its code units: a leading U+FEFF is a character here, not a mark.
    return QStringView(reinterpret_cast<const char16_t *>(text.data()), qsizetype(text.size()))
        .toString();
}

// UTF-16 to a console in pieces of whole lines where it can, each small
// enough for any console (older ones refuse a single write of 64 KiB).
int writeConsole(HANDLE console, std::string_view bytes)
{
    const int size = int(std::min<std::size_t>(bytes.size(), INT_MAX));
    const int units = MultiByteToWideChar(utf8CodePage, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(std::size_t(units), L'\0');
    MultiByteToWideChar(utf8CodePage, 0, bytes.data(), size, text.data(), units);
    constexpr std::size_t piece = 16384;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = std::min(start + piece, text.size());
        if (end < text.size()) {
            const std::size_t newline = text.rfind(L'\n', end - 1);
            if (newline != std::wstring::npos && newline >= start)
                end = newline + 1;
            else if (IS_HIGH_SURROGATE(text[end - 1]))
                --end;
        }
        DWORD written = 0;
        if (!WriteConsoleW(console, text.data() + start, DWORD(end - start), &written, nullptr) ||
            written == 0)
            return EIO;
        start += written;
    }
    return 0;
}

int writeFile(std::FILE *stream, std::string_view bytes)
{
    while (!bytes.empty()) {
        const unsigned size = unsigned(std::min<std::size_t>(bytes.size(), INT_MAX));
        const int written = _write(_fileno(stream), bytes.data(), size);
        if (written <= 0)
            return written < 0 && errno ? errno : EIO;
        bytes.remove_prefix(std::size_t(written));
    }
    return 0;
}

// The console's code pages as they were before the program set them to
// UTF-8, 0 where it left one alone. They are the one state a console
// control handler can reach: it runs on a thread of its own, with no
// argument, when the user ends the program.
std::atomic<UINT> givenInputCodePage{0};
std::atomic<UINT> givenOutputCodePage{0};

void giveCodePagesBack()
{
    if (const UINT output = givenOutputCodePage.exchange(0))
        SetConsoleOutputCP(output);
    if (const UINT input = givenInputCodePage.exchange(0))
        SetConsoleCP(input);
}

// Ctrl+C and Ctrl+Break end the program through the system's own handler,
// which is the next after this one; the console keeps its code page.
BOOL WINAPI giveBackOnInterrupt(DWORD event)
{
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        giveCodePagesBack();
    return FALSE;
}

} // namespace

int terminalWidth(std::FILE *out)
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    const HANDLE handle = handleOf(out);
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(handle, &info))
        return 0;
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    return wrapWidth(columns > 0 ? columns : 80, LineWrap::AtLastColumn);
}

std::ptrdiff_t readAvailable(std::FILE *in, char *buffer, std::size_t size)
{
    return _read(_fileno(in), buffer, unsigned(size < INT_MAX ? size : INT_MAX));
}

bool endsAtCtrlZ(std::FILE *in) { return isConsole(in); }

CodePage codePage(unsigned id)
{
    if (id == 0 || !IsValidCodePage(id))
        return {};
    return {id, [id](QByteArrayView bytes) { return decodeCodePage(id, bytes); }};
}

CodePage inputCodePage()
{
    return codePage(fallbackCodePage(GetConsoleCP(), systemAnsiCodePage()));
}

int writeBlock(std::FILE *stream, std::string_view bytes)
{
    // The C runtime hands an unbuffered stream's bytes to the system one
    // at a time: past it, straight to the console or the file.
    if (std::fflush(stream) != 0)
        return errno ? errno : EIO;
    if (bytes.empty())
        return 0;
    const HANDLE handle = handleOf(stream);
    if (isConsole(handle))
        return writeConsole(handle, bytes);
    return writeFile(stream, bytes);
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
    SetConsoleCtrlHandler(giveBackOnInterrupt, TRUE);
    if (isConsole(stdout) || isConsole(stderr)) {
        givenOutputCodePage = GetConsoleOutputCP();
        SetConsoleOutputCP(utf8CodePage);
    }
    if (isConsole(stdin)) {
        givenInputCodePage = GetConsoleCP();
        SetConsoleCP(utf8CodePage);
    }
}

StandardStreams::~StandardStreams()
{
    std::fflush(nullptr);
    SetConsoleCtrlHandler(giveBackOnInterrupt, FALSE);
    giveCodePagesBack();
}

} // namespace cli
