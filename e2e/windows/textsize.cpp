// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// Sets the user's text size as the Settings app does (Settings >
// Accessibility > Text size), for the cases of the installed program under
// Wine:
//
//     textsize PERCENT     (100 to 225; or "none" to remove the setting)
//
// saves TextScaleFactor under the user's Software\Microsoft\Accessibility
// key, then tells every top-level window with WM_SETTINGCHANGE,
// and ends with status 0 once they have all been told, 1 if the setting
// could not be saved, 2 for arguments it does not take.

#include <cwchar>
#include <cwctype>
#include <windows.h>

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2)
        return 2;
    const wchar_t *const key = L"Software\\Microsoft\\Accessibility";
    const wchar_t *const value = L"TextScaleFactor";
    LSTATUS status = ERROR_SUCCESS;
    if (std::wcscmp(argv[1], L"none") == 0) {
        status = RegDeleteKeyValueW(HKEY_CURRENT_USER, key, value);
        if (status == ERROR_FILE_NOT_FOUND)
            status = ERROR_SUCCESS;
    } else {
        wchar_t *end = nullptr;
        const unsigned long percent = std::wcstoul(argv[1], &end, 10);
        if (!std::iswdigit(argv[1][0]) || *end != L'\0' || percent < 100 || percent > 225)
            return 2;
        const DWORD data = DWORD(percent);
        status = RegSetKeyValueW(HKEY_CURRENT_USER, key, value, REG_DWORD, &data, sizeof data);
    }
    if (status != ERROR_SUCCESS)
        return 1;
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                        reinterpret_cast<LPARAM>(L"Accessibility"), SMTO_ABORTIFHUNG, 10000,
                        &result);
    return 0;
}
