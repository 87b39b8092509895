// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// What assistive technology is told of the controls.

#include <QAccessible>
#include <QtTest>

#include "forms/accessibility.h"
#include "forms/buttonlabel.h"
#include "forms/label.h"

// Builds the two kinds of label unshown and asks Qt's accessibility layer about them as a screen
// reader would: role, name and, for the button, its actions. The accessibility registration runs
// once in initTestCase, ahead of the queries in the tests. A counter in the button's onClick links
// the two sides, showing that a press asked for through the interface arrives as a click.
class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { forms::registerAccessibility(); }
    void buttonLabelIsAnAccessibleButton_data();
    void buttonLabelIsAnAccessibleButton();
    void plainLabelIsAccessibleText();
};

void TestAccessibility::buttonLabelIsAnAccessibleButton_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::newRow("access key first") << "&Okay"
                                      << "Okay";
    QTest::newRow("access key inside") << "E&xit"
                                       << "Exit";
    QTest::newRow("no access key") << "vantrel.example.org"
                                   << "vantrel.example.org";
    // The doubled ampersand gives one real "&", while the single one before the R marks the access
    // key and is dropped.
    QTest::newRow("doubled ampersand is a real one") << "Rock && &Roll"
                                                     << "Rock & Roll";
}

void TestAccessibility::buttonLabelIsAnAccessibleButton()
{
    QFETCH(QString, caption);
    QFETCH(QString, name);
    QWidget parent;
    forms::ButtonLabel button(&parent);
    button.setCaption(caption);
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&button);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Button);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QAccessibleActionInterface *actions = accessible->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QCOMPARE(clicks, 0);
    // The count is read straight after this call, so the click has to happen before doAction
    // returns, not later from the event loop.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicks, 1);
}

void TestAccessibility::plainLabelIsAccessibleText()
{
    QWidget parent;
    forms::Label label(&parent);
    label.setCaption(QStringLiteral("Please Enter a Valid Name !"));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&label);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::StaticText);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Please Enter a Valid Name !"));

    // A caption replaced at run time is what is read out.
    label.setCaption(QStringLiteral("Your Personality is No. 7"));
    // The interface is the one fetched before the change, so a name kept from its creation would
    // fail here.
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Your Personality is No. 7"));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
