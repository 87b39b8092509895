/*
 * Turns design values into what Qt draws with: stored colours into QColor, font names and point
 * sizes into QFont, and random draws into palette entries. The windows keep colours in their
 * stored form and compare them so; system colours are looked up only on conversion.
 * registerFonts() must run before the embedded family can be found by font().
 */
#include "windows/toolkit.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <cmath>

Q_LOGGING_CATEGORY(lcVantrel, "vantrel")

namespace forms {

namespace {

// Takes red first but stores it lowest: bgr(0xAA, 0x55, 0x00) is 0x000055AA.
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

// Reads the application palette at each call, so a converted colour is a snapshot. An index
// without a case falls back to the window text colour.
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

QColor toQColor(OleColor color)
{
    // The top bit marks a system reference: 0x80000011 looks up index 17. Otherwise red is the
    // lowest byte, so 0x00C0C000 gives red 0, green 0xC0 and blue 0xC0.
    if (color & 0x80000000u)
        return systemQColor(int(color & 0xFFu));
    return QColor(int(color & 0xFFu), int(color >> 8 & 0xFFu), int(color >> 16 & 0xFFu));
}

// The mask keeps the index inside the table: 16 wraps to 0 and -1 to 15.
OleColor paletteColor(int n) { return cgaPalette[n & 15]; }

std::int16_t roundHalfEven(double value)
{
    // Follows the current floating-point rounding mode: under the default one 2.5 gives 2 and 3.5
    // gives 4. The result must fit 16 bits.
    return static_cast<std::int16_t>(std::nearbyint(value));
}

int drawIndex(RandomSource &random, int k) { return roundHalfEven(random.next() * k); }

void registerFonts()
{
    // Embedded, so the result text fits its label wherever the program runs;
    // a stand-in serif needs about half as much height again.
    for (const char *face :
         {":/fonts/VantrelGaramond-Regular.otf", ":/fonts/VantrelGaramond-Bold.otf"}) {
        if (QFontDatabase::addApplicationFont(QLatin1String(face)) < 0)
            qCWarning(lcVantrel,
                      "The embedded font %s did not register; the texts are laid out "
                      "for it and may not fit their labels in a stand-in.",
                      face);
    }
    // For fonts made by these names without font(), which maps the name itself.
    for (const char *name : {"Garamond", "Verdana", "Lucida Console", "MS Sans Serif"})
        QFont::insertSubstitution(QLatin1String(name), familyFor(QLatin1String(name)));
}

QFont font(const QString &family, double points, bool bold, bool italic)
{
    QFont result(familyFor(family));
    // A pixel size does not depend on the screen's DPI: 12 points become 16 pixels and 15.75
    // become 21.
    result.setPixelSize(int(std::lround(points * 96.0 / 72.0)));
    result.setBold(bold);
    result.setItalic(italic);
    return result;
}

} // namespace forms
