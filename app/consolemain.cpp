// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// vantrel.com, the console twin of vantrel.exe: the command line alone,
// with Qt Core and nothing of the windows. Asked for the windows, it starts
// the vantrel.exe in its own folder with the same arguments and ends.

#include <QString>
#include <cstdio>
#include <string>
#include <vector>
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include "app/programstart.h"
#include "cli/terminal.h"
#include "cli/windowsarguments.h"

namespace {

// This program's own path, as the system loaded it; empty if it cannot say.
std::wstring ownPath()
{
    std::wstring path(MAX_PATH, L'\0');
    // A path longer than the buffer comes back cut to its size.
    while (path.size() <= 65536) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
    return {};
}

// The arguments as the system holds them, in UTF-16 as CreateProcessW
// takes them, without the program's own.
std::vector<std::wstring> givenArguments()
{
    std::vector<std::wstring> arguments;
    int count = 0;
    wchar_t **list = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!list)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments.emplace_back(list[i]);
    LocalFree(list);
    return arguments;
}

QString systemMessage(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString message = length ? QString::fromWCharArray(text, int(length)).simplified()
                             : QStringLiteral("error %1").arg(error);
    LocalFree(text);
    return message;
}

// Runs the windows' program, vantrel.exe beside this one (never one found
// on the PATH), with this program's arguments and standard streams, and
// waits for it, as the console waits for any program typed at it: its
// status (Qt's refusal of a window option included), or 1 with a line on
// standard error that says why it could not start.
int startWindows(std::FILE *err)
{
    std::wstring program = ownPath();
    const std::size_t slash = program.find_last_of(L"\\/");
    if (slash == std::wstring::npos) {
        const QByteArray line = QStringLiteral("vantrel: cannot start the windows: %1\n")
                                    .arg(systemMessage(GetLastError()))
                                    .toUtf8();
        cli::writeBlock(err, {line.constData(), std::size_t(line.size())});
        return 1;
    }
    program.replace(slash + 1, std::wstring::npos, L"vantrel.exe");
    std::wstring commandLine = cli::windowsCommandLine(program, givenArguments());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    // The program's path is given whole, so the system runs that file and
    // searches for nothing; the command line is what the program reads.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &started)) {
        const QByteArray line =
            QStringLiteral("vantrel: cannot start %1: %2\n")
                .arg(QString::fromStdWString(program), systemMessage(GetLastError()))
                .toUtf8();
        cli::writeBlock(err, {line.constData(), std::size_t(line.size())});
        return 1;
    }
    CloseHandle(started.hThread);
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = 1;
    if (!GetExitCodeProcess(started.hProcess, &status))
        status = 1;
    CloseHandle(started.hProcess);
    return int(status);
}

} // namespace

int main(int argc, char **argv)
{
    return app::startProgram(
        argc, argv, [](int, char **, const cli::CommandLine &) { return startWindows(stderr); });
}
