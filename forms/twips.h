// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QRect>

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

} // namespace forms
