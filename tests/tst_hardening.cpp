/*
 * Puts the five windows and the hand-overs between them under stress: key codes of the whole 16
 * bit range, random key events, pairs and random runs of clicks, text that arrives without keys,
 * and closes. programAt() brings a TestProgram to a window, an action follows, and a small model
 * in this file, chiefly afterClick() and the key code tests, predicts the window that should be
 * up. settledOn() then runs the event loop and compares. An unloaded window object lives on until
 * settle(), so some tests go on acting on a window that has already left.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPointer>
#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/frmabout.h"
#include "windows/frmillegal.h"
#include "windows/frminterpreting.h"
#include "windowtest.h"

namespace {

// Which window is up; None once the program has ended.
enum class Window { Main, Pause, Result, Notice, About, None };

const char *nameOf(Window window)
{
    switch (window) {
    case Window::Main:
        return "Form1";
    case Window::Pause:
        return "frminterpreting";
    case Window::Result:
        return "Form2";
    case Window::Notice:
        return "frmillegal";
    case Window::About:
        return "frmAbout";
    case Window::None:
        break;
    }
    return "no window";
}

// Null means that the window is not loaded, and None gives null as well, so callers that
// dereference the result rule out None first or know that the window is up.
forms::Form *formOf(const forms::Program &program, Window window)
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

// The window that is loaded, if the program holds exactly one; None if it
// has ended and holds none. Anything else breaks the lifecycle.
std::optional<Window> soleWindow(const forms::Program &program)
{
    // No window and no end is a stuck program, with nothing left on the screen to close; it must
    // not pass for None.
    if (program.loadedCount() == 0)
        return program.ended() ? std::optional(Window::None) : std::nullopt;
    if (program.loadedCount() != 1 || program.ended())
        return std::nullopt;
    for (Window w : {Window::Main, Window::Pause, Window::Result, Window::Notice, Window::About}) {
        if (formOf(program, w))
            return w;
    }
    return std::nullopt;
}

// The window system's own events (exposures, geometry) that TestProgram::settle()
// leaves queued. Timers stay out, so that nothing ticks on its own.
void drainWindowSystem() { QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers); }

// Checks the lifecycle back in the event loop: one window, shown, or an
// ended program with none; and that it is the window expected.
bool settledOn(TestProgram &t, Window expected, QByteArray &why)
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
    // None is dealt with before the visibility check below, because formOf() gives null for it.
    // The end has to be reported exactly once; a second report fails as surely as a missing one.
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

// A macro and not a function, since QFAIL returns from the function it stands in: inside a helper
// it would end the helper alone and the test would run on. The context argument is evaluated only
// when the check fails. The do-while makes the whole a single statement.
#define QVERIFY_SETTLED_ON(t, expected, context)                                                   \
    do {                                                                                           \
        QByteArray why;                                                                            \
        if (!settledOn(t, expected, why))                                                          \
            QFAIL(QByteArray(context + QByteArray(": ") + why).constData());                       \
    } while (false)

// Brings a fresh program to the window by the road a user takes, with
// `name` in the main window's box (typed key by key).
std::unique_ptr<TestProgram> programAt(Window window, const QString &name = {})
{
    // The name is used for the main window alone; the other roads bring their own text or leave
    // the box empty.
    auto t = std::make_unique<TestProgram>();
    Form1 &main = t->program.form1.show();
    switch (window) {
    case Window::Main:
        QTest::keyClicks(&main.Text1, name);
        break;
    case Window::Pause:
    case Window::Result:
        main.Text1.setText(QStringLiteral("Ann"));
        main.lblOkay.onClick();
        // The result lies one step beyond the pause. get() is asked again on every pass, and the
        // seventh tick unloads the pause, so an eighth pass would dereference null.
        if (window == Window::Result) {
            for (int tick = 0; tick < 7; ++tick)
                t->program.interpreting.get()->Timer2_Timer();
        }
        break;
    case Window::Notice:
        main.lblOkay.onClick();
        break;
    case Window::About:
        main.Label3.onClick();
        break;
    case Window::None:
        t->program.end();
        break;
    }
    TestProgram::settle();
    drainWindowSystem();
    return t;
}

bool isLetterOrSpace(int code)
{
    // ASCII only: an accented letter such as 233 is not a letter here and, being above 127, is not
    // forbidden either.
    return code == 32 || (code >= 65 && code <= 90) || (code >= 97 && code <= 122);
}

// The ASCII codes the name box refuses: control characters other than
// Backspace, Tab, Enter and Escape, digits and punctuation.
bool isForbidden(int code)
{
    // Key codes are signed 16 bit values, so a unit from 0x8000 up shows as a negative number.
    // Negative codes and those from 128 up are expected to change neither the window nor the log.
    if (code < 0 || code > 127)
        return false;
    if (code == 8 || code == 9 || code == 13 || code == 27)
        return false;
    return !isLetterOrSpace(code);
}

// The characters that make a name in the box invalid: as keys they would
// not have been logged. Backspace, Enter and Escape count among them, since
// in a text they are no longer keys.
bool isRefusedInName(int unit) { return unit < 128 && unit != 9 && !isLetterOrSpace(unit); }

// A reset log is filled with blanks, not zero bytes. Position and slots are both checked, because
// a position set back to 0 could still leave old letters behind.
bool logIsFresh(const engine::Module1 &state)
{
    return state.logPos == 0 && std::all_of(state.letterLog.begin(), state.letterLog.end(),
                                            [](char slot) { return slot == ' '; });
}

// A click on one thing in a window. Label-buttons and labels with a click
// handler are clicked through it, as the toolkit's click reaches them; the
// rest get a real mouse click, so that the window's own click handler
// sees what it would see.
struct Target {
    // The name is more than a label for messages: afterClick() compares it, so a new or renamed
    // target needs the same spelling there. A name it does not know is taken as a click that does
    // nothing, except in the About window, where it leads to the main window.
    QByteArray name;
    std::function<void()> click;
};

std::function<void()> mouseClickOn(QWidget *widget)
{
    // The second click of a pair, or a later one of a burst, may come when the widget is gone; the
    // guarded pointer then turns it into nothing.
    QPointer<QWidget> guarded(widget);
    return [guarded] {
        if (guarded)
            QTest::mouseClick(guarded, Qt::LeftButton);
    };
}

std::function<void()> clickHandlerOf(forms::Label &label)
{
    // The label is held by reference with no guard, so the click may be run as long as the window
    // object exists: after it was unloaded, but not after the next settle().
    return [&label] { label.onClick(); };
}

// The window must be loaded, as its pointer is dereferenced. The clicks belong to this one
// program's widgets, so each program needs its own list; the order within a list is fixed, and
// clickPairsInEveryWindow() relies on it when it finds targets by index.
std::vector<Target> targetsOf(const forms::Program &program, Window window)
{
    switch (window) {
    case Window::Main: {
        Form1 &f = *program.form1.get();
        return {{"Okay", clickHandlerOf(f.lblOkay)},      {"About", clickHandlerOf(f.Label3)},
                {"Exit", clickHandlerOf(f.Label4)},       {"title", mouseClickOn(&f.Label1)},
                {"prompt", mouseClickOn(&f.Label2)},      {"name box", mouseClickOn(&f.Text1)},
                {"background", mouseClickOn(f.client())}, {"shape", mouseClickOn(&f.Shape1)}};
    }
    case Window::Pause: {
        frminterpreting &f = *program.interpreting.get();
        return {{"label", mouseClickOn(&f.Label1)}, {"background", mouseClickOn(f.client())}};
    }
    case Window::Result: {
        Form2 &f = *program.form2.get();
        return {{"Again", clickHandlerOf(f.Label3)},
                {"Exit", clickHandlerOf(f.Label4)},
                {"number", mouseClickOn(&f.Label2)},
                {"description", mouseClickOn(&f.Label1)},
                {"background", mouseClickOn(f.client())}};
    }
    case Window::Notice: {
        frmillegal &f = *program.illegal.get();
        return {{"Okay", clickHandlerOf(f.Label2)},
                {"message", mouseClickOn(&f.Label1)},
                {"background", mouseClickOn(f.client())}};
    }
    case Window::About: {
        frmAbout &f = *program.about.get();
        return {{"about text", clickHandlerOf(f.lblAbout)},
                {"press any key", clickHandlerOf(f.Label1)},
                {"web link", clickHandlerOf(f.lblWebLink)},
                {"icon", mouseClickOn(&f.Image1)},
                {"background", mouseClickOn(f.client())}};
    }
    case Window::None:
        break;
    }
    return {};
}

// Where a click leads, for a main window whose box holds `box`.
Window afterClick(Window window, const QByteArray &target, const QString &box)
{
    // This is the model that the click tests compare the program with, and it takes nothing from
    // the program itself. The box matters for Okay in the main window alone.
    switch (window) {
    case Window::Main:
        if (target == "Okay") {
            // J0hn is refused for its 0, which is code 48. Three spaces pass here and reach the
            // pause, although that pause will end in the notice.
            const bool usable = !box.isEmpty() && std::none_of(box.begin(), box.end(), [](QChar c) {
                return isRefusedInName(c.unicode());
            });
            return usable ? Window::Pause : Window::Notice;
        }
        if (target == "About")
            return Window::About;
        if (target == "Exit")
            return Window::None;
        return Window::Main;
    case Window::Pause:
        return Window::Pause;
    case Window::Result:
        if (target == "Again")
            return Window::Main;
        if (target == "Exit")
            return Window::None;
        return Window::Result;
    case Window::Notice:
        return target == "Okay" ? Window::Main : Window::Notice;
    case Window::About:
        // The About window works the other way round from the rest: a click dismisses it unless it
        // lands on the icon or the link.
        return target == "icon" || target == "web link" ? Window::About : Window::Main;
    case Window::None:
        break;
    }
    return Window::None;
}

const Window allWindows[] = {Window::Main, Window::Pause, Window::Result, Window::Notice,
                             Window::About};

} // namespace

Q_DECLARE_METATYPE(Window)

class TestHardening : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { forms::registerFonts(); }
    void everyKeyCodeInEveryWindow_data();
    void everyKeyCodeInEveryWindow();
    void randomKeyEventsInEveryWindow_data();
    void randomKeyEventsInEveryWindow();
    void clickPairsInEveryWindow_data();
    void clickPairsInEveryWindow();
    void randomClickSequences_data();
    void randomClickSequences();
    void longestTextIsComputed_data();
    void longestTextIsComputed();
    void forbiddenTextWithoutKeysGivesTheNotice_data();
    void forbiddenTextWithoutKeysGivesTheNotice();
    void composedTextReachesTheBoxWithoutKeyPress_data();
    void composedTextReachesTheBoxWithoutKeyPress();
    void okayTwiceInOneBurstHandsOffOnce_data();
    void okayTwiceInOneBurstHandsOffOnce();
    void systemCloseEndsTheProgram_data();
    void systemCloseEndsTheProgram();
    void webLinkWithoutBrowserChangesNothing();
};

void TestHardening::everyKeyCodeInEveryWindow_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("typed");

    QTest::newRow("Form1 with an empty box") << Window::Main << QString();
    QTest::newRow("Form1 with a name typed") << Window::Main << QStringLiteral("Ann");
    // 250 letters fill the log to its end, so this row checks that further letters leave the
    // position at 250.
    QTest::newRow("Form1 with a full log") << Window::Main << QString(250, QLatin1Char('p'));
    QTest::newRow("frminterpreting") << Window::Pause << QString();
    QTest::newRow("Form2") << Window::Result << QString();
    QTest::newRow("frmillegal") << Window::Notice << QString();
    QTest::newRow("frmAbout") << Window::About << QString();
}

void TestHardening::everyKeyCodeInEveryWindow()
{
    QFETCH(Window, window);
    QFETCH(QString, typed);

    // A window is used for as many codes as leave it in place; a fresh
    // program takes over only after a code that moved on.
    std::unique_ptr<TestProgram> t;
    // The counter is an int because a 16 bit one could not get past 32767, and the loop would not
    // end.
    for (int code = -32768; code <= 32767; ++code) {
        // This saves building a program for each of the 65,536 codes, every one of which leaves
        // the About window.
        if (t && window == Window::About && t->program.form1.isLoaded()) {
            // Any key leads back to the main window, and About is one click away.
            t->program.form1.get()->Label3.onClick();
            QVERIFY_SETTLED_ON(*t, window, QByteArray("back to About"));
        }
        // formOf() gives null once a code has moved on to another window. The old program is
        // destroyed and settled before the next is built, so the two do not overlap.
        if (!t || !formOf(t->program, window) || t->program.ended()) {
            t.reset();
            TestProgram::settle();
            t = programAt(window, typed);
            QVERIFY_SETTLED_ON(*t, window, QByteArray("bringing up the window"));
        }
        // Exposing tens of thousands of windows one by one would paint each;
        // their queued exposures are handled in batches instead.
        if (code % 1024 == 0)
            drainWindowSystem();
        const QByteArray context = "key code " + QByteArray::number(code);
        auto keyCode = std::int16_t(code);
        Window expected = window;
        int logPos = t->state.logPos;

        switch (window) {
        case Window::Main: {
            // The handler is called directly, so the log moves while the text in the box stays as
            // it was. That is why Okay is predicted from the text and not from the log. Tab and
            // codes outside 0 to 127 match no branch: the window stays and the position does not
            // change. The position is held between 0 and 250, so Backspace on an empty log leaves
            // 0.
            Form1 &form = *t->program.form1.get();
            if (code == 13)
                expected = form.Text1.text().isEmpty() ? Window::Notice : Window::Pause;
            else if (code == 27)
                expected = Window::None;
            else if (isForbidden(code))
                expected = Window::Notice;
            else if (isLetterOrSpace(code))
                logPos = std::min(logPos + 1, 250);
            else if (code == 8)
                logPos = std::max(logPos - 1, 0);
            form.Text1_KeyPress(keyCode);
            break;
        }
        case Window::Pause:
            t->program.interpreting.get()->Form_KeyPress(keyCode);
            break;
        case Window::Result:
            if (code == 13)
                expected = Window::Main;
            t->program.form2.get()->Form_KeyPress(keyCode);
            break;
        case Window::Notice:
            if (code == 13)
                expected = Window::Main;
            t->program.illegal.get()->Form_KeyPress(keyCode);
            break;
        case Window::About:
            expected = Window::Main;
            t->program.about.get()->Form_KeyPress(keyCode);
            break;
        case Window::None:
            break;
        }

        QCOMPARE(keyCode, std::int16_t(code)); // no handler changes the key
        QVERIFY_SETTLED_ON(*t, expected, context);
        // Compared only while the main window stays, as Okay writes to the log itself.
        if (expected == window && window == Window::Main)
            QCOMPARE(t->state.logPos, logPos);
        // The main window came up anew, so the log, the box and the number of the previous name
        // must all have been cleared.
        if (expected == Window::Main && window != Window::Main) {
            QVERIFY2(logIsFresh(t->state), context);
            QVERIFY2(t->program.form1.get()->Text1.text().isEmpty(), context);
            QCOMPARE(t->state.personalityNo, 0);
        }
        if (expected == Window::Pause)
            QCOMPARE(t->state.personalityNo, 2); // Ann and 250 P's alike
    }
}

void TestHardening::randomKeyEventsInEveryWindow_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<quint32>("seed");
    for (Window window : allWindows) {
        for (quint32 seed = 1; seed <= 3; ++seed)
            QTest::addRow("%s, seed %u", nameOf(window), seed) << window << seed;
    }
}

// Whole key events as a keyboard, an input method or a confused platform
// may deliver them: any key with any modifiers and any text, lone
// surrogates and control characters included. Each goes through the
// window's own key path, so the key codes are those the toolkit gives.
void TestHardening::randomKeyEventsInEveryWindow()
{
    QFETCH(Window, window);
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);

    const int keys[] = {Qt::Key_A,
                        Qt::Key_J,
                        Qt::Key_Z,
                        Qt::Key_0,
                        Qt::Key_5,
                        Qt::Key_Space,
                        Qt::Key_Minus,
                        Qt::Key_Apostrophe,
                        Qt::Key_Return,
                        Qt::Key_Enter,
                        Qt::Key_Escape,
                        Qt::Key_Backspace,
                        Qt::Key_Tab,
                        Qt::Key_Backtab,
                        Qt::Key_Delete,
                        Qt::Key_Left,
                        Qt::Key_Home,
                        Qt::Key_F1,
                        Qt::Key_Eacute,
                        Qt::Key_Dead_Acute,
                        Qt::Key_Shift,
                        Qt::Key_unknown,
                        0};
    const Qt::KeyboardModifier modifiers[] = {Qt::ShiftModifier, Qt::ControlModifier,
                                              Qt::AltModifier, Qt::MetaModifier,
                                              Qt::KeypadModifier};
    // The list holds both halves of a surrogate pair, which may meet in order, in reverse or
    // alone, and 0x8000 and 0xFFFF, which turn negative as signed 16 bit codes.
    const char16_t units[] = {u'a',    u'Q',   u' ',   u'0',    u'-',    u'\'',   u'\r',
                              u'\x1b', u'\b',  u'\t',  u'\x01', u'\x16', u'\x7f', 0x00E9,
                              0xD83D,  0xDE00, 0xDC00, 0x7FFF,  0x8000,  0xFFFF,  0};

    std::unique_ptr<TestProgram> t;
    for (int n = 0; n < 1500; ++n) {
        if (!t || !formOf(t->program, window) || t->program.ended()) {
            t.reset();
            TestProgram::settle();
            t = programAt(window);
            QVERIFY_SETTLED_ON(*t, window, QByteArray("bringing up the window"));
        }
        if (n % 256 == 0)
            drainWindowSystem();

        const int key = keys[random.bounded(int(std::size(keys)))];
        Qt::KeyboardModifiers held;
        for (Qt::KeyboardModifier modifier : modifiers) {
            if (random.bounded(4) == 0)
                held |= modifier;
        }
        QString text;
        // The length is drawn once, from 0 to 3: a key may bring no text at all, or several
        // characters in one event.
        for (int length = int(random.bounded(4)); length > 0; --length)
            text += QChar(units[random.bounded(int(std::size(units)))]);
        QKeyEvent press(QEvent::KeyPress, key, held, text);
        QKeyEvent release(QEvent::KeyRelease, key, held, text);
        const QByteArray context = "event " + QByteArray::number(n) + ": key " +
                                   QByteArray::number(key, 16) + ", modifiers " +
                                   QByteArray::number(int(held), 16) + ", text " +
                                   text.toUtf8().toPercentEncoding();

        // The first code that leaves the window decides where it goes; the
        // window hears nothing after that.
        Window expected = window;
        for (const std::int16_t code : forms::keyCodes(press)) {
            switch (window) {
            case Window::Main: {
                // The box is read before the event is sent, so letters of the same event do not
                // count for its own Okay. If an event gives 97 and then 13 on an empty box, the
                // model expects the notice, not the pause.
                const QString box = t->program.form1.get()->Text1.text();
                if (code == 13)
                    expected = afterClick(Window::Main, "Okay", box);
                else if (code == 27)
                    expected = Window::None;
                else if (isForbidden(code))
                    expected = Window::Notice;
                break;
            }
            case Window::Result:
            case Window::Notice:
                if (code == 13)
                    expected = Window::Main;
                break;
            case Window::About:
                expected = Window::Main;
                break;
            case Window::Pause:
            case Window::None:
                break;
            }
            if (expected != window)
                break;
        }

        QWidget *target = window == Window::Main
                              ? static_cast<QWidget *>(&t->program.form1.get()->Text1)
                              : formOf(t->program, window);
        const QPointer<QWidget> guarded(target);
        QCoreApplication::sendEvent(target, &press);
        // The release follows unless the press has destroyed the widget; a window that was merely
        // unloaded still gets it.
        if (guarded)
            QCoreApplication::sendEvent(target, &release);
        QVERIFY_SETTLED_ON(*t, expected, context);
    }
}

void TestHardening::clickPairsInEveryWindow_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("oneBurst");

    for (Window window : allWindows) {
        // This program serves to list the targets and is gone before the tests run, so the rows
        // carry indexes and not the clicks themselves.
        const std::unique_ptr<TestProgram> t = programAt(window);
        const std::vector<Target> targets = targetsOf(t->program, window);
        // Every ordered pair is used, a target with itself included, once in a burst and once with
        // events handled between. The main window's 8 targets give 64 pairs and 128 rows; all five
        // windows together give 127 pairs and 254 rows.
        for (std::size_t a = 0; a < targets.size(); ++a) {
            for (std::size_t b = 0; b < targets.size(); ++b) {
                for (bool burst : {true, false}) {
                    QTest::addRow("%s: %s then %s%s", nameOf(window), targets[a].name.constData(),
                                  targets[b].name.constData(),
                                  burst ? " in one burst" : ", events handled between")
                        << window << int(a) << int(b) << burst;
                }
            }
        }
    }
}

void TestHardening::clickPairsInEveryWindow()
{
    QFETCH(Window, window);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, oneBurst);

    const std::unique_ptr<TestProgram> t = programAt(window);
    const QPointer<forms::Form> form = formOf(t->program, window);
    const std::vector<Target> targets = targetsOf(t->program, window);
    // The box is left empty, so Okay in the main window leads to the notice.
    const QString box;

    targets[std::size_t(first)].click();
    Window expected = afterClick(window, targets[std::size_t(first)].name, box);
    if (!oneBurst) {
        QVERIFY_SETTLED_ON(*t, expected, QByteArray("after the first click"));
        // A window that went is gone; its controls take no more clicks.
        if (expected != window) {
            // settle() has destroyed the old window, and the unguarded label handlers would now
            // refer to dead labels, so the test ends here without the second click.
            QVERIFY(form.isNull());
            return;
        }
    } else {
        // The count is right as soon as the click returns: the old window is unloaded and the new
        // one loaded within the handler, before events are handled.
        QCOMPARE(t->program.loadedCount(), expected == Window::None ? 0 : 1);
    }

    // In one burst the second click reaches a window that may have gone
    // already: then it must change nothing.
    targets[std::size_t(second)].click();
    if (expected == window)
        expected = afterClick(window, targets[std::size_t(second)].name, box);
    QVERIFY_SETTLED_ON(*t, expected, QByteArray("after the second click"));
}

void TestHardening::randomClickSequences_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 8; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

void TestHardening::randomClickSequences()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    // The names cover the different outcomes: the empty one and J0hn give the notice at once, Ann
    // gives a result, and the spaces give the notice after the pause.
    const QString names[] = {QString(), QStringLiteral("Ann"), QStringLiteral("   "),
                             QStringLiteral("J0hn")};

    auto t = programAt(Window::Main);
    Window window = Window::Main;
    QString box;
    for (int action = 0; action < 600; ++action) {
        drainWindowSystem();
        const QByteArray context = "seed " + QByteArray::number(seed) + ", action " +
                                   QByteArray::number(action) + " in " + nameOf(window);
        if (window == Window::None) {
            t.reset();
            TestProgram::settle();
            t = programAt(Window::Main);
            window = Window::Main;
            box.clear();
        }

        // Now and then a name goes into the box, or the pause runs out, so
        // that every window comes up in turn.
        const int pick = random.bounded(10);
        if (window == Window::Main && pick == 0) {
            box = names[random.bounded(4)];
            t->program.form1.get()->Text1.setText(box);
            continue;
        }
        // Clicks do not leave the pause, so half of the actions here run its seven ticks instead;
        // otherwise the walk would stay stuck in it.
        if (window == Window::Pause && pick < 5) {
            for (int tick = 0; tick < 7; ++tick)
                t->program.interpreting.get()->Timer2_Timer();
            // A name of spaces has no number and gives the notice.
            window = box.trimmed().isEmpty() ? Window::Notice : Window::Result;
            QVERIFY_SETTLED_ON(*t, window, context);
            continue;
        }

        // A burst of one to three clicks on the window as it stands, with no
        // return to the event loop between them.
        const std::vector<Target> targets = targetsOf(t->program, window);
        // The list of targets is made once per burst and belongs to the window the burst began in.
        // Once a click has left that window, the later clicks still go to the old object and must
        // change nothing, which is why the model moves only while the window is still the first
        // one.
        const Window burstWindow = window;
        const int clicks = 1 + int(random.bounded(3));
        for (int n = 0; n < clicks; ++n) {
            const Target &target = targets[random.bounded(quint32(targets.size()))];
            target.click();
            if (window == burstWindow)
                window = afterClick(window, target.name, box);
            QCOMPARE(t->program.loadedCount(), window == Window::None ? 0 : 1);
        }
        // A main window that comes up anew has an empty box. The name is kept until then, because
        // the outcome of the pause depends on it.
        if (window == Window::Main && burstWindow != Window::Main)
            box.clear();
        QVERIFY_SETTLED_ON(*t, window, context);
    }
}

void TestHardening::longestTextIsComputed_data()
{
    QTest::addColumn<bool>("typed");
    QTest::newRow("set into the box") << false;
    QTest::newRow("typed after a text set into the box") << true;
}

void TestHardening::longestTextIsComputed()
{
    QFETCH(bool, typed);
    TestProgram t;
    Form1 &form = t.program.form1.show();
    // The box holds at most 32,767 characters; letters after a run of
    // characters the log passes by still count, up to 250 of them.
    const QString longest = QString(32767 - 300, QChar(0xE9)) + QString(300, QLatin1Char('f'));
    // setText() writes nothing to the log, and the keys typed after it fill eleven slots at the
    // most. The 250 checked below must therefore come from Okay going through the whole text:
    // 32,467 accented letters are passed by and 250 of the 300 f's are taken.
    if (typed) {
        form.Text1.setText(longest.left(32767 - 10));
        QTest::keyClicks(&form.Text1, longest.right(10));
        // one key more than the box holds
        QTest::keyClick(&form.Text1, Qt::Key_F);
    } else {
        form.Text1.setText(longest);
    }
    QCOMPARE(form.Text1.text().size(), 32767);
    QCOMPARE(form.Text1.text(), longest);

    QTest::keyClick(&form.Text1, Qt::Key_Return);
    QVERIFY_SETTLED_ON(t, Window::Pause, QByteArray("after Okay"));
    QCOMPARE(t.state.enteredName.size(), std::size_t(32767));
    QCOMPARE(t.state.logPos, 250);
    // The 250 logged letters count 8 each: 250 x 8 = 2000.
    QCOMPARE(t.state.nameTotal, 2000);
    QCOMPARE(t.state.personalityNo, 2);
    // Six ticks and then one more pin down the length of the pause: it must last through the sixth
    // and end on the seventh.
    for (int tick = 0; tick < 6; ++tick)
        t.program.interpreting.get()->Timer2_Timer();
    QVERIFY_SETTLED_ON(t, Window::Pause, QByteArray("after six ticks"));
    t.program.interpreting.get()->Timer2_Timer();
    QVERIFY_SETTLED_ON(t, Window::Result, QByteArray("after seven ticks"));
    QCOMPARE(t.program.form2.get()->Label2.caption(), QStringLiteral("Your Personality is No. 2"));
    QVERIFY(t.program.form2.get()->windowTitle().contains(longest));
}

enum class Delivery { SetText, Insert, Paste, Drop };
Q_DECLARE_METATYPE(Delivery)

void TestHardening::forbiddenTextWithoutKeysGivesTheNotice_data()
{
    QTest::addColumn<Delivery>("delivery");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("usable");

    const struct {
        const char *name;
        Delivery delivery;
    } deliveries[] = {{"set", Delivery::SetText},
                      {"inserted at the caret", Delivery::Insert},
                      {"pasted", Delivery::Paste},
                      {"dropped", Delivery::Drop}};
    for (const auto &d : deliveries) {
        QTest::addRow("a digit %s", d.name) << d.delivery << QStringLiteral("J0hn") << false;
        QTest::addRow("a line break %s", d.name)
            << d.delivery << QStringLiteral("Ann\nLee") << false;
        QTest::addRow("punctuation %s", d.name) << d.delivery << QStringLiteral("O'Hara") << false;
        QTest::addRow("a plain name %s", d.name) << d.delivery << QStringLiteral("Ann Lee") << true;
    }
}

void TestHardening::forbiddenTextWithoutKeysGivesTheNotice()
{
    QFETCH(Delivery, delivery);
    QFETCH(QString, text);
    QFETCH(bool, usable);

    TestProgram t;
    Form1 &form = t.program.form1.show();
    int keyPresses = 0;
    // The box's own handler is copied first and called from the wrapper, so presses are counted
    // without changing what they do.
    auto keyPress = form.Text1.onKeyPress;
    form.Text1.onKeyPress = [&](std::int16_t &code) {
        ++keyPresses;
        keyPress(code);
    };

    switch (delivery) {
    case Delivery::SetText:
        form.Text1.setText(text);
        break;
    case Delivery::Insert:
        form.Text1.insert(text);
        break;
    case Delivery::Paste:
        QGuiApplication::clipboard()->setText(text);
        form.Text1.paste();
        break;
    case Delivery::Drop: {
        // The mime data lives in this block, which is enough because sendEvent() returns after the
        // event has been handled. The drag enters before it drops, as a real one does.
        QMimeData data;
        data.setText(text);
        const QPointF at(form.Text1.width() / 2.0, form.Text1.height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form.Text1, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form.Text1, &drop);
        break;
    }
    }

    // The box takes the text as it comes, line breaks included; no key
    // reached the log.
    QCOMPARE(form.Text1.text(), text);
    QCOMPARE(keyPresses, 0);
    QCOMPARE(t.state.logPos, 0);
    QVERIFY_SETTLED_ON(t, Window::Main, QByteArray("after the text came"));

    form.lblOkay.onClick();
    QVERIFY_SETTLED_ON(t, usable ? Window::Pause : Window::Notice, QByteArray("after Okay"));
    QCOMPARE(QString::fromStdU16String(t.state.enteredName), text);
    if (usable) {
        // The log was empty before Okay; it now holds the six letters and the space of Ann Lee,
        // taken from the box.
        QCOMPARE(t.state.logPos, 7);
        QCOMPARE(t.state.personalityNo, 6);
    }
}

void TestHardening::composedTextReachesTheBoxWithoutKeyPress_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<Window>("afterOkay");
    QTest::addColumn<int>("personalityNo");

    // Number 0 stands for no number. The accented letter is not refused, so the pause comes up
    // first and the notice follows after it.
    QTest::newRow("an accented letter alone has no number")
        << QString() << QStringLiteral("\u00e9") << Window::Pause << 0;
    QTest::newRow("an accented letter after typed letters")
        << QStringLiteral("Jos") << QStringLiteral("\u00e9") << Window::Pause << 2;
    QTest::newRow("a composed digit makes the name invalid")
        << QString() << QStringLiteral("J0") << Window::Notice << 0;
    QTest::newRow("composed plain letters count")
        << QString() << QStringLiteral("Ann") << Window::Pause << 2;
    // The character takes two units in the text, both above 127, so they are passed by and the
    // number is that of Ann alone.
    QTest::newRow("a character beyond the basic plane")
        << QStringLiteral("Ann") << QStringLiteral("\U0001D49C") << Window::Pause << 2;
}

void TestHardening::composedTextReachesTheBoxWithoutKeyPress()
{
    QFETCH(QString, before);
    QFETCH(QString, commit);
    QFETCH(Window, afterOkay);
    QFETCH(int, personalityNo);

    TestProgram t;
    Form1 &form = t.program.form1.show();
    QTest::keyClicks(&form.Text1, before);
    const int logPos = t.state.logPos;
    int keyPresses = 0;
    auto keyPress = form.Text1.onKeyPress;
    form.Text1.onKeyPress = [&](std::int16_t &code) {
        ++keyPresses;
        keyPress(code);
    };

    // An input method first shows the text as still being composed, then commits it. The first
    // event must not leave text behind, or the box would hold it twice.
    QInputMethodEvent preedit(commit, {});
    QCoreApplication::sendEvent(&form.Text1, &preedit);
    QInputMethodEvent composed;
    composed.setCommitString(commit);
    QCoreApplication::sendEvent(&form.Text1, &composed);

    QCOMPARE(form.Text1.text(), before + commit);
    QCOMPARE(keyPresses, 0);
    QCOMPARE(t.state.logPos, logPos);
    QVERIFY_SETTLED_ON(t, Window::Main, QByteArray("after the composed text"));

    form.lblOkay.onClick();
    QVERIFY_SETTLED_ON(t, afterOkay, QByteArray("after Okay"));
    QCOMPARE(QString::fromStdU16String(t.state.enteredName), before + commit);
    QCOMPARE(int(t.state.personalityNo), personalityNo);
    if (afterOkay == Window::Pause) {
        for (int tick = 0; tick < 7; ++tick)
            t.program.interpreting.get()->Timer2_Timer();
        // Without a number there is no result to show, so the pause ends in the notice.
        QVERIFY_SETTLED_ON(t, personalityNo != 0 ? Window::Result : Window::Notice,
                           QByteArray("after the pause"));
    }
}

enum class Press { Click, Enter };
Q_DECLARE_METATYPE(Press)

void TestHardening::okayTwiceInOneBurstHandsOffOnce_data()
{
    QTest::addColumn<Press>("firstPress");
    QTest::addColumn<Press>("secondPress");
    QTest::newRow("two clicks") << Press::Click << Press::Click;
    QTest::newRow("a click, then Enter") << Press::Click << Press::Enter;
    QTest::newRow("Enter, then a click") << Press::Enter << Press::Click;
    QTest::newRow("Enter twice") << Press::Enter << Press::Enter;
}

void TestHardening::okayTwiceInOneBurstHandsOffOnce()
{
    QFETCH(Press, firstPress);
    QFETCH(Press, secondPress);

    TestProgram t;
    Form1 &form = t.program.form1.show();
    QTest::keyClicks(&form.Text1, "Ann");
    // Both ways act on the main window's own widgets, even once it has been unloaded; the object
    // is still there because settle() is not called between the presses.
    const auto press = [&form](Press how) {
        if (how == Press::Click)
            QTest::mouseClick(&form.lblOkay, Qt::LeftButton);
        else
            QTest::keyClick(&form.Text1, Qt::Key_Return);
    };

    press(firstPress);
    QVERIFY(!t.program.form1.isLoaded());
    QVERIFY(t.program.interpreting.isLoaded());
    // Had the second press still acted, this name would give the notice.
    form.Text1.setText(QStringLiteral("J0hn"));
    press(secondPress);
    // Counted right after the press, and again once the loop has run: neither the press nor work
    // it left queued may add a window.
    QCOMPARE(t.program.loadedCount(), 1);
    QVERIFY_SETTLED_ON(t, Window::Pause, QByteArray("after both presses"));
    // The name recorded is still the first one, so the second press did not read the box again.
    QCOMPARE(QString::fromStdU16String(t.state.enteredName), QStringLiteral("Ann"));
    QCOMPARE(t.state.personalityNo, 2);
}

void TestHardening::systemCloseEndsTheProgram_data()
{
    QTest::addColumn<Window>("window");
    for (Window window : allWindows)
        QTest::newRow(nameOf(window)) << window;
}

void TestHardening::systemCloseEndsTheProgram()
{
    QFETCH(Window, window);
    const std::unique_ptr<TestProgram> t = programAt(window);
    const QPointer<forms::Form> form = formOf(t->program, window);
    QVERIFY(form);
    // The program has to end before close() returns, as the three checks that follow run without
    // settle().
    form->close();
    QVERIFY(t->program.ended());
    QCOMPARE(t->program.loadedCount(), 0);
    QCOMPARE(t->endCount, 1);
    // A second close of the same window, still waiting to be destroyed.
    if (form)
        form->close();
    // settledOn() wants one report of the end in all, so the second close must not have added
    // another.
    QVERIFY_SETTLED_ON(*t, Window::None, QByteArray("after the close"));
    QVERIFY(form.isNull());
}

void TestHardening::webLinkWithoutBrowserChangesNothing()
{
    const std::unique_ptr<TestProgram> t = programAt(Window::About);
    frmAbout &about = *t->program.about.get();
    const QString text = about.lblAbout.caption();
    for (int click = 1; click <= 3; ++click) {
        about.lblWebLink.onClick();
        // Each click must ask for the page once more, so the link works repeatedly, while the
        // window object and its text stay the same.
        QCOMPARE(t->opened.size(), click);
        QVERIFY_SETTLED_ON(*t, Window::About, QByteArray("after a click on the link"));
        QCOMPARE(t->program.about.get(), &about);
        QCOMPARE(about.lblAbout.caption(), text);
    }
    QCOMPARE(t->opened.first(), QUrl(webPageAddress()));
}

QTEST_MAIN(TestHardening)
#include "tst_hardening.moc"
