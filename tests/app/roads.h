// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

// The roads to a shown main window and to the notice, as table rows.

#include <QString>
#include <QtTest>
#include <cstddef>
#include <functional>
#include <utility>

#include "tests/app/testprogram.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/frmabout.h"
#include "windows/frmillegal.h"

// The suites speak of the windows by their names, as the design does.
using namespace windows;

// The ways to a shown main window: at start, or back from another window.
enum class Road { AtStart, AfterAgain, AfterNotice, AfterAbout };
inline const std::pair<const char *, Road> mainWindowRoads[] = {
    {"at start", Road::AtStart},
    {"after Again in the result window", Road::AfterAgain},
    {"after the notice's Okay", Road::AfterNotice},
    {"after the About window", Road::AfterAbout}};

Q_DECLARE_METATYPE(Road)

// Leaves a main window changed in every way its animations and the user
// can change it, so that a fresh load has something to undo.
inline void disturbMainWindow(TestProgram &t, Form1 &form)
{
    t.random.script({0.9, 0.9, 0.3, 0.55});
    form.Timer1_Timer();
    form.Timer2_Timer();
    form.Timer3_Timer();
    form.Label_MouseMove();
}

// The main window as the road leaves it, after a first one was disturbed.
inline Form1 &mainWindowBy(TestProgram &t, Road road)
{
    Form1 &first = t.program.form1.show();
    if (road == Road::AtStart)
        return first;
    disturbMainWindow(t, first);
    switch (road) {
    case Road::AtStart:
        break;
    case Road::AfterAgain:
        reach(t, Window::Result, QStringLiteral("Mary Ann"));
        t.program.form2.get()->Label3_Click();
        break;
    case Road::AfterNotice:
        reach(t, Window::Notice, QStringLiteral("Jo1"));
        t.program.illegal.get()->Label2_Click();
        break;
    case Road::AfterAbout:
        reach(t, Window::About, QStringLiteral("Ann"));
        QTest::keyClick(t.program.about.get(), Qt::Key_A);
        break;
    }
    TestProgram::settle();
    return *t.program.form1.get();
}

// What typed into a fresh main window leads to the notice: a forbidden
// key, Okay on an empty box, or Okay on a name of spaces once the pause
// has run out.
inline const QString forbiddenKey = QStringLiteral("Ma1");
inline const QString emptyName;
inline const QString nameOfSpaces = QStringLiteral("  ");
inline const std::pair<const char *, QString> noticeRoads[] = {
    {"after a forbidden key", forbiddenKey},
    {"after an empty name", emptyName},
    {"after a name of spaces", nameOfSpaces}};

// Adds a row for each of the ways, named by `what` and the way, with the
// way's value in the first column and what `rest` adds after it.
template <class Way, std::size_t N>
void addRowsForEach(const std::pair<const char *, Way> (&ways)[N], const char *what = "",
                    const std::function<void(QTestData &)> &rest = {})
{
    for (const auto &[name, way] : ways) {
        QTestData &row = QTest::addRow("%s%s", what, name) << way;
        if (rest)
            rest(row);
    }
}
