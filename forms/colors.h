// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QColor>
#include <cstdint>

namespace forms {

// A colour as a colour property stores it: &H00BBGGRR&, or &H800000nn& for
// a reference to system colour nn. The stored value is what is compared.
using OleColor = std::uint32_t;

constexpr OleColor systemColor(int index) { return 0x80000000u | std::uint32_t(index); }
constexpr OleColor COLOR_DESKTOP = systemColor(1);
constexpr OleColor COLOR_ACTIVECAPTION = systemColor(2);
constexpr OleColor COLOR_GRAYTEXT = systemColor(17);

QColor toQColor(OleColor color);

// Entry n (0 to 15) of the IBM PC CGA text palette.
OleColor paletteColor(int n);

} // namespace forms
