// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "forms/colors.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace forms {

namespace {

// Turns stored colour values into Qt colours and judges contrast. A value with its top bit set
// names a system colour, resolved anew at each call; any other is unpacked byte by byte, red
// lowest. highContrastColors relies on contrastRatio to choose between the desktop's pair and a
// fixed one.
constexpr OleColor bgr(int red, int green, int blue)
{
    return OleColor(blue) << 16 | OleColor(green) << 8 | OleColor(red);
}

// Index bit 0 adds blue, bit 1 green, bit 2 red and bit 3 brightness; entry 6 departs from this
// with half the green, which makes it brown.
constexpr OleColor cgaPalette[16] = {
    bgr(0x00, 0x00, 0x00), bgr(0x00, 0x00, 0xAA), bgr(0x00, 0xAA, 0x00), bgr(0x00, 0xAA, 0xAA),
    bgr(0xAA, 0x00, 0x00), bgr(0xAA, 0x00, 0xAA), bgr(0xAA, 0x55, 0x00), bgr(0xAA, 0xAA, 0xAA),
    bgr(0x55, 0x55, 0x55), bgr(0x55, 0x55, 0xFF), bgr(0x55, 0xFF, 0x55), bgr(0x55, 0xFF, 0xFF),
    bgr(0xFF, 0x55, 0x55), bgr(0xFF, 0x55, 0xFF), bgr(0xFF, 0xFF, 0x55), bgr(0xFF, 0xFF, 0xFF),
};

QColor systemQColor(int index)
{
    const QPalette palette = QApplication::palette();
    switch (index) {
    case 1: // the desktop: no palette role for it, so the classic blue
        return QColor(0x3A, 0x6E, 0xA5);
    case 2: // the active title bar: the platform's highlight
        return palette.color(QPalette::Active, QPalette::Highlight);
    case 17: // text of disabled items
        return palette.color(QPalette::Disabled, QPalette::WindowText);
    default:
        return palette.color(QPalette::Active, QPalette::WindowText);
    }
}

} // namespace

QColor toQColor(OleColor color)
{
    if (color & 0x80000000u)
        return systemQColor(int(color & 0xFFu));
    return QColor(int(color & 0xFFu), int(color >> 8 & 0xFFu), int(color >> 16 & 0xFFu));
}

// The mask keeps the index inside the table by wrapping: 16 gives entry 0.
OleColor paletteColor(int n) { return cgaPalette[n & 15]; }

double contrastRatio(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &color) {
        // The weights below apply to linear light, so each channel's sRGB encoding is undone
        // first.
        const auto linear = [](double channel) {
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        const QColor rgb = color.toRgb();
        return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
               0.0722 * linear(rgb.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // Lighter over darker makes the order of the arguments irrelevant, and 0.05 keeps black from
    // dividing by zero: white and black give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ContrastColors highContrastColors(const QPalette &desktop)
{
    const ContrastColors theirs{desktop.color(QPalette::Active, QPalette::WindowText),
                                desktop.color(QPalette::Active, QPalette::Window)};
    // Both are converted to RGB because QColor's comparison also takes the colour model into
    // account.
    if (contrastRatio(theirs.text, theirs.back) >= highContrastRatio)
        return {theirs.text.toRgb(), theirs.back.toRgb()};
    return {Qt::white, Qt::black};
}

} // namespace forms
