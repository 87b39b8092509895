// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

// What the design floors share: a font as the design names it, at a size in
// points as the windows were designed at 96 dots per inch.
#include <QFont>
#include <QLatin1String>
#include <cmath>

inline QFont designFont(const char *family, double points, bool bold, bool italic = false)
{
    QFont font{QLatin1String(family)};
    font.setPixelSize(int(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}
