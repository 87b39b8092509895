// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QColor>
#include <QPalette>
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

// The contrast ratio of two colours as WCAG reckons it, 1 to 21.
double contrastRatio(const QColor &a, const QColor &b);

// The fixed colours every text and shape is drawn in when the desktop asks
// for high contrast, on a background of back.
struct ContrastColors {
    QColor text;
    QColor back;

    bool operator==(const ContrastColors &other) const
    {
        return text == other.text && back == other.back;
    }
};

// Such colours must keep at least this ratio.
constexpr double highContrastRatio = 7.0;

// The desktop's own text and window colours where they keep that ratio (a
// high-contrast theme's do), else white on black.
ContrastColors highContrastColors(const QPalette &desktop);

} // namespace forms
