// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "forms/systemfonts.h"
#include "forms/fonts.h"

// Windows has the families the windows were designed with (Verdana, Lucida
// Console, and MS Sans Serif as Windows maps it); only the Garamond is the
// program's own, embedded under a name of its own so that an installed
// Garamond does not take its place.
namespace forms {

QString familyFor(const QString &requested)
{
    if (requested == QLatin1String("Garamond"))
        return QStringLiteral("Vantrel Garamond");
    return requested;
}

// Windows' font list needs no loading ahead.
void loadFontConfiguration() {}

} // namespace forms
