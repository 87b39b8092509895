// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// A label that is a button: its click, and its access key.

#include <QAccessible>
#include <QLineEdit>
#include <QtTest>

#include "forms/accessibility.h"
#include "forms/buttonlabel.h"

class TestButtonLabel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { forms::registerAccessibility(); }
    void buttonLabelClicksWhenLetGoOnIt_data();
    void buttonLabelClicksWhenLetGoOnIt();
    void accessKeyOnlyMovesTheFocus();
};

void TestButtonLabel::buttonLabelClicksWhenLetGoOnIt_data()
{
    // As a push button: a press taken off the button before it is let go,
    // or made or let go with another button, is no click.
    QTest::addColumn<Qt::MouseButton>("pressed");
    QTest::addColumn<Qt::MouseButton>("letGo");
    QTest::addColumn<QPoint>("letGoAt");
    QTest::addColumn<int>("clicks");
    QTest::newRow("pressed and let go on it")
        << Qt::LeftButton << Qt::LeftButton << QPoint(30, 10) << 1;
    QTest::newRow("let go to the right of it")
        << Qt::LeftButton << Qt::LeftButton << QPoint(75, 10) << 0;
    QTest::newRow("let go below it") << Qt::LeftButton << Qt::LeftButton << QPoint(30, 25) << 0;
    QTest::newRow("the right button") << Qt::RightButton << Qt::RightButton << QPoint(30, 10) << 0;
    QTest::newRow("the right button, held from before the left, let go")
        << Qt::LeftButton << Qt::RightButton << QPoint(30, 10) << 0;
}

void TestButtonLabel::buttonLabelClicksWhenLetGoOnIt()
{
    QFETCH(Qt::MouseButton, pressed);
    QFETCH(Qt::MouseButton, letGo);
    QFETCH(QPoint, letGoAt);
    QFETCH(int, clicks);
    QWidget window;
    window.resize(200, 100);
    forms::ButtonLabel label(&window);
    label.setCaption(QStringLiteral("Okay"));
    label.setGeometry(10, 10, 60, 20);
    int clicked = 0;
    label.onClick = [&clicked] { ++clicked; };
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint on(30, 10);
    // Another button let go was pressed first, and is still held.
    if (letGo != pressed)
        QTest::mousePress(&label, letGo, Qt::NoModifier, on);
    QTest::mousePress(&label, pressed, Qt::NoModifier, on);
    QTest::mouseRelease(&label, letGo, Qt::NoModifier, letGoAt);
    QCOMPARE(clicked, clicks);
}

void TestButtonLabel::accessKeyOnlyMovesTheFocus()
{
    QWidget window;
    QLineEdit elsewhere(&window);
    QLineEdit target(&window);
    forms::ButtonLabel button(&window);
    button.setCaption(QStringLiteral("&Okay"));
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };
    button.setAccessKeyTarget(&target);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    elsewhere.setFocus();

    QTest::keyClick(&window, Qt::Key_O, Qt::AltModifier);
    QVERIFY(target.hasFocus());
    QCOMPARE(clicks, 0);
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(&button);
    QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("Okay"));
    QVERIFY(reader->relations(QAccessible::Labelled).isEmpty());

    // A new caption brings its own access key and drops the old one.
    button.setCaption(QStringLiteral("&Again"));
    elsewhere.setFocus();
    QTest::keyClick(&window, Qt::Key_O, Qt::AltModifier);
    QVERIFY(elsewhere.hasFocus());
    QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
    QVERIFY(target.hasFocus());
    QCOMPARE(clicks, 0);
}

QTEST_MAIN(TestButtonLabel)
#include "tst_buttonlabel.moc"
