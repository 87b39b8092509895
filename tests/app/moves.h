// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

// The moves between windows as a user makes them, as table rows.

#include <QList>
#include <QPoint>
#include <QtTest>
#include <functional>
#include <utility>

#include "tests/app/testprogram.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/frmabout.h"
#include "windows/frmillegal.h"
#include "windows/frminterpreting.h"

// The suites speak of the windows by their names, as the design does.
using namespace windows;

// One move from a window to the next, made the way a user makes it on the
// window as reach() leaves it. Where the next window is shown before this
// one goes (the notice over the main window, the result over the pause),
// both are loaded for a moment.
struct Move {
    Window from = Window::None;
    Window to = Window::None;
    std::function<void(forms::Form &)> make;
    bool nextShownFirst = false;
};
Q_DECLARE_METATYPE(Move)

inline Form1 &asMain(forms::Form &form) { return static_cast<Form1 &>(form); }

// Every move the suites make, the ways back to the main window among them.
inline const QList<std::pair<const char *, Move>> &everyMove()
{
    static const QList<std::pair<const char *, Move>> moves = {
        {"Okay by Enter on a name",
         {Window::Main, Window::Pause,
          [](forms::Form &form) {
              QTest::keyClicks(&asMain(form).Text1, "Ann");
              QTest::keyClick(&asMain(form).Text1, Qt::Key_Return);
          }}},
        {"a forbidden key",
         {Window::Main, Window::Notice,
          [](forms::Form &form) { QTest::keyClicks(&asMain(form).Text1, "An1"); }, true}},
        {"a click on Okay with an empty box",
         {Window::Main, Window::Notice,
          [](forms::Form &form) { QTest::mouseClick(&asMain(form).lblOkay, Qt::LeftButton); }}},
        {"a click on About",
         {Window::Main, Window::About,
          [](forms::Form &form) { QTest::mouseClick(&asMain(form).Label3, Qt::LeftButton); }}},
        {"F1 in the name box",
         {Window::Main, Window::About,
          [](forms::Form &form) { QTest::keyClick(&asMain(form).Text1, Qt::Key_F1); }}},
        {"the seventh tick",
         {Window::Pause, Window::Result,
          [](forms::Form &form) { tickPause(static_cast<frminterpreting &>(form), 7); }, true}},
        {"Return key",
         {Window::Result, Window::Main,
          [](forms::Form &form) { QTest::keyClick(&form, Qt::Key_Return); }}},
        {"keypad Enter",
         {Window::Result, Window::Main,
          [](forms::Form &form) { QTest::keyClick(&form, Qt::Key_Enter, Qt::KeypadModifier); }}},
        {"Ctrl+M, whose code is Enter's",
         {Window::Result, Window::Main,
          [](forms::Form &form) { QTest::keyClick(&form, Qt::Key_M, Qt::ControlModifier); }}},
        {"click on Again",
         {Window::Result, Window::Main,
          [](forms::Form &form) {
              QTest::mouseClick(&static_cast<Form2 &>(form).Label3, Qt::LeftButton);
          }}},
        {"Return key",
         {Window::Notice, Window::Main,
          [](forms::Form &form) { QTest::keyClick(&form, Qt::Key_Return); }}},
        {"keypad Enter",
         {Window::Notice, Window::Main,
          [](forms::Form &form) { QTest::keyClick(&form, Qt::Key_Enter, Qt::KeypadModifier); }}},
        {"click on Okay",
         {Window::Notice, Window::Main,
          [](forms::Form &form) {
              QTest::mouseClick(&static_cast<frmillegal &>(form).Label2, Qt::LeftButton);
          }}},
        {"a key, the space",
         {Window::About, Window::Main,
          [](forms::Form &form) { QTest::keyClick(&form, Qt::Key_Space); }}},
        {"click on the About text",
         {Window::About, Window::Main,
          [](forms::Form &form) {
              QTest::mouseClick(&static_cast<frmAbout &>(form).lblAbout, Qt::LeftButton);
          }}},
        {"click on Press any key",
         {Window::About, Window::Main,
          [](forms::Form &form) {
              QTest::mouseClick(&static_cast<frmAbout &>(form).Label1, Qt::LeftButton);
          }}},
        {"click on the background",
         {Window::About, Window::Main,
          [](forms::Form &form) {
              const QPoint bare(5, 5);
              QCOMPARE(form.client()->childAt(bare), nullptr);
              QTest::mouseClick(form.client(), Qt::LeftButton, {}, bare);
          }}},
    };
    return moves;
}

// A row for each move from `from` to `to` (None: any window), in a column
// "move"; named by the move alone when `from` is given, by both windows
// and the move otherwise.
inline void addMoveRows(Window from = Window::None, Window to = Window::None)
{
    QTest::addColumn<Move>("move");
    for (const auto &[name, move] : everyMove()) {
        if ((from != Window::None && move.from != from) || (to != Window::None && move.to != to))
            continue;
        if (from != Window::None)
            QTest::newRow(name) << move;
        else
            QTest::addRow("%s to %s: %s", nameOf(move.from), nameOf(move.to), name) << move;
    }
}
