// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QtTest>
#include <windows.h>

#include "desktop/motion.h"
#include "desktop/settings.h"
#include "desktop/windows/systemsettings.h"

// Changes Windows' client-area animation and high contrast settings, then checks that the desktop
// functions report each change. The settings found at the start are saved before the first row
// runs and put back after the last. Rows do not undo their own change, so each one sets the value
// it needs before reading it.
Q_DECLARE_METATYPE(desktop::Motion)

// Windows' own settings as the program reads them, set for the test through
// the same system call the Settings app uses, and given back afterwards.
class TestWindowsMotion : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void animationSettingDecides_data();
    void animationSettingDecides();
    void highContrastIsRead_data();
    void highContrastIsRead();

private:
    BOOL m_animations = TRUE;
    HIGHCONTRASTW m_contrast{};
};

namespace {

void setAnimations(bool on)
{
    // The set call takes the value in the pointer argument itself, so false is passed as a null
    // pointer and true as 1, while the matching get call takes an address. The last 0 keeps the
    // change out of the user profile.
    QVERIFY(SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0,
                                  reinterpret_cast<void *>(static_cast<INT_PTR>(on)), 0));
}

} // namespace

void TestWindowsMotion::initTestCase()
{
    QVERIFY(SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &m_animations, 0));
    // Windows needs the structure's size filled in before the call, or the call fails.
    m_contrast.cbSize = sizeof m_contrast;
    QVERIFY(SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof m_contrast, &m_contrast, 0));
}

void TestWindowsMotion::cleanupTestCase()
{
    setAnimations(m_animations);
    SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof m_contrast, &m_contrast, 0);
}

void TestWindowsMotion::animationSettingDecides_data()
{
    QTest::addColumn<bool>("systemAnimates");
    QTest::addColumn<bool>("option");
    QTest::addColumn<desktop::Motion>("motion");
    // Motion is Animated only when the system animates and the option is off; either one alone is
    // enough for Reduced.
    QTest::newRow("animations on: animated") << true << false << desktop::Motion::Animated;
    QTest::newRow("animations off: held still") << false << false << desktop::Motion::Reduced;
    QTest::newRow("--reduce-motion holds still though the system animates")
        << true << true << desktop::Motion::Reduced;
    QTest::newRow("both ask for stillness") << false << true << desktop::Motion::Reduced;
}

void TestWindowsMotion::animationSettingDecides()
{
    QFETCH(bool, systemAnimates);
    QFETCH(bool, option);
    QFETCH(desktop::Motion, motion);
    setAnimations(systemAnimates);
    // An empty optional would fail here even when false is expected.
    QCOMPARE(desktop::systemAnimations(), std::optional<bool>(systemAnimates));
    // As the program settles it at start, through Windows' source.
    desktop::LookOptions options;
    options.reduceMotion = option;
    QCOMPARE(desktop::DesktopSettings(options).motion(), motion);
}

void TestWindowsMotion::highContrastIsRead_data()
{
    QTest::addColumn<bool>("on");
    QTest::newRow("high contrast on") << true;
    QTest::newRow("high contrast off") << false;
}

void TestWindowsMotion::highContrastIsRead()
{
    QFETCH(bool, on);
    // Starting from the saved structure keeps its other flags, and working on a copy leaves the
    // original for cleanupTestCase.
    HIGHCONTRASTW contrast = m_contrast;
    contrast.dwFlags = on ? (contrast.dwFlags | HCF_HIGHCONTRASTON)
                          : (contrast.dwFlags & ~DWORD(HCF_HIGHCONTRASTON));
    if (!SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof contrast, &contrast, 0))
        QSKIP("the system does not let high contrast be set here");
    QCOMPARE(desktop::systemHighContrast(), std::optional<bool>(on));
}

QTEST_GUILESS_MAIN(TestWindowsMotion)
#include "tst_windowsmotion.moc"
