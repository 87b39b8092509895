// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

// The driver the suites of the windows and the program share: a whole program for one test, the one
// way to bring it to each window, and the checks of where it stands.

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <QtTest>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "app/program.h"
#include "engine/keyfilter.h"
#include "engine/module1.h"
#include "forms/accessibility.h"
#include "forms/colors.h"
#include "forms/defaultrandom.h"
#include "forms/fonts.h"
#include "forms/random.h"
#include "forms/twips.h"
#include "tests/engine/enginetest.h"
#include "tests/forms/scriptedrandom.h"
#include "vantrel/version.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/frmabout.h"
#include "windows/frmillegal.h"
#include "windows/frminterpreting.h"
#include "windows/theme.h"

// The suites speak of the windows by their names, as the design does.
using namespace windows;

// A whole program for one test: its own state, a scripted random source,
// a URL opener that records instead of opening, and an end that is noted;
// animated as designed unless reduced motion is asked for.
struct TestProgram {
    explicit TestProgram(desktop::Motion motion = desktop::Motion::Animated,
                         desktop::TitleBars titleBars = desktop::TitleBars::WindowManager)
        : motion(motion), titleBars(titleBars)
    {}

    desktop::Motion motion;
    desktop::TitleBars titleBars;
    engine::Module1 state;
    ScriptedRandom random;
    QList<QUrl> opened;
    int endCount = 0;
    app::Program program{state,
                         random,
                         [this](const QUrl &url) {
                             opened.append(url);
                             return false;
                         },
                         [this] { ++endCount; },
                         motion,
                         titleBars};

    // Back in the event loop: pending unloads are destroyed and the check
    // for a program without windows runs.
    static void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The window system's own events (exposures, geometry) that settle() leaves
// queued. Timers stay out, so that nothing ticks on its own.
inline void drainWindowSystem() { QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers); }

Q_DECLARE_METATYPE(desktop::Motion)

// Back in the event loop as the program is between two user actions.
inline void betweenActions()
{
    TestProgram::settle();
    drainWindowSystem();
}

// The five windows, by what they are to the user; None once the program has ended.
enum class Window { Main, Pause, Result, Notice, About, None };
Q_DECLARE_METATYPE(Window)

inline constexpr Window everyWindow[] = {Window::Main, Window::Pause, Window::Result,
                                         Window::Notice, Window::About};

inline const char *nameOf(Window window)
{
    switch (window) {
    case Window::Main:
        return "main window";
    case Window::Pause:
        return "pause";
    case Window::Result:
        return "result";
    case Window::Notice:
        return "notice";
    case Window::About:
        return "About";
    case Window::None:
        break;
    }
    return "no window";
}

// A table of one row a window, in the column "window".
inline void addEveryWindow()
{
    QTest::addColumn<Window>("window");
    for (const Window window : everyWindow)
        QTest::newRow(nameOf(window)) << window;
}

// The window loaded in that place, or null.
inline forms::Form *formOf(const app::Program &program, Window window)
{
    switch (window) {
    case Window::Main:
        return program.form1.get();
    case Window::Pause:
        return program.interpreting.get();
    case Window::Result:
        return program.form2.get();
    case Window::Notice:
        return program.illegal.get();
    case Window::About:
        return program.about.get();
    case Window::None:
        break;
    }
    return nullptr;
}

// That window loaded in its program, as the program loads it.
inline forms::Form &load(TestProgram &t, Window window)
{
    switch (window) {
    case Window::Main:
        return t.program.form1.load();
    case Window::Pause:
        return t.program.interpreting.load();
    case Window::Result:
        return t.program.form2.load();
    case Window::Notice:
        return t.program.illegal.load();
    case Window::About:
        return t.program.about.load();
    case Window::None:
        break;
    }
    Q_UNREACHABLE();
}

// The top-level windows on screen, whichever program they belong to.
inline int visibleWindows()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return int(std::count_if(windows.begin(), windows.end(),
                             [](const QWidget *window) { return window->isVisible(); }));
}

// What every window tells a screen reader of F2.
inline QString holdStillHint() { return QStringLiteral("Press F2 to stop the colours changing"); }

// About's text and its last line, as the window shows them and a screen
// reader reads them.
inline QString aboutText()
{
    return QStringLiteral("Vantrel Dedadaveve\n"
                          "Version: " VANTREL_VERSION "\n"
                          "Created: January 2004\n"
                          "Author: Perrow\n"
                          "Freeware\n"
                          "\n"
                          "For more freewares visit:\n");
}
inline QString pressAnyKeyText() { return QStringLiteral("Press any key to Continue..."); }

// Types a text key by key, characters outside ASCII included.
inline void typeText(QWidget *target, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(target, char(c.unicode()));
            continue;
        }
        const Qt::Key key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, target, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, target, key, QString(c), Qt::NoModifier);
    }
}

inline void tickPause(frminterpreting &pause, int ticks)
{
    for (int tick = 0; tick < ticks; ++tick)
        pause.Timer2_Timer();
}

