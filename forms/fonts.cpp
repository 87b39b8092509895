// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "forms/fonts.h"

#include <QFontDatabase>
#include <QLoggingCategory>
#include <cmath>

#include "forms/systemfonts.h"

namespace forms {

namespace {

// The toolkit's own messages: what it could not set up for the windows.
Q_LOGGING_CATEGORY(lcForms, "vantrel.forms")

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

QFont font(const QString &family, double points, bool bold, bool italic, double scale)
{
    QFont result(familyFor(family));
    result.setPixelSize(int(std::lround(points * 96.0 / 72.0 * scale)));
    result.setBold(bold);
    result.setItalic(italic);
    return result;
}

} // namespace forms
