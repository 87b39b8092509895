// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/windows/runningcopy.h"
#include "desktop/runningcopy.h"

#include <cstdint>
#include <windows.h>

// Windows keeps a running program's executables and DLLs open, so files
// cannot be replaced under a running copy; the installer finds one by this
// mutex. It needs nothing of Qt, so that the installer's helper shares it.
namespace desktop {

std::wstring normalFolder(const std::wstring &folder)
{
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFullPathNameW(folder.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) {
            full = folder;
            break;
        }
        if (length < full.size()) {
            full.resize(length);
            break;
        }
        full.resize(length);
    }
    for (wchar_t &c : full) {
        if (c == L'/')
            c = L'\\';
    }
    while (full.size() > 3 && full.back() == L'\\')
        full.pop_back();
    if (!full.empty())
        CharLowerBuffW(full.data(), static_cast<DWORD>(full.size()));
    return full;
}

std::wstring runningCopyMark(const std::wstring &folder)
{
    // A mutex's name may not hold a backslash after its namespace and is
    // limited in length: the folder goes in as a hash (64-bit FNV-1a).
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const wchar_t c : normalFolder(folder)) {
        hash ^= static_cast<std::uint16_t>(c);
        hash *= 0x100000001b3u;
    }
    std::wstring name = L"Local\\Vantrel Dedadaveve running in ";
    for (int shift = 60; shift >= 0; shift -= 4)
        name += L"0123456789abcdef"[(hash >> shift) & 0xf];
    return name;
}

std::wstring programFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

void markRunningCopy()
{
    // Held until the process ends, when Windows closes the handle.
    CreateMutexW(nullptr, FALSE, runningCopyMark(programFolder()).c_str());
}

} // namespace desktop
