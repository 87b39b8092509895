// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/windows/systemsettings.h"

#include <windows.h>

namespace desktop {

// Asks Windows afresh at each call and keeps nothing; a call that fails gives nullopt, which stays
// distinct from a setting that is off.
std::optional<bool> systemAnimations()
{
    BOOL animate = TRUE;
    if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animate, 0))
        return std::nullopt;
    return animate != FALSE;
}

std::optional<bool> systemHighContrast(const SystemParameters &ask)
{
    HIGHCONTRASTW contrast{};
    // Windows tells the structure's version by this size and refuses the call without it.
    contrast.cbSize = sizeof contrast;
    if (!ask(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast))
        return std::nullopt;
    return (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

std::optional<bool> systemHighContrast()
{
    return systemHighContrast([](unsigned action, unsigned size, void *value) {
        return SystemParametersInfoW(action, size, value, 0) != FALSE;
    });
}

std::optional<double> systemTextScale()
{
    DWORD percent = 0;
    DWORD size = sizeof percent;
    // The type flag makes a value that is no DWORD an error, so percent never holds such data.
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Accessibility", L"TextScaleFactor",
                     RRF_RT_REG_DWORD, nullptr, &percent, &size) != ERROR_SUCCESS)
        return std::nullopt;
    // 150 gives 1.5; the range is not checked here, so 0 goes out as 0.0.
    return percent / 100.0;
}

} // namespace desktop
