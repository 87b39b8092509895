// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "forms/colors.h"

#include <QApplication>
#include <QPalette>

namespace forms {

namespace {

constexpr OleColor bgr(int red, int green, int blue)
{
    return OleColor(blue) << 16 | OleColor(green) << 8 | OleColor(red);
}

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

OleColor paletteColor(int n) { return cgaPalette[n & 15]; }

} // namespace forms
