// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QtTest>
#include <windows.h>

#include "desktop/windowsystem.h"

// The mouse buttons held, as the window system tells the placement: a
// window is put back only once every button is let go, the left one that
// drags a window above all. The buttons are pressed through the system's
// own input, as a user's mouse presses them.
class TestWindowsButtons : public QObject {
    Q_OBJECT

private slots:
    void heldButtonIsSeen_data();
    void heldButtonIsSeen();
};

namespace {

bool send(DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return SendInput(1, &input, sizeof input) == 1;
}

} // namespace

void TestWindowsButtons::heldButtonIsSeen_data()
{
    QTest::addColumn<DWORD>("down");
    QTest::addColumn<DWORD>("up");
    QTest::newRow("the left button") << DWORD(MOUSEEVENTF_LEFTDOWN) << DWORD(MOUSEEVENTF_LEFTUP);
    QTest::newRow("the right button") << DWORD(MOUSEEVENTF_RIGHTDOWN) << DWORD(MOUSEEVENTF_RIGHTUP);
    QTest::newRow("the middle button")
        << DWORD(MOUSEEVENTF_MIDDLEDOWN) << DWORD(MOUSEEVENTF_MIDDLEUP);
}

void TestWindowsButtons::heldButtonIsSeen()
{
    QFETCH(DWORD, down);
    QFETCH(DWORD, up);
    const std::unique_ptr<desktop::WindowSystem> system = desktop::platformWindowSystem();
    QVERIFY(!system->pointerButtonHeld());
    QVERIFY(send(down));
    const auto release = qScopeGuard([up] { send(up); });
    QTRY_VERIFY_WITH_TIMEOUT(system->pointerButtonHeld(), 30000);
    QVERIFY(send(up));
    QTRY_VERIFY_WITH_TIMEOUT(!system->pointerButtonHeld(), 30000);
}

QTEST_MAIN(TestWindowsButtons)
#include "tst_windowsbuttons.moc"
