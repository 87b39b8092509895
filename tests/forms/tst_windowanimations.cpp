// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// A window's animations, resting while nothing of the window is seen.

#include <QTimer>
#include <QWindow>
#include <QtTest>

#include "forms/animations.h"

class TestWindowAnimations : public QObject {
    Q_OBJECT

private slots:
    void animationsRestWhileTheWindowIsUnseen_data();
    void animationsRestWhileTheWindowIsUnseen();
    void animationsHeldStillWhileUnseen_data();
    void animationsHeldStillWhileUnseen();
};

void TestWindowAnimations::animationsRestWhileTheWindowIsUnseen_data()
{
    QTest::addColumn<bool>("running");
    QTest::newRow("a running animation rests, and goes on when seen again") << true;
    QTest::newRow("one that was not running stays stopped") << false;
}

// Hidden, a window is not exposed, as when the window system unmaps it.
void TestWindowAnimations::animationsRestWhileTheWindowIsUnseen()
{
    QFETCH(bool, running);
    QWidget window;
    window.resize(50, 50);
    forms::Animations animations(window);
    QTimer animation, other;
    animations.add(animation);
    animation.setInterval(100);
    other.setInterval(100);
    if (running)
        animation.start();
    other.start();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(animation.isActive(), running);

    window.hide();
    QTRY_VERIFY_WITH_TIMEOUT(!window.windowHandle()->isExposed(), 20000);
    QVERIFY(!animation.isActive());
    QCOMPARE(animations.resting().size(), running ? 1 : 0);
    QVERIFY(other.isActive()); // only the window's animations rest

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(animation.isActive(), running);
    QVERIFY(animations.resting().isEmpty());
}

void TestWindowAnimations::animationsHeldStillWhileUnseen_data()
{
    QTest::addColumn<bool>("stillFirst");
    QTest::newRow("held still while resting, it stays stopped once seen again") << true;
    QTest::newRow("let move while unseen, it rests until seen") << false;
}

// Reduced motion turned on or off while nothing of the window can be seen:
// a timer held still must not come back with the window, and one let move
// must wait for it.
void TestWindowAnimations::animationsHeldStillWhileUnseen()
{
    QFETCH(bool, stillFirst);
    QWidget window;
    window.resize(50, 50);
    forms::Animations animations(window);
    QTimer animation;
    animation.setInterval(100);
    animations.add(animation);
    if (stillFirst)
        animation.start();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    window.hide();
    QTRY_VERIFY_WITH_TIMEOUT(!window.windowHandle()->isExposed(), 20000);
    animations.setStill(stillFirst);
    QVERIFY(!animation.isActive());
    QCOMPARE(animations.resting().size(), stillFirst ? 0 : 1);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(animation.isActive(), !stillFirst);
    animations.setStill(true);
    QVERIFY(!animation.isActive());
    animations.setStill(false);
    QVERIFY(animation.isActive());
    QVERIFY(animations.resting().isEmpty());
}

QTEST_MAIN(TestWindowAnimations)
#include "tst_windowanimations.moc"
