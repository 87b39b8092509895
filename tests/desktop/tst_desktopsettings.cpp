// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// The looks the windows are asked for: the command line's options and what
// the desktop's sources say, combined, and told again only when they change.

#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "desktop/settings.h"

using desktop::Contrast;
using desktop::Motion;

namespace {

using SaidList = QList<QPair<int, int>>;

// A source that says what a test tells it to.
class ScriptedSource : public desktop::SettingsSource {
public:
    std::optional<bool> animations() const override { return m_animations; }
    std::optional<bool> highContrast() const override { return m_highContrast; }
    std::optional<double> textScale() const override { return m_textScale; }
    // Stores the answer first and then signals, so a listener that reads back inside the signal
    // gets the new value. The signal goes out even when the value is the same, which leaves it to
    // the receiver to tell a real change from none.
    void sayTextScale(std::optional<double> scale)
    {
        m_textScale = scale;
        emit changed();
    }
    // Replaces both answers at once under a single signal; passing no value takes back what was
    // said before. The text scale is left as it was.
    void say(std::optional<bool> animations, std::optional<bool> highContrast)
    {
        m_animations = animations;
        m_highContrast = highContrast;
        emit changed();
    }

private:
    std::optional<bool> m_animations;
    std::optional<bool> m_highContrast;
    std::optional<double> m_textScale;
};

// -1 nothing, 0 no, 1 yes.
std::optional<bool> said(int value) { return value < 0 ? std::nullopt : std::optional(value == 1); }

} // namespace

Q_DECLARE_METATYPE(Motion)
Q_DECLARE_METATYPE(Contrast)

class TestDesktopSettings : public QObject {
    Q_OBJECT

private slots:
    void optionsAndSourcesCombined_data();
    void optionsAndSourcesCombined();
    void changedOnlyWhenTheLooksChange();
    void textScaleCombined_data();
    void textScaleCombined();
    void changedWhenTheTextScaleChanges();
};

void TestDesktopSettings::optionsAndSourcesCombined_data()
{
    QTest::addColumn<bool>("reduceMotion");
    QTest::addColumn<bool>("highContrast");
    // What each source says of animations and of high contrast: -1 nothing,
    // 0 no, 1 yes.
    QTest::addColumn<SaidList>("sources");
    QTest::addColumn<Motion>("motion");
    QTest::addColumn<Contrast>("contrast");
    using Said = SaidList;
    QTest::newRow("no source, no option")
        << false << false << Said{} << Motion::Animated << Contrast::Design;
    QTest::newRow("sources that say nothing")
        << false << false << Said{{-1, -1}, {-1, -1}} << Motion::Animated << Contrast::Design;
    QTest::newRow("one source turns animations off")
        << false << false << Said{{-1, -1}, {0, -1}} << Motion::Reduced << Contrast::Design;
    // Off comes first and on second here, so a rule where the last answer counts would give
    // Animated. With the row above, where off comes last, it shows that a single no is enough.
    QTest::newRow("another's animations on do not overrule it")
        << false << false << Said{{0, -1}, {1, -1}} << Motion::Reduced << Contrast::Design;
    QTest::newRow("animations on everywhere")
        << false << false << Said{{1, 0}, {1, 0}} << Motion::Animated << Contrast::Design;
    // For contrast it is a yes that wins: the first source's 0 does not hold back the second's 1.
    // For animations above it is the no.
    QTest::newRow("one source asks for high contrast")
        << false << false << Said{{1, 0}, {-1, 1}} << Motion::Animated << Contrast::High;
    QTest::newRow("the option holds still whatever the sources say")
        << true << false << Said{{1, 0}} << Motion::Reduced << Contrast::Design;
    QTest::newRow("the option asks for high contrast whatever the sources say")
        << false << true << Said{{1, 0}} << Motion::Animated << Contrast::High;
    QTest::newRow("the options alone")
        << true << true << Said{} << Motion::Reduced << Contrast::High;
}

void TestDesktopSettings::optionsAndSourcesCombined()
{
    QFETCH(bool, reduceMotion);
    QFETCH(bool, highContrast);
    // The alias is needed here: QFETCH is a macro, and the comma inside the spelled-out pair type
    // would split its arguments.
    QFETCH(SaidList, sources);
    QFETCH(Motion, motion);
    QFETCH(Contrast, contrast);
    std::vector<std::unique_ptr<desktop::SettingsSource>> scripted;
    for (const auto &[animations, high] : sources) {
        auto source = std::make_unique<ScriptedSource>();
        // Nobody listens yet, so this signal goes nowhere; the settings have to pick the answers
        // up when they are constructed.
        source->say(said(animations), said(high));
        scripted.push_back(std::move(source));
    }
    const desktop::DesktopSettings settings({reduceMotion, highContrast}, std::move(scripted));
    QCOMPARE(settings.motion(), motion);
    QCOMPARE(settings.contrast(), contrast);
}

