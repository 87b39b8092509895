// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

// The checks of what a screen reader is told of a window and its controls.

#include <QAccessible>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtTest>
#include <functional>
#include <utility>

#include "forms/form.h"

// What a screen reader is told of one part of a window: its role, its name,
// its description, and the parts named as its labels.
struct Reading {
    QAccessible::Role role = QAccessible::NoRole;
    QString name = {};
    QString description = {};
    QStringList labels = {};
};
Q_DECLARE_METATYPE(Reading)

// Finds one of a window's controls by its name.
using ControlLookup = std::function<QObject *(const QString &name)>;

inline ControlLookup controlsNamed(QList<std::pair<const char *, QObject *>> controls)
{
    return [controls = std::move(controls)](const QString &name) -> QObject * {
        for (const auto &[controlName, control] : controls)
            if (name == QLatin1String(controlName))
                return control;
        return nullptr;
    };
}

// The part of a window a screen reader reads: "window" for the window
// itself, "focus" for what holds the keyboard focus in it, or a control.
inline QObject *partOf(forms::Form &form, const QString &part, const ControlLookup &control)
{
    if (part == QLatin1String("window"))
        return &form;
    if (part == QLatin1String("focus"))
        return form.focusWidget();
    return control ? control(part) : nullptr;
}

inline void checkReading(forms::Form &form, const QString &part, const Reading &expected,
                         const ControlLookup &control = {})
{
    QObject *object = partOf(form, part, control);
    QVERIFY2(object, qPrintable(part));
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(object);
    QVERIFY(reader);
    QCOMPARE(reader->role(), expected.role);
    QCOMPARE(reader->text(QAccessible::Name), expected.name);
    QCOMPARE(reader->text(QAccessible::Description), expected.description);
    QList<QObject *> labels;
    for (const auto &[label, relation] : reader->relations(QAccessible::Label))
        labels.append(label->object());
    QList<QObject *> expectedLabels;
    for (const QString &label : expected.labels)
        expectedLabels.append(partOf(form, label, control));
    QCOMPARE(labels, expectedLabels);
}
