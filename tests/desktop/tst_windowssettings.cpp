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

private:
    BOOL m_animations = TRUE;
    std::unique_ptr<QWindow> m_window;
};

namespace {

bool setAnimations(bool on, UINT announce)
{
    return SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0,
                                 reinterpret_cast<void *>(static_cast<INT_PTR>(on)), announce);
}

constexpr UINT quietly = 0;
constexpr UINT asTheSettingsAppDoes = SPIF_UPDATEINIFILE | SPIF_SENDCHANGE;

} // namespace

void TestWindowsSettings::initTestCase()
{
    QVERIFY(SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &m_animations, 0));
    m_window = std::make_unique<QWindow>();
    m_window->resize(80, 60);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestWindowsSettings::cleanupTestCase() { setAnimations(m_animations, asTheSettingsAppDoes); }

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

QTEST_MAIN(TestWindowsSettings)
#include "tst_windowssettings.moc"
