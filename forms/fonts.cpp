// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "forms/fonts.h"

#include <QFontDatabase>
#include <QLoggingCategory>
#include <cmath>
#include <fontconfig/fontconfig.h>

namespace forms {

namespace {

// The toolkit's own messages: what it could not set up for the windows.
Q_LOGGING_CATEGORY(lcForms, "vantrel.forms")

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

} // namespace

void registerFonts()
{
    // Embedded, so the result text fits its label wherever the program runs;
    // a stand-in serif needs about half as much height again.
    for (const char *face :
         {":/fonts/VantrelGaramond-Regular.otf", ":/fonts/VantrelGaramond-Bold.otf"}) {
        if (QFontDatabase::addApplicationFont(QLatin1String(face)) < 0)
            qCWarning(lcForms,
                      "The embedded font %s did not register; the texts are laid out "
                      "for it and may not fit their labels in a stand-in.",
                      face);
    }
    for (const char *name : {"Garamond", "Verdana", "Lucida Console", "MS Sans Serif"})
        QFont::insertSubstitution(QLatin1String(name), familyFor(QLatin1String(name)));
}

void loadFontConfiguration()
{
    // Qt's own FcInit then finds it loaded; a configuration that does not
    // load is Qt's to meet later, as it would without this.
    FcInit();
}

QFont font(const QString &family, double points, bool bold, bool italic)
{
    QFont result(familyFor(family));
    result.setPixelSize(int(std::lround(points * 96.0 / 72.0)));
    result.setBold(bold);
    result.setItalic(italic);
    return result;
}

} // namespace forms
