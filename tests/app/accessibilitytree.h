// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

// Every window's accessibility tree, whole, written once: the tree Qt's
// bridge hands AT-SPI (and so Orca) on the free desktops and the one its UI
// Automation provider hands Narrator and NVDA on Windows are both built from
// these QAccessibleInterface elements, so one table is checked on both.

#include <QAccessible>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtTest>

#include "tests/app/testprogram.h"
#include "tests/engine/enginetest.h"
#include "windows/frmabout.h"

// One element of a window's tree, in the order a reader walks it: how deep
// under the window it sits, and all that a reader is told of it.
struct Element {
    int depth = 0;
    QAccessible::Role role = QAccessible::NoRole;
    QString name = {};
    QString description = {};
    QString value = {};
    QStringList actions = {};
};
using Tree = QList<Element>;
Q_DECLARE_METATYPE(Tree)

inline QString describe(const Element &element)
{
    return QStringLiteral("%1role %2, name \"%3\", description \"%4\", value \"%5\", actions [%6]")
        .arg(QString(element.depth * 2, QLatin1Char(' ')))
        .arg(int(element.role))
        .arg(element.name, element.description, element.value,
             element.actions.join(QLatin1String(", ")));
}

inline bool operator==(const Element &a, const Element &b)
{
    return a.depth == b.depth && a.role == b.role && a.name == b.name &&
           a.description == b.description && a.value == b.value && a.actions == b.actions;
}

// A window of the table: how it is reached, what the name box holds on the
// way, and its tree.
struct WindowTree {
    Window window;
    QString typed;
    Tree tree;
};

inline QList<WindowTree> everyWindowsTree()
{
    const QString press = QAccessibleActionInterface::pressAction();
    const QString setFocus = QAccessibleActionInterface::setFocusAction();
    const QString holdStill = holdStillHint();
    const QString prompt = QStringLiteral("Please Enter Full Name at your Birth :");
    const QString pressAnyKey = pressAnyKeyText();
    const QString notice = QStringLiteral("Please Enter a Valid Name !");
    // "Ann" comes to 2.
    return {
        {Window::Main,
         QStringLiteral("Ann"),
         {{0, QAccessible::Window, QStringLiteral("Vantrel Dedadaveve"),
           QStringLiteral("Press F1 for About. ") + holdStill},
          {1, QAccessible::Client},
          // The background shape, drawn and nameless.
          {2, QAccessible::Client},
          {2, QAccessible::StaticText, QStringLiteral("VANTREL  DEDADAVEVE")},
          {2, QAccessible::StaticText, prompt},
          {2, QAccessible::Button, QStringLiteral("Okay"), {}, {}, {press}},
          {2, QAccessible::Button, QStringLiteral("About"), {}, {}, {press}},
          {2, QAccessible::Button, QStringLiteral("Exit"), {}, {}, {press}},
          // The name box, named by its prompt, holding what was typed.
          {2, QAccessible::EditableText, prompt, {}, QStringLiteral("Ann"), {setFocus}}}},
        {Window::Pause,
         {},
         {{0, QAccessible::Dialog, QStringLiteral("Interpreting"), holdStill},
          {1, QAccessible::Client},
          {2, QAccessible::StaticText, QStringLiteral("Interpreting.......")}}},
        {Window::Result,
         {},
         {{0, QAccessible::Dialog, QStringLiteral("INTERPRETATION RESULT - 'Ann'"), holdStill},
          {1, QAccessible::Client, {}, QStringLiteral("Press Enter for Again")},
          {2, QAccessible::StaticText, QStringLiteral("Your Personality is No. 2")},
          {2, QAccessible::StaticText, textFor(2)},
          {2, QAccessible::Button, QStringLiteral("Again"), {}, {}, {press}},
          {2, QAccessible::Button, QStringLiteral("Exit"), {}, {}, {press}}}},
        {Window::Notice,
         {},
         {{0, QAccessible::AlertMessage, notice, holdStill},
          {1, QAccessible::Client, {}, QStringLiteral("Press Enter to go back")},
          {2, QAccessible::StaticText, notice},
          {2, QAccessible::Button, QStringLiteral("Okay"), {}, {}, {press}}}},
        {Window::About,
         {},
         {{0, QAccessible::Dialog, QStringLiteral("About"), holdStill},
          {1, QAccessible::Client, {}, pressAnyKey},
          {2, QAccessible::StaticText, aboutText()},
          {2, QAccessible::StaticText, pressAnyKey},
          // The icon, a picture without words.
          {2, QAccessible::StaticText},
          {2, QAccessible::Link, QUrl(windows::webPageAddress()).host(), {}, {}, {press}}}},
    };
}

// One row for each window: the window, what is typed on the way, its tree.
inline void addEveryWindowsTree()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Tree>("tree");
    for (const WindowTree &row : everyWindowsTree())
        QTest::newRow(nameOf(row.window)) << row.window << row.typed << row.tree;
}

// The elements under `node`, itself first, each before its children, as a
// reader walks them; hidden ones are left out, as Qt's UI Automation
// provider leaves them out and Orca passes them over.
inline void readTree(QAccessibleInterface *node, int depth, Tree &tree)
{
    Element element{depth, node->role(), node->text(QAccessible::Name),
                    node->text(QAccessible::Description), node->text(QAccessible::Value)};
    if (QAccessibleActionInterface *actions = node->actionInterface())
        element.actions = actions->actionNames();
    tree.append(element);
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        if (!child || !child->isValid() || child->state().invisible)
            continue;
        QCOMPARE(child->parent(), node);
        readTree(child, depth + 1, tree);
    }
}

// Compares a tree read from a window with the table's, element by element,
// and names the first that differs.
inline void compareTrees(const Tree &read, const Tree &expected)
{
    for (qsizetype i = 0; i < std::min(read.size(), expected.size()); ++i) {
        if (!(read[i] == expected[i]))
            QFAIL(qPrintable(QStringLiteral("element %1 differs:\n read     %2\n expected %3")
                                 .arg(i)
                                 .arg(describe(read[i]), describe(expected[i]))));
    }
    if (read.size() != expected.size()) {
        QString extra;
        for (qsizetype i = std::min(read.size(), expected.size());
             i < std::max(read.size(), expected.size()); ++i)
            extra += QLatin1Char('\n') + describe(i < read.size() ? read[i] : expected[i]);
        QFAIL(qPrintable(QStringLiteral("%1 elements read, %2 expected; the rest:%3")
                             .arg(read.size())
                             .arg(expected.size())
                             .arg(extra)));
    }
}
