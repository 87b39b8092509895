// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "forms/systemfonts.h"
#include "forms/fonts.h"

#include <fontconfig/fontconfig.h>

// Linux and other fontconfig systems, which have none of the Windows
// families: Debian's DejaVu and Liberation faces, of the same metrics
// class, stand in.
namespace forms {

QString familyFor(const QString &requested)
{
    if (requested == QLatin1String("Garamond"))
        return QStringLiteral("Vantrel Garamond");
    if (requested == QLatin1String("Verdana"))
        return QStringLiteral("DejaVu Sans");
    if (requested == QLatin1String("Lucida Console"))
        return QStringLiteral("DejaVu Sans Mono");
    if (requested == QLatin1String("MS Sans Serif"))
        return QStringLiteral("Liberation Sans");
    return requested;
}

void loadFontConfiguration()
{
    // Qt's own FcInit then finds it loaded; a configuration that does not
    // load is Qt's to meet later, as it would without this.
    FcInit();
}

} // namespace forms
