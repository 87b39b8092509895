// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QRect>
#include <cmath>

namespace forms {

// 15 twips make one device-independent pixel; Qt's own high-DPI scaling
// carries that to the screen.
constexpr int twipsPerPixel = 15;
constexpr int twips(int value) { return (value + twipsPerPixel / 2) / twipsPerPixel; }
constexpr int toTwips(int pixels) { return pixels * twipsPerPixel; }
inline QRect twipsRect(int left, int top, int width, int height)
{
    return {twips(left), twips(top), twips(width), twips(height)};
}

// The same for a window the desktop's text size zooms as a whole: every
// size is the design's times the scale, rounded once from the twips, so
// that a window's sizes add up as they do at 100 %.
inline int twips(int value, double scale)
{
    return int(std::lround(value * scale / twipsPerPixel));
}
inline QRect twipsRect(int left, int top, int width, int height, double scale)
{
    return {twips(left, scale), twips(top, scale), twips(width, scale), twips(height, scale)};
}

} // namespace forms