// Brings the program to `window` by the road a user takes, from the main
// window that is up or a fresh one, and returns to the event loop. `typed`
// goes into the name box key by key first; the pause and the result take
// "Ann" when nothing is typed. The notice comes from Okay on what the box
// then holds: nothing, or spaces once the pause runs out; or from a
// forbidden key typed. Returns the window reached, or null.
inline forms::Form *reach(TestProgram &t, Window window, const QString &typed = {})
{
    app::Program &program = t.program;
    Form1 &main = program.form1.isLoaded() ? *program.form1.get() : program.form1.show();
    const bool toThePause = window == Window::Pause || window == Window::Result;
    typeText(&main.Text1, typed.isEmpty() && toThePause ? QStringLiteral("Ann") : typed);
    switch (window) {
    case Window::Main:
        break;
    case Window::Pause:
    case Window::Result:
        QTest::keyClick(&main.Text1, Qt::Key_Return);
        if (window == Window::Result && program.interpreting.isLoaded())
            tickPause(*program.interpreting.get(), 7);
        break;
    case Window::Notice:
        if (program.form1.isLoaded())
            QTest::mouseClick(&main.lblOkay, Qt::LeftButton);
        if (program.interpreting.isLoaded())
            tickPause(*program.interpreting.get(), 7);
        break;
    case Window::About:
        QTest::mouseClick(&main.Label3, Qt::LeftButton);
        break;
    case Window::None:
        program.end();
        break;
    }
    betweenActions();
    return formOf(program, window);
}

// Which window a window class is.
template <class F>
constexpr Window windowOf()
{
    if constexpr (std::is_same_v<F, Form1>)
        return Window::Main;
    else if constexpr (std::is_same_v<F, frminterpreting>)
        return Window::Pause;
    else if constexpr (std::is_same_v<F, Form2>)
        return Window::Result;
    else if constexpr (std::is_same_v<F, frmillegal>)
        return Window::Notice;
    else
        return Window::About;
}

// A window reached as reach() does; the pause held from its end, so that
// it stays up for as long as a test waits on it, its count still running.
inline forms::Form *reachAndHold(TestProgram &t, Window window, const QString &typed = {})
{
    forms::Form *form = reach(t, window, typed);
    if (window == Window::Pause && form)
        static_cast<frminterpreting &>(*form).tickCount = std::numeric_limits<std::int16_t>::min();
    return form;
}

// reach() for a window named by its class: reach<frmAbout>(t, "Mary").
template <class F>
F *reach(TestProgram &t, const QString &typed = {})
{
    return static_cast<F *>(reach(t, windowOf<F>(), typed));
}

// The state as the Okay action leaves it for a name and a number set
// directly, numbers that no name gives included, and the pause shown.
inline frminterpreting &pauseFor(TestProgram &t, const QString &name, std::int16_t number)
{
    engine::reset(t.state);
    t.state.enteredName = name.toStdU16String();
    t.state.personalityNo = number;
    return t.program.interpreting.show();
}

// The window that is loaded, if the program holds exactly one; None if it
// has ended and holds none. Anything else breaks the lifecycle.
inline std::optional<Window> soleWindow(const app::Program &program)
{
    if (program.loadedCount() == 0)
        return program.ended() ? std::optional(Window::None) : std::nullopt;
    if (program.loadedCount() != 1 || program.ended())
        return std::nullopt;
    for (Window w : everyWindow) {
        if (formOf(program, w))
            return w;
    }
    return std::nullopt;
}

// Checks the lifecycle back in the event loop: one window, shown, or an
// ended program with none; and that it is the window expected.
inline bool settledOn(TestProgram &t, Window expected, QByteArray &why)
{
    TestProgram::settle();
    const std::optional<Window> window = soleWindow(t.program);
    if (!window) {
        why = "the lifecycle broke: " + QByteArray::number(t.program.loadedCount()) +
              " windows loaded, ended " + QByteArray::number(t.program.ended());
        return false;
    }
    if (*window != expected) {
        why = QByteArray("expected ") + nameOf(expected) + ", found " + nameOf(*window);
        return false;
    }
    if (expected == Window::None) {
        if (t.endCount != 1) {
            why = "the end was reported " + QByteArray::number(t.endCount) + " times";
            return false;
        }
        return true;
    }
    if (t.endCount != 0) {
        why = "the end was reported while a window is loaded";
        return false;
    }
    if (!formOf(t.program, expected)->isVisible()) {
        why = QByteArray(nameOf(expected)) + " is loaded but not shown";
        return false;
    }
    return true;
}

#define QVERIFY_SETTLED_ON(t, expected, context)                                                   \
    do {                                                                                           \
        QByteArray why;                                                                            \
        if (!settledOn(t, expected, why))                                                          \
            QFAIL(QByteArray(context + QByteArray(": ") + why).constData());                       \
    } while (false)

// The log as the main window's Load leaves it: every slot a space, logPos 0.
inline bool logIsReset(const engine::Module1 &state)
{
    return state.logPos == 0 && std::all_of(state.letterLog.begin(), state.letterLog.end(),
                                            [](char slot) { return slot == ' '; });
}

// The road back from any window to a fresh main window: it alone is
// loaded, shown with an empty box and a reset log; the window left is
// destroyed once back in the event loop, and the program goes on.
template <class F>
void checkBackInFreshMainWindow(TestProgram &t, const QPointer<F> &left)
{
    QVERIFY(t.program.form1.isLoaded());
    Form1 &main = *t.program.form1.get();
    QVERIFY(main.isVisible());
    QVERIFY(main.Text1.text().isEmpty());
    QVERIFY(logIsReset(t.state));
    QCOMPARE(main.focusWidget(), &main.Text1);
    QCOMPARE(t.program.loadedCount(), 1);
    TestProgram::settle();
    QVERIFY(left.isNull());
    QCOMPARE(t.endCount, 0);
    QVERIFY(!t.program.ended());
    QVERIFY(t.program.form1.isLoaded());
    QVERIFY(t.opened.isEmpty());
}
