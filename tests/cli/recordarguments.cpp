// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// Stands in for vantrel.exe beside a copy of vantrel.com: it writes the
// arguments it was given, as CommandLineToArgvW splits its command line,
// to the file VANTREL_RECORD names, in UTF-8, each ended by a NUL, the
// program's own first. Written aside and renamed, the file is whole once
// it is there. With VANTREL_RECORD_STATUS set it also says so on standard
// error and ends with that status, as a program that failed would.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

int wmain()
{
    const wchar_t *record = _wgetenv(L"VANTREL_RECORD");
    if (!record)
        return 2;
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments)
        return 2;
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        const int size =
            WideCharToMultiByte(CP_UTF8, 0, arguments[i], -1, nullptr, 0, nullptr, nullptr);
        std::string text(std::size_t(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, arguments[i], -1, text.data(), size, nullptr, nullptr);
        bytes += text; // with its NUL
    }
    const std::wstring aside = std::wstring(record) + L".part";
    std::FILE *file = _wfopen(aside.c_str(), L"wb");
    if (!file)
        return 2;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written)
        return 2;
    if (!MoveFileExW(aside.c_str(), record, MOVEFILE_REPLACE_EXISTING))
        return 2;
    const wchar_t *status = _wgetenv(L"VANTREL_RECORD_STATUS");
    if (!status)
        return 0;
    std::fputs("recorder: failing as asked\n", stderr);
    return _wtoi(status);
}
