#pragma once

// The driver the window suites share: a whole program for one test, the one
// way to bring it to each window, and the checks of where it stands.

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <QtTest>
#include <algorithm>
#include <functional>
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
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/frmabout.h"
#include "windows/frmillegal.h"
#include "windows/frminterpreting.h"
#include "windows/theme.h"

// A random source that hands out a fixed script of values, then 0.
class ScriptedRandom : public forms::RandomSource {
public:
    double next() override
    {
        ++m_draws;
        return m_next < m_values.size() ? m_values[m_next++] : 0.0;
    }
    int draws() const { return m_draws; }
    void script(QList<double> values)
    {
        m_values = std::move(values);
        m_next = 0;
    }

private:
    QList<double> m_values;
    qsizetype m_next = 0;
    int m_draws = 0;
};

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

// What the engine's key filter makes of one key code, on a log with room.
inline engine::KeyOutcome outcomeOf(int code)
{
    engine::Module1 scratch;
    return engine::filterKey(scratch, std::int16_t(code));
}

// The key codes that the name's log records.
inline bool isLetterOrSpace(int code) { return outcomeOf(code) == engine::KeyOutcome::Recorded; }

// Where Okay leads for what the box holds: a name is usable when each of
// its characters, taken as a key, would have been logged or passed by.
// Backspace, Enter and Escape make it invalid, since in a text they are no
// longer keys.
inline Window windowAfterOkay(const QString &box)
{
    const bool usable = !box.isEmpty() && std::all_of(box.begin(), box.end(), [](QChar c) {
        const engine::KeyOutcome outcome = outcomeOf(engine::keyCodeOf(c.unicode()));
        return outcome == engine::KeyOutcome::Recorded || outcome == engine::KeyOutcome::Ignored;
    });
    return usable ? Window::Pause : Window::Notice;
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

// The top-level windows on screen, whichever program they belong to.
inline int visibleWindows()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return int(std::count_if(windows.begin(), windows.end(),
                             [](const QWidget *window) { return window->isVisible(); }));
}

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

// reach() for a window named by its class: reach<frmAbout>(t, "Mary").
template <class F>
F *reach(TestProgram &t, const QString &typed = {})
{
    return static_cast<F *>(reach(t, windowOf<F>(), typed));
}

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

// A fresh program brought to the window as reach() does; on the heap, so
// that a sweep can replace it when a key or click has ended it.
inline std::unique_ptr<TestProgram> programAt(Window window, const QString &typed = {})
{
    auto t = std::make_unique<TestProgram>();
    reach(*t, window, typed);
    return t;
}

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

// One control's design values, as a row of a suite's table: where it
// stands in twips, its caption, its stored colours and the font it
// resolves to. A transparent label shows the window behind it and has no
// back colour of its own.
struct ControlDesign {
    QRect twips;
    QString caption;
    forms::OleColor foreColor = 0;
    bool opaque = false;
    Qt::Alignment alignment;
    QStringList families;
    int pixelSize = 0;
    bool bold = false;
    bool italic = false;
};
Q_DECLARE_METATYPE(ControlDesign)

// Whether the system's fonts are there to resolve to: Qt's offscreen
// platform on Windows has only those the program embeds.
inline bool systemFontsHere() { return QFontDatabase::families().size() > 2; }

inline void checkPlaceAndFont(const QWidget &control, const ControlDesign &design)
{
    const QRect twips(forms::toTwips(control.x()), forms::toTwips(control.y()),
                      forms::toTwips(control.width()), forms::toTwips(control.height()));
    QCOMPARE(twips, design.twips);
    QVERIFY(control.isVisible());
    const QFontInfo info(control.font());
    if (systemFontsHere() || design.families.contains(QStringLiteral("Vantrel Garamond")))
        QVERIFY2(design.families.contains(info.family()), qPrintable(info.family()));
    QCOMPARE(info.pixelSize(), design.pixelSize);
    QCOMPARE(info.bold(), design.bold);
    QCOMPARE(info.italic(), design.italic);
}

// A label checked against its row: place, font, caption, alignment, and the
// colours as stored and as drawn. Opaque labels fill with the window's colour.
inline void checkLabelDesign(const forms::Label &label, const ControlDesign &design,
                             forms::OleColor windowColor)
{
    checkPlaceAndFont(label, design);
    QCOMPARE(label.caption(), design.caption);
    QCOMPARE(label.alignment() & design.alignment, design.alignment);
    QCOMPARE(label.foreColor(), design.foreColor);
    QCOMPARE(label.palette().color(QPalette::WindowText), forms::toQColor(design.foreColor));
    QCOMPARE(label.autoFillBackground(), design.opaque);
    if (design.opaque)
        QCOMPARE(label.backColor(), windowColor);
}

// Font families as they resolve here: the embedded Garamond, and the
// stand-ins for the Windows fonts.
inline const QStringList garamondFamily{QStringLiteral("Vantrel Garamond")};
inline const QStringList sansFamilies{QStringLiteral("DejaVu Sans"),
                                      QStringLiteral("Liberation Sans")};
inline const QStringList monoFamilies{QStringLiteral("DejaVu Sans Mono"),
                                      QStringLiteral("Liberation Mono")};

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