void TestDesktopSettings::changedOnlyWhenTheLooksChange()
{
    auto owned = std::make_unique<ScriptedSource>();
    // Taken before the pointer is moved away. Moving a unique_ptr leaves the object where it is,
    // so the test can go on speaking through a source that it no longer owns.
    ScriptedSource &source = *owned;
    std::vector<std::unique_ptr<desktop::SettingsSource>> sources;
    sources.push_back(std::move(owned));
    desktop::DesktopSettings settings({}, std::move(sources));
    QSignalSpy changed(&settings, &desktop::DesktopSettings::changed);

    // The source goes from silent to an explicit yes and no, yet the looks stay Animated and
    // Design, so no signal may follow.
    source.say(true, false); // what was already so
    QCOMPARE(changed.count(), 0);
    // The counts add up over the whole test, as the spy is never cleared. No event loop runs in
    // between, so the settings must have caught up before say() returns.
    source.say(false, std::nullopt);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(settings.motion(), Motion::Reduced);
    source.say(false, true);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(settings.contrast(), Contrast::High);
    // Both looks fall back in one step, and the count goes from 2 to 3, not 4: one signal covers
    // both.
    source.say(std::nullopt, std::nullopt);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(settings.motion(), Motion::Animated);
    QCOMPARE(settings.contrast(), Contrast::Design);
}

void TestDesktopSettings::textScaleCombined_data()
{
    // What each source says of the text size; a negative value says nothing.
    QTest::addColumn<QList<double>>("sources");
    QTest::addColumn<double>("textScale");
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const double infinite = std::numeric_limits<double>::infinity();
    QTest::newRow("no source") << QList<double>{} << 1.0;
    QTest::newRow("sources that say nothing") << QList<double>{-1, -1} << 1.0;
    QTest::newRow("one source asks for 150 %") << QList<double>{-1, 1.5} << 1.5;
    QTest::newRow("the largest asked wins") << QList<double>{1.25, 2.0, 1.0} << 2.0;
    // A maximum that started from the default 1.0 would give 1.0 here; the default only stands in
    // when no usable answer is left.
    QTest::newRow("smaller text") << QList<double>{0.75} << 0.75;
    QTest::newRow("the smallest a desktop offers") << QList<double>{0.5} << 0.5;
    QTest::newRow("the largest a desktop offers") << QList<double>{3.0} << 3.0;
    QTest::newRow("zero is left out") << QList<double>{0.0} << 1.0;
    QTest::newRow("too small is left out") << QList<double>{0.25, 1.25} << 1.25;
    // Out of range means dropped, not clamped: clamping 40.0 to 3.0 would give 3.0 instead of
    // 1.25.
    QTest::newRow("too large is left out") << QList<double>{40.0, 1.25} << 1.25;
    QTest::newRow("not a number is left out") << QList<double>{notANumber} << 1.0;
    QTest::newRow("infinity is left out") << QList<double>{infinite, 1.5} << 1.5;
}

void TestDesktopSettings::textScaleCombined()
{
    QFETCH(QList<double>, sources);
    QFETCH(double, textScale);
    std::vector<std::unique_ptr<desktop::SettingsSource>> scripted;
    for (const double scale : sources) {
        auto source = std::make_unique<ScriptedSource>();
        // NaN >= 0 is false, so that test alone would leave the source silent and the NaN row
        // would pass without trying it. Negative values skip the call and so stand for silence.
        if (std::isnan(scale) || scale >= 0)
            source->sayTextScale(scale);
        scripted.push_back(std::move(source));
    }
    const desktop::DesktopSettings settings({true, true}, std::move(scripted));
    QCOMPARE(settings.textScale(), textScale);
    QCOMPARE(settings.motion(), Motion::Reduced);
    QCOMPARE(settings.contrast(), Contrast::High);
}

void TestDesktopSettings::changedWhenTheTextScaleChanges()
{
    auto owned = std::make_unique<ScriptedSource>();
    ScriptedSource &source = *owned;
    std::vector<std::unique_ptr<desktop::SettingsSource>> sources;
    sources.push_back(std::move(owned));
    desktop::DesktopSettings settings({}, std::move(sources));
    QSignalSpy changed(&settings, &desktop::DesktopSettings::changed);

    source.sayTextScale(1.0); // what was already so
    QCOMPARE(changed.count(), 0);
    source.sayTextScale(1.5);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(settings.textScale(), 1.5);
    // Taking the answer back counts as a change, since the scale returns from 1.5 to the default
    // 1.0.
    source.sayTextScale(std::nullopt);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(settings.textScale(), 1.0);
}

QTEST_MAIN(TestDesktopSettings)
#include "tst_desktopsettings.moc"
