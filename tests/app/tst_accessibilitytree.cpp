// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// Every window's accessibility tree, whole, as assistive technology walks it
// on any platform: each shown element's role, name, description, value and
// actions.

#include <QAccessible>
#include <QtTest>

#include "tests/app/accessibilitytree.h"
#include "tests/app/testprogram.h"

class TestAccessibilityTree : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        forms::registerFonts();
        forms::registerAccessibility();
    }
    void everyWindowsTreeAsRead_data() { addEveryWindowsTree(); }
    void everyWindowsTreeAsRead();
    void buttonsPressedThroughTheirAction_data();
    void buttonsPressedThroughTheirAction();
};

void TestAccessibilityTree::everyWindowsTreeAsRead()
{
    QFETCH(Window, window);
    QFETCH(QString, typed);
    QFETCH(Tree, tree);
    TestProgram t;
    forms::Form *form = reach(t, window, typed);
    QVERIFY(form);
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(form);
    QVERIFY(root);
    // A window is a child of the application, as a reader comes to it.
    QAccessibleInterface *application = root->parent();
    QVERIFY(application);
    QCOMPARE(application->role(), QAccessible::Application);
    QVERIFY(application->indexOfChild(root) >= 0);
    Tree read;
    readTree(root, 0, read);
    if (QTest::currentTestFailed())
        return;
    compareTrees(read, tree);
}

void TestAccessibilityTree::buttonsPressedThroughTheirAction_data()
{
    QTest::addColumn<Window>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<Window>("to");
    QTest::newRow("Okay") << Window::Main << "Okay" << Window::Pause;
    QTest::newRow("About") << Window::Main << "About" << Window::About;
    QTest::newRow("Exit") << Window::Main << "Exit" << Window::None;
    QTest::newRow("Again") << Window::Result << "Again" << Window::Main;
    QTest::newRow("the notice's Okay") << Window::Notice << "Okay" << Window::Main;
}

// What a reader runs for a button with no focus to click: its press action,
// found in the window's tree by its name.
void TestAccessibilityTree::buttonsPressedThroughTheirAction()
{
    QFETCH(Window, from);
    QFETCH(QString, button);
    QFETCH(Window, to);
    TestProgram t;
    // The notice comes up for a box left empty.
    forms::Form *form = reach(t, from, from == Window::Notice ? QString() : QStringLiteral("Ann"));
    QVERIFY(form);
    QAccessibleInterface *client = QAccessible::queryAccessibleInterface(form->client());
    QVERIFY(client);
    QAccessibleInterface *target = nullptr;
    for (int i = 0; i < client->childCount(); ++i) {
        QAccessibleInterface *child = client->child(i);
        if (child && child->role() == QAccessible::Button &&
            child->text(QAccessible::Name) == button)
            target = child;
    }
    QVERIFY2(target, qPrintable(button));
    QVERIFY(target->actionInterface());
    target->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY_SETTLED_ON(t, to, button.toUtf8());
}

QTEST_MAIN(TestAccessibilityTree)
#include "tst_accessibilitytree.moc"
