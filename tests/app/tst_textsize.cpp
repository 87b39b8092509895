// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// The desktop's text size, as a settings source says it, zooms each window
// as a whole: every place, every size and every font the design's times the
// factor, the same faces, and the timers as they are at 100 %.

#include <QFontInfo>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "desktop/settings.h"
#include "tests/app/testprogram.h"

namespace {

// A source that says a text size and nothing else.
class ScriptedTextSize : public desktop::SettingsSource {
public:
    explicit ScriptedTextSize(double scale) : m_scale(scale) {}
    std::optional<bool> animations() const override { return std::nullopt; }
    std::optional<bool> highContrast() const override { return std::nullopt; }
    std::optional<double> textScale() const override { return m_scale; }

private:
    double m_scale;
};

double textScaleSaid(double scale)
{
    std::vector<std::unique_ptr<desktop::SettingsSource>> sources;
    sources.push_back(std::make_unique<ScriptedTextSize>(scale));
    return desktop::DesktopSettings({}, std::move(sources)).textScale();
}

// The window a case loads.
enum class Shown { Main, Pause, Result, Illegal, About };

// The window loaded in its program, as the program loads it.
forms::Form &load(TestProgram &t, Shown window)
{
    switch (window) {
    case Shown::Main:
        return t.program.form1.load();
    case Shown::Pause:
        return t.program.interpreting.load();
    case Shown::Result:
        return t.program.form2.load();
    case Shown::Illegal:
        return t.program.illegal.load();
    case Shown::About:
        return t.program.about.load();
    }
    Q_UNREACHABLE();
}

// Within a pixel of the design's size times the factor.
bool near(int actual, double expected) { return std::abs(actual - expected) <= 1.0; }

QString describe(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

} // namespace

Q_DECLARE_METATYPE(Shown)
Q_DECLARE_METATYPE(desktop::TitleBars)

class TestTextSize : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        forms::registerFonts();
        forms::registerAccessibility();
    }
    void windowZoomsAsAWhole_data();
    void windowZoomsAsAWhole();
    void designSizeWithoutATextSize();
};

void TestTextSize::windowZoomsAsAWhole_data()
{
    QTest::addColumn<Shown>("window");
    QTest::addColumn<desktop::TitleBars>("titleBars");
    QTest::addColumn<double>("scale");
    const struct {
        const char *name;
        Shown window;
    } windows[] = {{"main", Shown::Main},
                   {"pause", Shown::Pause},
                   {"result", Shown::Result},
                   {"illegal", Shown::Illegal},
                   {"about", Shown::About}};
    for (const double scale : {1.25, 1.5, 2.0}) {
        for (const auto &window : windows)
            QTest::addRow("%s at %d %%", window.name, int(scale * 100))
                << window.window << desktop::TitleBars::WindowManager << scale;
        // The title bar the toolkit draws itself zooms with the rest.
        QTest::addRow("result, drawn title bar, at %d %%", int(scale * 100))
            << Shown::Result << desktop::TitleBars::Drawn << scale;
    }
}

void TestTextSize::windowZoomsAsAWhole()
{
    QFETCH(Shown, window);
    QFETCH(desktop::TitleBars, titleBars);
    QFETCH(double, scale);

    TestProgram designed(desktop::Motion::Animated, titleBars);
    const forms::Form &design = load(designed, window);
    TestProgram zoomedProgram(desktop::Motion::Animated, titleBars);
    zoomedProgram.program.setTextScale(textScaleSaid(scale));
    const forms::Form &zoomed = load(zoomedProgram, window);
    QCOMPARE(zoomed.textScale(), scale);

    // The client area: the design's twips times the factor.
    const QSize designTwips(forms::toTwips(design.client()->width()),
                            forms::toTwips(design.client()->height()));
    const QSize client = zoomed.client()->size();
    QVERIFY2(near(client.width(), designTwips.width() * scale / forms::twipsPerPixel),
             qPrintable(QString::number(client.width())));
    QVERIFY2(near(client.height(), designTwips.height() * scale / forms::twipsPerPixel),
             qPrintable(QString::number(client.height())));
    // Around it the same one-pixel border as at 100 %, if any.
    QCOMPARE(zoomed.width() - client.width(), design.width() - design.client()->width());

    // Every control, by the order the design makes them in: its place and
    // size times the factor, and its font the same face, times the factor.
    const QList<QWidget *> designControls = design.findChildren<QWidget *>();
    const QList<QWidget *> zoomedControls = zoomed.findChildren<QWidget *>();
    QCOMPARE(zoomedControls.size(), designControls.size());
    for (qsizetype i = 0; i < designControls.size(); ++i) {
        const QWidget &was = *designControls[i];
        const QWidget &is = *zoomedControls[i];
        QCOMPARE(is.metaObject()->className(), was.metaObject()->className());
        const QRect from = was.geometry();
        const QRect to = is.geometry();
        const QString where =
            QStringLiteral("%1 %2: %3 from %4")
                .arg(QString::number(i), QString::fromLatin1(is.metaObject()->className()),
                     describe(to), describe(from));
        // Places within a pixel; the title bar's and the client's are set
        // by the border, which the text size leaves as it is.
        QVERIFY2(near(to.width(), from.width() * scale), qPrintable(where));
        QVERIFY2(near(to.height(), from.height() * scale), qPrintable(where));
        if (is.parentWidget() != &zoomed) {
            QVERIFY2(near(to.x(), from.x() * scale), qPrintable(where));
            QVERIFY2(near(to.y(), from.y() * scale), qPrintable(where));
        }

        const QFontInfo wasFont(was.font());
        const QFontInfo isFont(is.font());
        QCOMPARE(isFont.family(), wasFont.family());
        QCOMPARE(isFont.bold(), wasFont.bold());
        QCOMPARE(isFont.italic(), wasFont.italic());
        // A font the design names (the toolkit's own, on a control that
        // shows no text of the design, is left as it is).
        if (was.font().resolveMask() != 0)
            QVERIFY2(near(isFont.pixelSize(), wasFont.pixelSize() * scale),
                     qPrintable(where + QStringLiteral(": %1 px from %2 px")
                                            .arg(isFont.pixelSize())
                                            .arg(wasFont.pixelSize())));
    }

    // The timers (the pause's among them) tick as they do at 100 %.
    const QList<QTimer *> designTimers = design.findChildren<QTimer *>();
    const QList<QTimer *> zoomedTimers = zoomed.findChildren<QTimer *>();
    QCOMPARE(zoomedTimers.size(), designTimers.size());
    for (qsizetype i = 0; i < designTimers.size(); ++i)
        QCOMPARE(zoomedTimers[i]->interval(), designTimers[i]->interval());
}

void TestTextSize::designSizeWithoutATextSize()
{
    // A program no source told of a text size draws the design's pixels.
    TestProgram t;
    QCOMPARE(t.program.textScale(), 1.0);
    t.program.setTextScale(textScaleSaid(1.0));
    const forms::Form &main = load(t, Shown::Main);
    QCOMPARE(main.client()->size(), QSize(521, 228));
}

QTEST_MAIN(TestTextSize)
#include "tst_textsize.moc"
