#pragma once

#include <QColor>
#include <QFont>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRect>
#include <cstdint>

// What the windows rely on from a forms toolkit, in its own units: twips,
// colours written &H00BBGGRR&, a shared random source, rounding halves to
// even, and the 16-colour text-mode palette.
// The program's own messages: failures a user would not see otherwise.
Q_DECLARE_LOGGING_CATEGORY(lcVantrel)

namespace forms {

// A colour as a colour property stores it: &H00BBGGRR&, or &H800000nn& for
// a reference to system colour nn. The stored value is what is compared.
using OleColor = std::uint32_t;

constexpr OleColor systemColor(int index) { return 0x80000000u | std::uint32_t(index); }
constexpr OleColor COLOR_DESKTOP = systemColor(1);
constexpr OleColor COLOR_ACTIVECAPTION = systemColor(2);
constexpr OleColor COLOR_GRAYTEXT = systemColor(17);

QColor toQColor(OleColor color);

// Entry n (0 to 15) of the IBM PC CGA text palette.
OleColor paletteColor(int n);

// 15 twips make one device-independent pixel; Qt's own high-DPI scaling
// carries that to the screen.
constexpr int twipsPerPixel = 15;
constexpr int twips(int value) { return (value + twipsPerPixel / 2) / twipsPerPixel; }
constexpr int toTwips(int pixels) { return pixels * twipsPerPixel; }
inline QRect twipsRect(int left, int top, int width, int height)
{
    return {twips(left), twips(top), twips(width), twips(height)};
}

// Nearest integer, halves to even: the default floating-point rounding mode.
std::int16_t roundHalfEven(double value);

// Uniform values in [0, 1). One source serves every window; tests hand in
// a scripted one.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};

// Never seeded by the program, so every run draws the same sequence.
class DefaultRandom : public RandomSource {
public:
    double next() override { return m_generator.generateDouble(); }

private:
    QRandomGenerator m_generator;
};

// i := next value × k, rounded halves to even: 0 to k, with 0 and k half as
// likely as the values between.
int drawIndex(RandomSource &random, int k);

// Registers the embedded Garamond and the stand-ins for the other families
// the windows name. Call once, after the application object exists.
void registerFonts();

// A font by the name a window asks for, at a size in points as the windows
// were designed at 96 dots per inch, so text fits its label at any DPI.
QFont font(const QString &family, double points, bool bold, bool italic = false);

} // namespace forms
