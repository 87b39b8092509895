// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// A program that shares its console with the one it starts and outlives it,
// as cmd.exe does on Windows, to tell what the console was left with:
//
//     consoleparent CODEPAGE PROGRAM [ARGUMENT...]
//
// sets the console's input and output code pages to CODEPAGE, runs PROGRAM
// on the same console, and once it has ended writes one line: the console's
// input and output code pages and the program's exit status. It lives
// through Ctrl+C and Ctrl+Break itself (a handler of its own, which a child
// does not inherit), so that they end the program alone.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <windows.h>

namespace {

BOOL WINAPI liveOn(DWORD) { return TRUE; }

std::wstring quoted(const wchar_t *argument)
{
    const std::wstring text(argument);
    if (!text.empty() && text.find_first_of(L" \t\"") == std::wstring::npos)
        return text;
    std::wstring result = L"\"";
    for (const wchar_t c : text) {
        if (c == L'"')
            result += L'\\';
        result += c;
    }
    return result + L'"';
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 3) {
        std::fputs("usage: consoleparent CODEPAGE PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const UINT codePage = UINT(std::wcstoul(argv[1], nullptr, 10));
    if (!SetConsoleCP(codePage) || !SetConsoleOutputCP(codePage)) {
        std::fprintf(stderr, "consoleparent: no console, or no code page %u\n", codePage);
        return 2;
    }
    SetConsoleCtrlHandler(liveOn, TRUE);
    std::wstring commandLine = quoted(argv[2]);
    for (int i = 3; i < argc; ++i)
        commandLine += L' ' + quoted(argv[i]);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "consoleparent: cannot start it (error %lu)\n", GetLastError());
        return 2;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::printf("console left with input code page %u, output code page %u; status 0x%lx\n",
                GetConsoleCP(), GetConsoleOutputCP(), status);
    return 0;
}
