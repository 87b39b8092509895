// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QGuiApplication>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>
#include <memory>
#include <optional>
#include <windows.h>

#include "desktop/settings.h"
#include "desktop/windows/systemsettings.h"

// Windows' own settings followed while the program runs: changed as the
// Settings app changes them (saved, and every top-level window told), with a
// window of the program's open to be told.
class TestWindowsSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void animationChangeFollowed_data();
    void animationChangeFollowed();
    void textSizeChangeFollowed_data();
    void textSizeChangeFollowed();
    void highContrastRead_data();
    void highContrastRead();

private:
    BOOL m_animations = TRUE;
    std::optional<DWORD> m_textScale;
    std::unique_ptr<QWindow> m_window;
};

namespace {

bool setAnimations(bool on, UINT announce)
{
    return SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0,
                                 reinterpret_cast<void *>(static_cast<INT_PTR>(on)), announce);
}

const wchar_t *const accessibilityKey = L"Software\\Microsoft\\Accessibility";
const wchar_t *const textScaleValue = L"TextScaleFactor";

std::optional<DWORD> textScalePercent()
{
    DWORD percent = 0;
    DWORD size = sizeof percent;
    if (RegGetValueW(HKEY_CURRENT_USER, accessibilityKey, textScaleValue, RRF_RT_REG_DWORD, nullptr,
                     &percent, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return percent;
}

// Saved (or removed) as the Settings app saves the text size, every
// top-level window told of it when asked.
bool setTextScalePercent(std::optional<DWORD> percent, bool announce)
{
    const LSTATUS status =
        percent ? RegSetKeyValueW(HKEY_CURRENT_USER, accessibilityKey, textScaleValue, REG_DWORD,
                                  &*percent, sizeof *percent)
                : RegDeleteKeyValueW(HKEY_CURRENT_USER, accessibilityKey, textScaleValue);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        return false;
    if (announce) {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                            reinterpret_cast<LPARAM>(L"Accessibility"), SMTO_ABORTIFHUNG, 5000,
                            &result);
    }
    return true;
}

constexpr UINT quietly = 0;
constexpr UINT asTheSettingsAppDoes = SPIF_UPDATEINIFILE | SPIF_SENDCHANGE;

} // namespace

void TestWindowsSettings::initTestCase()
{
    QVERIFY(SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &m_animations, 0));
    m_textScale = textScalePercent();
    m_window = std::make_unique<QWindow>();
    m_window->resize(80, 60);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestWindowsSettings::cleanupTestCase()
{
    setAnimations(m_animations, asTheSettingsAppDoes);
    setTextScalePercent(m_textScale, true);
}

void TestWindowsSettings::animationChangeFollowed_data()
{
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    QTest::newRow("animations turned off") << true << false;
    QTest::newRow("animations turned on again") << false << true;
}

void TestWindowsSettings::animationChangeFollowed()
{
    QFETCH(bool, before);
    QFETCH(bool, after);
    QVERIFY(setAnimations(before, quietly));
    const auto sources = desktop::platformSources();
    QCOMPARE(sources.size(), std::size_t(1));
    desktop::SettingsSource &source = *sources.front();
    QCOMPARE(source.animations(), std::optional(before));

    QSignalSpy changed(&source, &desktop::SettingsSource::changed);
    if (!setAnimations(after, asTheSettingsAppDoes))
        QSKIP("the system does not let the animation setting be saved here");
    // The system may tell the window at once, from within the call.
    QVERIFY(!changed.isEmpty() || changed.wait(30000));
    QCOMPARE(source.animations(), std::optional(after));
}

void TestWindowsSettings::textSizeChangeFollowed_data()
{
    // A percentage, or none at all: the design's size.
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<double>("textScale");
    QTest::newRow("none to 150 %") << -1 << 150 << 1.5;
    QTest::newRow("125 % to 200 %") << 125 << 200 << 2.0;
    QTest::newRow("200 % to 100 %") << 200 << 100 << 1.0;
    QTest::newRow("150 % removed") << 150 << -1 << 1.0;
}

void TestWindowsSettings::textSizeChangeFollowed()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(double, textScale);
    const auto percent = [](int value) {
        return value < 0 ? std::nullopt : std::optional(DWORD(value));
    };
    QVERIFY(setTextScalePercent(percent(before), false));
    desktop::DesktopSettings settings({}, desktop::platformSources());
    QCOMPARE(settings.textScale(), before < 0 ? 1.0 : before / 100.0);

    QSignalSpy changed(&settings, &desktop::DesktopSettings::changed);
    QVERIFY(setTextScalePercent(percent(after), true));
    // The window is told from within the broadcast, or soon after.
    QVERIFY(!changed.isEmpty() || changed.wait(30000));
    QCOMPARE(settings.textScale(), textScale);
}

void TestWindowsSettings::highContrastRead_data()
{
    QTest::addColumn<DWORD>("flags"); // as the system gives them
    QTest::addColumn<bool>("refused");
    QTest::addColumn<std::optional<bool>>("highContrast");
    QTest::newRow("on") << DWORD(HCF_HIGHCONTRASTON | HCF_AVAILABLE) << false
                        << std::optional(true);
    QTest::newRow("available, not on") << DWORD(HCF_AVAILABLE) << false << std::optional(false);
    QTest::newRow("on, with the hot key")
        << DWORD(HCF_HIGHCONTRASTON | HCF_HOTKEYACTIVE | HCF_AVAILABLE) << false
        << std::optional(true);
    QTest::newRow("nothing") << DWORD(0) << false << std::optional(false);
    QTest::newRow("refused by the system")
        << DWORD(HCF_HIGHCONTRASTON) << true << std::optional<bool>();
}

// High contrast as the system's call gives it, through a stand-in for the
// call: Wine refuses to set it, so the real setting cannot be turned on.
// The stand-in answers as Windows does, refusing a structure whose size is
// not given in it.
void TestWindowsSettings::highContrastRead()
{
    QFETCH(DWORD, flags);
    QFETCH(bool, refused);
    QFETCH(std::optional<bool>, highContrast);
    int calls = 0;
    const std::optional<bool> read =
        desktop::systemHighContrast([&](unsigned action, unsigned size, void *value) {
            ++calls;
            auto *contrast = static_cast<HIGHCONTRASTW *>(value);
            if (action != SPI_GETHIGHCONTRAST || size != sizeof(HIGHCONTRASTW) ||
                contrast->cbSize != sizeof(HIGHCONTRASTW) || refused)
                return false;
            contrast->dwFlags = flags;
            contrast->lpszDefaultScheme = nullptr;
            return true;
        });
    QCOMPARE(calls, 1);
    QCOMPARE(read, highContrast);
    // The system's own answer, whatever it is, is read the same way.
    HIGHCONTRASTW system{};
    system.cbSize = sizeof system;
    if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof system, &system, 0))
        QCOMPARE(desktop::systemHighContrast(),
                 std::optional((system.dwFlags & HCF_HIGHCONTRASTON) != 0));
}

QTEST_MAIN(TestWindowsSettings)
#include "tst_windowssettings.moc"
