// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// The windows' animations, window by window. A flashing label takes its
// colour from one draw, scaled by its own k, and changes nothing else; with
// reduced motion no animation runs and nothing is drawn from the random
// source, every window keeps its design, and the keys and the pause's count
// lead on as they do animated. Reduced motion and high contrast turned on
// and off while a window is up are followed at once, and F2 holds every
// window still for the rest of the run.
#include <QAbstractEventDispatcher>
#include <QIcon>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QStyleHints>
#include <QTimer>
#include <QtTest>

#include "forms/image.h"
#include "forms/shape.h"
#include "forms/textbox.h"
#include "forms/titlebar.h"

#include "tests/app/roads.h"
#include "tests/app/testprogram.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/frmabout.h"
#include "windows/frmillegal.h"
#include "windows/frminterpreting.h"

using namespace theme;

namespace {

// A label that flashes: the window it is in, how it is reached, the label,
// its timer's handler and the k its draw is scaled by.
struct Flash {
    Window window = Window::None;
    QString typed;
    std::function<forms::Label &(forms::Form &)> label;
    std::function<void(forms::Form &)> tick;
    int k = 0;
};

template <class F>
F &as(forms::Form &form)
{
    return static_cast<F &>(form);
}

// Every label's colours but one, to see that a tick leaves them be.
QList<std::pair<forms::OleColor, forms::OleColor>> coloursBeside(forms::Form &form,
                                                                 const forms::Label &flashing)
{
    QList<std::pair<forms::OleColor, forms::OleColor>> colours;
    for (const forms::Label *label : form.findChildren<forms::Label *>()) {
        if (label != &flashing)
            colours.append({label->foreColor(), label->backColor()});
    }
    return colours;
}

// Ticks a flashing label through draws from 0 to just below 1: it must take
// palette entries 0 to lastEntry, every one of them, and no other.
template <class Tick>
void checkFlashesThroughPalette(TestProgram &t, const forms::Label &label, int lastEntry, Tick tick)
{
    QList<double> values;
    for (int i = 0; i < 1000; ++i)
        values.append(i / 1000.0);
    values.append(0.999999);
    t.random.script(values);

    QList<forms::OleColor> allowed;
    for (int n = 0; n <= lastEntry; ++n)
        allowed.append(forms::paletteColor(n));
    QSet<forms::OleColor> seen;
    for (const double value : std::as_const(values)) {
        tick();
        QVERIFY2(allowed.contains(label.foreColor()), qPrintable(QString::number(value)));
        seen.insert(label.foreColor());
    }
    QCOMPARE(seen.size(), allowed.size());
}

// The pixels of one window that its widgets painted, in the window's
// coordinates, however many widgets are stacked over each.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget &window) : m_window(window) { qApp->installEventFilter(this); }

    QRegion painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->window() == &m_window)
                painted += static_cast<QPaintEvent *>(event)->region().translated(
                    widget->mapTo(&m_window, QPoint()));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget &m_window;
};

// What one repaint of the window draws after change(): a pixel of the
// client area is marked as well, and the window's next repaint, which
// holds that pixel, holds everything else change() left to repaint.
QRect markerOf(const forms::Form &form)
{
    return {form.client()->mapTo(&form, QPoint()), QSize(1, 1)};
}

QRegion repaintedBy(forms::Form &form, const std::function<void()> &change)
{
    PaintLog log(form);
    const QRect marker = markerOf(form);
    change();
    form.client()->update(QRect(0, 0, 1, 1));
    if (!QTest::qWaitFor([&] { return log.painted.intersects(marker); }, 20000))
        return QRegion(form.rect());
    return log.painted - marker;
}

// The window with no repaint left pending, and none of its timers running.
bool quiet(forms::Form &form)
{
    for (QTimer *timer : form.findChildren<QTimer *>())
        timer->stop();
    if (!QTest::qWaitForWindowExposed(&form))
        return false;
    for (int round = 0; round < 20; ++round) {
        if (repaintedBy(form, [] {}).isEmpty())
            return true;
    }
    return false;
}

QRect placeIn(const forms::Form &form, const QWidget &control)
{
    return {control.mapTo(&form, QPoint()), control.size()};
}

// A change on a quiet window, and what it must repaint at least and at
// most: a label that takes a new colour is repainted, and nothing that
// keeps its looks.
struct Repaint {
    Window window = Window::None;
    QString typed;
    std::function<void(forms::Form &, ScriptedRandom &)> before;
    std::function<void(forms::Form &, ScriptedRandom &)> tick;
    std::function<QRegion(forms::Form &)> atLeast;
    std::function<QRegion(forms::Form &)> atMost;
};

// What a window shows of everything its animations and the contrast change:
// each label's stored and drawn colours, each shape's kind and colour and
// the shape as drawn, the colours of its own area and of its text box.
struct Look {
    QStringList colours;
    QList<QImage> shapes;

    bool operator==(const Look &other) const
    {
        return colours == other.colours && shapes == other.shapes;
    }
};

// The controls of one class; some have no meta-object to be found by.
template <class Control>
QList<Control *> controlsOf(forms::Form &form)
{
    QList<Control *> found;
    for (QWidget *widget : form.findChildren<QWidget *>())
        if (auto *control = dynamic_cast<Control *>(widget))
            found.append(control);
    return found;
}

QString named(const QColor &color) { return color.name(QColor::HexArgb); }

Look lookOf(forms::Form &form)
{
    Look look;
    for (const forms::Label *label : form.findChildren<forms::Label *>())
        look.colours << QStringLiteral("label %1 on %2, drawn %3 on %4")
                            .arg(label->foreColor(), 8, 16)
                            .arg(label->backColor(), 8, 16)
                            .arg(named(label->palette().color(QPalette::WindowText)),
                                 named(label->palette().color(QPalette::Window)));
    for (forms::Shape *shape : controlsOf<forms::Shape>(form)) {
        look.colours
            << QStringLiteral("shape %1 in %2").arg(shape->shape()).arg(shape->backColor());
        look.shapes << shape->grab().toImage();
    }
    look.colours << named(form.client()->palette().color(QPalette::Window));
    for (const forms::TextBox *box : controlsOf<forms::TextBox>(form))
        look.colours << named(box->palette().color(QPalette::Text)) +
                            named(box->palette().color(QPalette::Base));
    return look;
}

// The timers of a window's animations.
QList<QTimer *> animationsOf(Window window, forms::Form &form)
{
    switch (window) {
    case Window::Main:
        return {&as<Form1>(form).Timer1, &as<Form1>(form).Timer2, &as<Form1>(form).Timer3};
    case Window::Pause:
        return {&as<frminterpreting>(form).Timer3};
    case Window::Result:
        return {&as<Form2>(form).Timer1};
    case Window::Notice:
        return {&as<frmillegal>(form).Timer1};
    case Window::About:
    case Window::None:
        break;
    }
    return {};
}

// How the window looks in a program held still from its start.
Look lookHeldStill(Window window, const QString &typed)
{
    TestProgram reference(desktop::Motion::Reduced);
    forms::Form *form = reachAndHold(reference, window, typed);
    return form ? lookOf(*form) : Look{{QStringLiteral("no window")}, {}};
}

// Whether a colour lies between two others, as antialiased text drawn in
// one on the other does, within a rounding step.
bool blendOf(QRgb pixel, const QColor &a, const QColor &b)
{
    const int channels[3][3] = {{qRed(pixel), a.red(), b.red()},
                                {qGreen(pixel), a.green(), b.green()},
                                {qBlue(pixel), a.blue(), b.blue()}};
    std::optional<double> share;
    for (const auto &[value, from, to] : channels) {
        if (from == to) {
            if (std::abs(value - from) > 2)
                return false;
            continue;
        }
        const double part = double(value - from) / (to - from);
        if (part < -0.02 || part > 1.02 || (share && std::abs(*share - part) > 0.05))
            return false;
        share = part;
    }
    return true;
}

const char *const windowRows[] = {"main window", "pause", "result", "notice", "About"};

void addWindowRows()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("typed");
    QTest::newRow(windowRows[0]) << Window::Main << QStringLiteral("Ann");
    QTest::newRow(windowRows[1]) << Window::Pause << QStringLiteral("Mary Ann");
    QTest::newRow(windowRows[2]) << Window::Result << QStringLiteral("Mary Ann");
    QTest::newRow(windowRows[3]) << Window::Notice << QStringLiteral("Ma1");
    QTest::newRow(windowRows[4]) << Window::About << QStringLiteral("Ann");
}

} // namespace

Q_DECLARE_METATYPE(Flash)
Q_DECLARE_METATYPE(Repaint)

class TestAnimations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { forms::registerFonts(); }
    void flashingLabelTakesOneDraw_data();
    void flashingLabelTakesOneDraw();
    void flashingLabelStaysWithinItsPalette_data();
    void flashingLabelStaysWithinItsPalette();
    void everyWindowKeepsStill_data();
    void everyWindowKeepsStill();
    void tickRepaintsWhatItChanges_data();
    void tickRepaintsWhatItChanges();
    void reducedMotionTurnedOnWhileUp_data();
    void reducedMotionTurnedOnWhileUp();
    void highContrastDrawsFixedColours_data();
    void highContrastDrawsFixedColours();
    void holdStillKeyHoldsEveryWindowStill_data();
    void holdStillKeyHoldsEveryWindowStill();
    void holdStillKeyWithAModifierIsLeftAlone_data();
    void holdStillKeyWithAModifierIsLeftAlone();
};

static void addFlashColumns()
{
    QTest::addColumn<Flash>("flash");
    QTest::newRow("main window's Okay")
        << Flash{Window::Main, QString(),
                 [](forms::Form &f) -> forms::Label & { return as<Form1>(f).lblOkay; },
                 [](forms::Form &f) { as<Form1>(f).Timer3_Timer(); }, 10};
    QTest::newRow("pause's label")
        << Flash{Window::Pause, QStringLiteral("Mary"),
                 [](forms::Form &f) -> forms::Label & { return as<frminterpreting>(f).Label1; },
                 [](forms::Form &f) { as<frminterpreting>(f).Timer3_Timer(); }, 5};
    QTest::newRow("result's Again")
        << Flash{Window::Result, QStringLiteral("Mary Ann"),
                 [](forms::Form &f) -> forms::Label & { return as<Form2>(f).Label3; },
                 [](forms::Form &f) { as<Form2>(f).Timer1_Timer(); }, 10};
    QTest::newRow("notice's Okay")
        << Flash{Window::Notice, QStringLiteral("Ma1"),
                 [](forms::Form &f) -> forms::Label & { return as<frmillegal>(f).Label2; },
                 [](forms::Form &f) { as<frmillegal>(f).Timer1_Timer(); }, 10};
}

void TestAnimations::flashingLabelTakesOneDraw_data() { addFlashColumns(); }

// How a draw rounds is the toolkit's; the draw 0.7 tells k = 10 (7) from
// k = 5 (3.5 gives 4).
void TestAnimations::flashingLabelTakesOneDraw()
{
    QFETCH(Flash, flash);
    TestProgram t;
    forms::Form *form = reach(t, flash.window, flash.typed);
    QVERIFY(form);
    forms::Label &label = flash.label(*form);
    const forms::OleColor back = label.backColor();
    const auto beside = coloursBeside(*form, label);
    const int ticks = flash.window == Window::Pause ? as<frminterpreting>(*form).tickCount : 0;
    t.random.script({0.7, 0.25});
    flash.tick(*form);

    const forms::OleColor entry = forms::paletteColor(flash.k == 5 ? 4 : 7);
    QCOMPARE(label.foreColor(), entry);
    QCOMPARE(label.palette().color(QPalette::WindowText), forms::toQColor(entry));
    QCOMPARE(label.backColor(), back);
    QCOMPARE(t.random.next(), 0.25);
    QCOMPARE(coloursBeside(*form, label), beside);
    // The flash is not the pause's count.
    if (flash.window == Window::Pause)
        QCOMPARE(as<frminterpreting>(*form).tickCount, ticks);
}

void TestAnimations::flashingLabelStaysWithinItsPalette_data() { addFlashColumns(); }

void TestAnimations::flashingLabelStaysWithinItsPalette()
{
    QFETCH(Flash, flash);
    TestProgram t;
    forms::Form *form = reach(t, flash.window, flash.typed);
    QVERIFY(form);
    forms::Label &label = flash.label(*form);
    const auto beside = coloursBeside(*form, label);
    checkFlashesThroughPalette(t, label, flash.k, [&] {
        flash.tick(*form);
        QCOMPARE(coloursBeside(*form, label), beside);
    });
}

void TestAnimations::everyWindowKeepsStill_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<Road>("road");
    QTest::addColumn<QString>("typed");
    for (const auto &[name, road] : mainWindowRoads)
        QTest::addRow("main window %s", name) << Window::Main << road << QString();
    QTest::newRow("pause") << Window::Pause << Road::AtStart << QStringLiteral("Mary Ann");
    QTest::newRow("result") << Window::Result << Road::AtStart << QStringLiteral("Mary Ann");
    for (const auto &[name, typed] : noticeRoads)
        QTest::addRow("notice %s", name) << Window::Notice << Road::AtStart << typed;
    QTest::newRow("About") << Window::About << Road::AtStart << QStringLiteral("Ann");
}

void TestAnimations::everyWindowKeepsStill()
{
    QFETCH(Window, window);
    QFETCH(Road, road);
    QFETCH(QString, typed);
    TestProgram t(desktop::Motion::Reduced);
    if (window == Window::Main)
        mainWindowBy(t, road);
    else
        reach(t, window, typed);
    QVERIFY_SETTLED_ON(t, window, QByteArray("on the way"));
    // Only a main window disturbed by hand on its road has drawn.
    const int draws = t.random.draws();
    if (window != Window::Main || road == Road::AtStart)
        QCOMPARE(draws, 0);
    // Between two input events nothing of the window waits on a timer,
    // the caret's blink included, but the pause's count.
    forms::Form &shown = *formOf(t.program, window);
    QVERIFY(QTest::qWaitForWindowActive(&shown)); // the caret blinks only there
    QObjectList parts = shown.findChildren<QObject *>();
    parts.prepend(&shown);
    for (QObject *part : std::as_const(parts)) {
        const bool count =
            window == Window::Pause && part == &static_cast<frminterpreting &>(shown).Timer2;
        const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(part);
        QVERIFY2(timers.isEmpty() != count, part->metaObject()->className());
    }
    if (window == Window::Pause)
        QVERIFY(parts.contains(&static_cast<frminterpreting &>(shown).Timer2));

    switch (window) {
    case Window::Main: {
        Form1 &form = *t.program.form1.get();
        for (const QTimer *timer : {&form.Timer1, &form.Timer2, &form.Timer3})
            QVERIFY(!timer->isActive());
        QCOMPARE(form.Label1.foreColor(), forms::COLOR_GRAYTEXT);
        QCOMPARE(form.Shape1.shape(), 0);
        QCOMPARE(form.Shape1.backColor(), navy);
        QCOMPARE(form.lblOkay.foreColor(), cyan);
        QCOMPARE(form.focusWidget(), &form.Text1);

        QTest::keyClicks(&form.Text1, "Mary Ann");
        QCOMPARE(t.state.logPos, 8);
        QTest::keyClick(&form.Text1, Qt::Key_Return);
        QVERIFY_SETTLED_ON(t, Window::Pause, QByteArray("after Enter"));
        QCOMPARE(t.state.personalityNo, 1);
        break;
    }
    case Window::Pause: {
        // With the window's real timers: the pause ticks on, its label does not.
        QPointer<frminterpreting> pause = t.program.interpreting.get();
        QVERIFY(pause->Timer2.isActive());
        QVERIFY(!pause->Timer3.isActive());
        QList<int> ticks;
        QList<forms::OleColor> colours;
        // Runs after the window's own handler, which is connected first.
        connect(&pause->Timer2, &QTimer::timeout, pause, [&] {
            ticks.append(pause->tickCount);
            colours.append(pause->Label1.foreColor());
        });

        QTRY_VERIFY_WITH_TIMEOUT(t.program.form2.isLoaded(), 20000);
        QCOMPARE(ticks, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(colours, QList<forms::OleColor>(7, teal));
        QVERIFY_SETTLED_ON(t, Window::Result, QByteArray("after the pause"));
        QVERIFY(pause.isNull());
        Form2 &result = *t.program.form2.get();
        QCOMPARE(result.Label2.caption(), QStringLiteral("Your Personality is No. 1"));
        QVERIFY(!result.Timer1.isActive());
        break;
    }
    case Window::Result: {
        Form2 &result = *t.program.form2.get();
        QVERIFY(result.isVisible());
        QVERIFY(!result.Timer1.isActive());
        QCOMPARE(result.Label3.foreColor(), cyan);
        QCOMPARE(result.Label4.foreColor(), cyan);
        QCOMPARE(result.Label2.caption(), QStringLiteral("Your Personality is No. 1"));

        QTest::keyClick(&result, Qt::Key_Return);
        QVERIFY_SETTLED_ON(t, Window::Main, QByteArray("after Enter"));
        QCOMPARE(t.state.personalityNo, 0);
        QVERIFY(!t.program.form1.get()->Timer2.isActive());
        break;
    }
    case Window::Notice: {
        frmillegal &notice = *t.program.illegal.get();
        QVERIFY(notice.isVisible());
        QVERIFY(!notice.Timer1.isActive());
        QCOMPARE(notice.Label2.foreColor(), cyan);
        QCOMPARE(notice.Label1.foreColor(), cyan);

        QTest::keyClick(&notice, Qt::Key_Return);
        QVERIFY_SETTLED_ON(t, Window::Main, QByteArray("after Enter"));
        break;
    }
    case Window::About:
        // It has no animation; a key leads back as it does animated.
        QTest::keyClick(t.program.about.get(), Qt::Key_Return);
        QVERIFY_SETTLED_ON(t, Window::Main, QByteArray("after Enter"));
        break;
    case Window::None:
        QFAIL("no window to check");
    }
    QCOMPARE(t.random.draws(), draws);
}

void TestAnimations::tickRepaintsWhatItChanges_data()
{
    QTest::addColumn<Repaint>("repaint");
    const auto none = [](forms::Form &) { return QRegion(); };
    // Each flashing label: a draw that keeps its colour, then one that does
    // or does not change it; 0.7 and 0.1 give entries 7 and 1 for k = 10,
    // 4 and 0 for k = 5.
    struct Flashing {
        const char *name;
        Window window;
        QString typed;
        std::function<forms::Label &(forms::Form &)> label;
        std::function<void(forms::Form &)> tick;
    };
    const Flashing flashing[] = {
        {"main window's Okay", Window::Main, QString(),
         [](forms::Form &f) -> forms::Label & { return as<Form1>(f).lblOkay; },
         [](forms::Form &f) { as<Form1>(f).Timer3_Timer(); }},
        {"pause's label", Window::Pause, QStringLiteral("Mary"),
         [](forms::Form &f) -> forms::Label & { return as<frminterpreting>(f).Label1; },
         [](forms::Form &f) { as<frminterpreting>(f).Timer3_Timer(); }},
        {"result's Again", Window::Result, QStringLiteral("Mary Ann"),
         [](forms::Form &f) -> forms::Label & { return as<Form2>(f).Label3; },
         [](forms::Form &f) { as<Form2>(f).Timer1_Timer(); }},
        {"notice's Okay", Window::Notice, QStringLiteral("Ma1"),
         [](forms::Form &f) -> forms::Label & { return as<frmillegal>(f).Label2; },
         [](forms::Form &f) { as<frmillegal>(f).Timer1_Timer(); }},
    };
    for (const Flashing &f : flashing) {
        const auto before = [tick = f.tick](forms::Form &form, ScriptedRandom &random) {
            random.script({0.7});
            tick(form);
        };
        const auto label = [label = f.label](forms::Form &form) {
            return QRegion(placeIn(form, label(form)));
        };
        QTest::addRow("%s in a new colour: the label alone", f.name)
            << Repaint{f.window,
                       f.typed,
                       before,
                       [tick = f.tick](forms::Form &form, ScriptedRandom &random) {
                           random.script({0.1});
                           tick(form);
                       },
                       label,
                       label};
        QTest::addRow("%s in the same colour: nothing", f.name)
            << Repaint{f.window,
                       f.typed,
                       before,
                       [tick = f.tick](forms::Form &form, ScriptedRandom &random) {
                           random.script({0.7});
                           tick(form);
                       },
                       none,
                       none};
    }

    // The background shape, from a blue square (draws 0.2, 0.2): kinds
    // 0 to 5 and colours 0 to 5 come from draws of 0, 0.2, 0.4, 0.6, 0.8
    // and 0.99 times 5. A square kind is the shape's height wide, centred
    // on the window; its outline may blend into the pixel beside it.
    const auto shape = [](forms::Form &form) { return placeIn(form, as<Form1>(form).Shape1); };
    const auto square = [shape](forms::Form &form) {
        const QRect whole = shape(form);
        const int side = whole.height();
        return QRect(whole.x() + (whole.width() - side) / 2, whole.y(), side, side) &
               form.client()->geometry();
    };
    const auto blueSquare = [](forms::Form &form, ScriptedRandom &random) {
        random.script({0.2, 0.2});
        as<Form1>(form).Timer2_Timer();
    };
    const auto shapeTick = [](double kind, double colour) {
        return [kind, colour](forms::Form &form, ScriptedRandom &random) {
            random.script({kind, colour});
            as<Form1>(form).Timer2_Timer();
        };
    };
    const auto within = [](auto area) {
        return [area](forms::Form &form) { return QRegion(area(form).adjusted(-1, -1, 1, 1)); };
    };
    const auto client = [](forms::Form &form) { return QRegion(form.client()->geometry()); };
    QTest::newRow("a square turned circle: the square alone")
        << Repaint{Window::Main,
                   QString(),
                   blueSquare,
                   shapeTick(0.6, 0.2),
                   [square](forms::Form &f) { return QRegion(square(f)); },
                   within(square)};
    QTest::newRow("a square in a new colour: the square alone")
        << Repaint{Window::Main,
                   QString(),
                   blueSquare,
                   shapeTick(0.2, 0.4),
                   [square](forms::Form &f) { return QRegion(square(f)); },
                   within(square)};
    QTest::newRow("a square turned rectangle: the whole window")
        << Repaint{Window::Main, QString(), blueSquare, shapeTick(0.0, 0.2), client, client};
    QTest::newRow("a rectangle turned square: the whole window")
        << Repaint{Window::Main,        QString(), [](forms::Form &, ScriptedRandom &) {},
                   shapeTick(0.2, 0.0), client,    client};
    QTest::newRow("a square turned oval: the whole window")
        << Repaint{Window::Main, QString(), blueSquare, shapeTick(0.4, 0.2), client, client};
    QTest::newRow("the same square in the same colour: nothing")
        << Repaint{Window::Main, QString(), blueSquare, shapeTick(0.2, 0.2), none, none};
    QTest::newRow("the title's colour: the title alone")
        << Repaint{Window::Main,
                   QString(),
                   [](forms::Form &, ScriptedRandom &) {},
                   [](forms::Form &form, ScriptedRandom &) { as<Form1>(form).Timer1_Timer(); },
                   [](forms::Form &f) { return QRegion(placeIn(f, as<Form1>(f).Label1)); },
                   [](forms::Form &f) { return QRegion(placeIn(f, as<Form1>(f).Label1)); }};
}

// On a still window, driven by its handlers alone, so that only the change
// repaints: no caret blinks with reduced motion.
void TestAnimations::tickRepaintsWhatItChanges()
{
    QFETCH(Repaint, repaint);
    TestProgram t(desktop::Motion::Reduced);
    forms::Form *form = reach(t, repaint.window, repaint.typed);
    QVERIFY(form);
    QVERIFY(quiet(*form));
    repaintedBy(*form, [&] { repaint.before(*form, t.random); });
    const QRegion painted = repaintedBy(*form, [&] { repaint.tick(*form, t.random); });
    const QRegion atLeast = repaint.atLeast(*form) - markerOf(*form);
    const QRegion atMost = repaint.atMost(*form);
    QVERIFY2((atLeast - painted).isEmpty(),
             qPrintable(QStringLiteral("not repainted: %1").arg((atLeast - painted).rectCount())));
    QVERIFY2((painted - atMost).isEmpty(),
             qPrintable(QStringLiteral("repainted beyond: %1 rectangles, bounded by %2,%3 %4x%5")
                            .arg((painted - atMost).rectCount())
                            .arg((painted - atMost).boundingRect().x())
                            .arg((painted - atMost).boundingRect().y())
                            .arg((painted - atMost).boundingRect().width())
                            .arg((painted - atMost).boundingRect().height())));
}

void TestAnimations::reducedMotionTurnedOnWhileUp_data() { addWindowRows(); }

// Turned on, every animation stops at once and the window shows what it
// would have shown had reduced motion been on from the start; turned off,
// the animations run again. Whatever else runs (the pause's count) runs on.
void TestAnimations::reducedMotionTurnedOnWhileUp()
{
    QFETCH(Window, window);
    QFETCH(QString, typed);
    QStyleHints &hints = *QGuiApplication::styleHints();
    const int flashTime = hints.cursorFlashTime();
    const Look still = lookHeldStill(window, typed);
    TestProgram t;
    forms::Form *form = reachAndHold(t, window, typed);
    QVERIFY(form);
    const QList<QTimer *> animations = animationsOf(window, *form);
    for (const QTimer *timer : animations)
        QVERIFY(timer->isActive());
    // Every draw 0.9: red, a rounded rectangle, unlike the design.
    t.random.script(QList<double>(100000, 0.9));
    if (!animations.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(!(lookOf(*form) == still), 20000);

    t.program.setLooks(desktop::Motion::Reduced, desktop::Contrast::Design);
    for (const QTimer *timer : animations)
        QVERIFY(!timer->isActive());
    QCOMPARE(lookOf(*form).colours, still.colours);
    QVERIFY(lookOf(*form) == still);
    QCOMPARE(hints.cursorFlashTime(), 0);
    if (window == Window::Pause)
        QVERIFY(as<frminterpreting>(*form).Timer2.isActive());

    const int draws = t.random.draws();
    t.program.setLooks(desktop::Motion::Animated, desktop::Contrast::Design);
    for (const QTimer *timer : animations)
        QVERIFY(timer->isActive());
    QCOMPARE(hints.cursorFlashTime(), flashTime);
    if (!animations.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(t.random.draws() > draws, 20000);
    QVERIFY_SETTLED_ON(t, window, QByteArray("after the changes"));
}

void TestAnimations::highContrastDrawsFixedColours_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("atStart");
    // The desktop's text and window colours, the pair high contrast takes.
    QTest::addColumn<QColor>("desktopText");
    QTest::addColumn<QColor>("desktopWindow");
    const struct {
        const char *name;
        QColor text;
        QColor window;
    } desktops[] = {
        // GNOME's HighContrastInverse: the drawing toolkit's own black (a
        // border, an outline) would be lost on it.
        {"white on black", Qt::white, Qt::black},
        // GNOME's HighContrast: the design's navy, left anywhere, is about
        // as dark as its text.
        {"black on white", Qt::black, Qt::white},
    };
    for (const auto &[desktop, text, back] : desktops) {
        for (const bool atStart : {true, false}) {
            const char *when = atStart ? "from the start" : "turned on while up";
            QTest::addRow("main window, %s, %s", desktop, when)
                << Window::Main << QStringLiteral("Ann") << atStart << text << back;
            QTest::addRow("pause, %s, %s", desktop, when)
                << Window::Pause << QStringLiteral("Mary Ann") << atStart << text << back;
            QTest::addRow("result, %s, %s", desktop, when)
                << Window::Result << QStringLiteral("Mary Ann") << atStart << text << back;
            QTest::addRow("notice, %s, %s", desktop, when)
                << Window::Notice << QStringLiteral("Ma1") << atStart << text << back;
            QTest::addRow("About, %s, %s", desktop, when)
                << Window::About << QStringLiteral("Ann") << atStart << text << back;
        }
    }
}

// Every text and shape, the border, the drawn title bar and the selected
// text in the two fixed colours, at 7:1 or more, nothing moving; the stored
// colours, the texts and the layout those of the design. Turned off, the
// window draws its design colours again.
void TestAnimations::highContrastDrawsFixedColours()
{
    QFETCH(Window, window);
    QFETCH(QString, typed);
    QFETCH(bool, atStart);
    QFETCH(QColor, desktopText);
    QFETCH(QColor, desktopWindow);
    // Only the two colours the theme gives: the rest of the palette, the
    // selection's among it, stays as an ordinary theme has it.
    const QPalette desktopPalette = QGuiApplication::palette();
    QPalette highContrast = desktopPalette;
    highContrast.setColor(QPalette::WindowText, desktopText);
    highContrast.setColor(QPalette::Window, desktopWindow);
    QGuiApplication::setPalette(highContrast);
    const auto restore = qScopeGuard([&] { QGuiApplication::setPalette(desktopPalette); });
    const Look design = lookHeldStill(window, typed);
    // Drawn title bars, as on Wayland, where the toolkit draws the caption.
    TestProgram t(desktop::Motion::Animated, desktop::TitleBars::Drawn);
    if (atStart)
        t.program.setLooks(desktop::Motion::Animated, desktop::Contrast::High);
    forms::Form *form = reachAndHold(t, window, typed);
    QVERIFY(form);
    if (!atStart)
        t.program.setLooks(desktop::Motion::Animated, desktop::Contrast::High);

    const forms::ContrastColors colours = forms::highContrastColors(QGuiApplication::palette());
    QCOMPARE(colours.text, desktopText);
    QCOMPARE(colours.back, desktopWindow);
    QCOMPARE(t.program.motion(), desktop::Motion::Reduced);
    for (const QTimer *timer : animationsOf(window, *form))
        QVERIFY(!timer->isActive());
    for (const forms::Label *label : form->findChildren<forms::Label *>()) {
        QCOMPARE(label->palette().color(QPalette::WindowText), colours.text);
        QCOMPARE(label->palette().color(QPalette::Window), colours.back);
    }
    QCOMPARE(form->client()->palette().color(QPalette::Window), colours.back);
    for (forms::TextBox *box : controlsOf<forms::TextBox>(*form)) {
        QCOMPARE(box->palette().color(QPalette::Text), colours.text);
        QCOMPARE(box->palette().color(QPalette::Base), colours.back);
        // The selection is drawn too.
        QVERIFY(!box->text().isEmpty());
        box->selectAll();
        const QPalette &drawnWith = box->palette();
        QVERIFY(forms::contrastRatio(drawnWith.color(QPalette::Highlight),
                                     drawnWith.color(QPalette::HighlightedText)) >=
                forms::highContrastRatio);
    }
    // The window's picture in its title bar is a picture, as its own are.
    form->setWindowIcon(QIcon());
    // Drawn: every pixel of the window, its pictures aside, is one of the
    // two colours or a blend of them: its border, its title bar, its own
    // area.
    QImage drawn = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    {
        QPainter cover(&drawn);
        for (const forms::Image *picture : controlsOf<forms::Image>(*form))
            cover.fillRect(QRect(picture->mapTo(form, QPoint()), picture->size()), colours.back);
    }
    // The border, where the toolkit draws one, is seen on the window's back.
    if (form->client()->geometry().topLeft() != QPoint())
        QCOMPARE(drawn.pixelColor(0, 0), colours.text);
    // The drawn caption is seen on its bar.
    for (forms::DrawnTitleBar *bar : controlsOf<forms::DrawnTitleBar>(*form)) {
        const QImage caption = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(caption.pixelColor(0, 0), colours.back);
        bool captionSeen = false;
        for (int y = 0; y < caption.height() && !captionSeen; ++y)
            for (int x = 0; x < caption.width() && !captionSeen; ++x)
                captionSeen = caption.pixelColor(x, y) == colours.text;
        QVERIFY(captionSeen);
    }
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            QVERIFY2(blendOf(drawn.pixel(x, y), colours.text, colours.back),
                     qPrintable(QStringLiteral("%1 at %2,%3")
                                    .arg(named(drawn.pixelColor(x, y)))
                                    .arg(x)
                                    .arg(y)));
    // A shape is outlined in the text's colour, seen on its background.
    for (forms::Shape *shape : controlsOf<forms::Shape>(*form))
        QCOMPARE(shape->grab().toImage().pixelColor(0, 0), colours.text);
    // What the controls store stays the design's.
    const auto stored = [](const Look &look) {
        QStringList lines;
        for (const QString &line : look.colours)
            if (line.startsWith(QLatin1String("label")) || line.startsWith(QLatin1String("shape")))
                lines.append(line.section(QStringLiteral(", drawn"), 0, 0));
        return lines;
    };
    QCOMPARE(stored(lookOf(*form)), stored(design));

    t.program.setLooks(desktop::Motion::Reduced, desktop::Contrast::Design);
    QCOMPARE(lookOf(*form).colours, design.colours);
    QVERIFY(lookOf(*form) == design);
    QVERIFY_SETTLED_ON(t, window, QByteArray("after the changes"));
}

void TestAnimations::holdStillKeyHoldsEveryWindowStill_data() { addWindowRows(); }

// F2 holds the window still at once, as reduced motion turned on does, and
// every window after it, whatever the desktop says from then on. In the
// main window it never reaches the name box; in About it continues, as any
// key does there.
void TestAnimations::holdStillKeyHoldsEveryWindowStill()
{
    QFETCH(Window, window);
    QFETCH(QString, typed);
    QStyleHints &hints = *QGuiApplication::styleHints();
    const Look still = lookHeldStill(window, typed);
    TestProgram t;
    forms::Form *form = reachAndHold(t, window, typed);
    QVERIFY(form);
    const QList<QTimer *> animations = animationsOf(window, *form);
    // Every draw 0.9: red, a rounded rectangle, unlike the design.
    t.random.script(QList<double>(100000, 0.9));
    if (!animations.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(!(lookOf(*form) == still), 20000);

    const bool inTheBox = window == Window::Main;
    QWidget *target = form;
    if (inTheBox)
        target = &as<Form1>(*form).Text1;
    // With a character attached, as some keymaps give a function key: the
    // box takes none of it.
    QTest::sendKeyEvent(QTest::Click, target, Qt::Key_F2, QStringLiteral("~"), Qt::NoModifier);
    if (window == Window::About) {
        QVERIFY_SETTLED_ON(t, Window::Main, QByteArray("after F2 in About"));
        window = Window::Main;
        form = t.program.form1.get();
        QVERIFY(lookOf(*form) == lookHeldStill(window, {}));
    } else {
        QVERIFY_SETTLED_ON(t, window, QByteArray("after F2"));
        QCOMPARE(lookOf(*form).colours, still.colours);
        QVERIFY(lookOf(*form) == still);
    }
    if (inTheBox) {
        QCOMPARE(as<Form1>(*form).Text1.text(), typed);
        QCOMPARE(t.state.logPos, std::int16_t(typed.size()));
    }
    QCOMPARE(hints.cursorFlashTime(), 0);

    // The desktop asks for movement, then high contrast comes and goes.
    t.program.setLooks(desktop::Motion::Animated, desktop::Contrast::Design);
    t.program.setLooks(desktop::Motion::Animated, desktop::Contrast::High);
    t.program.setLooks(desktop::Motion::Animated, desktop::Contrast::Design);
    for (const QTimer *timer : animationsOf(window, *form))
        QVERIFY(!timer->isActive());
    QCOMPARE(hints.cursorFlashTime(), 0);
    if (window == Window::Pause)
        QVERIFY(as<frminterpreting>(*form).Timer2.isActive());

    // The next window comes up still as well.
    const int draws = t.random.draws();
    Window next = Window::Main;
    switch (window) {
    case Window::Main:
        // Back from About the box is empty, and Okay shows the notice.
        next = as<Form1>(*form).Text1.text().isEmpty() ? Window::Notice : Window::Pause;
        QTest::keyClick(&as<Form1>(*form).Text1, Qt::Key_Return);
        break;
    case Window::Pause:
        as<frminterpreting>(*form).tickCount = 0;
        tickPause(as<frminterpreting>(*form), 7);
        next = Window::Result;
        break;
    case Window::Result:
    case Window::Notice:
        QTest::keyClick(form, Qt::Key_Return);
        break;
    case Window::About:
    case Window::None:
        QFAIL("no window to leave");
    }
    QVERIFY_SETTLED_ON(t, next, QByteArray("after leaving"));
    forms::Form &after = *formOf(t.program, next);
    for (const QTimer *timer : animationsOf(next, after))
        QVERIFY(!timer->isActive());
    QCOMPARE(t.random.draws(), draws);
    QCOMPARE(hints.cursorFlashTime(), 0);
    QVERIFY(after.accessibleDescription().endsWith(holdStillHint()));
}

void TestAnimations::holdStillKeyWithAModifierIsLeftAlone_data()
{
    QTest::addColumn<int>("modifier");
    QTest::newRow("Shift+F2") << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+F2") << int(Qt::ControlModifier);
    QTest::newRow("Alt+F2") << int(Qt::AltModifier);
    QTest::newRow("Meta+F2") << int(Qt::MetaModifier);
}

// With a modifier F2 is some other command: the windows move on.
void TestAnimations::holdStillKeyWithAModifierIsLeftAlone()
{
    QFETCH(int, modifier);
    TestProgram t;
    Form1 &form = *reach<Form1>(t, QStringLiteral("Ann"));
    QTest::keyClick(&form.Text1, Qt::Key_F2, Qt::KeyboardModifiers(modifier));
    QVERIFY_SETTLED_ON(t, Window::Main, QByteArray("after the chord"));
    QCOMPARE(t.program.motion(), desktop::Motion::Animated);
    for (const QTimer *timer : animationsOf(Window::Main, form))
        QVERIFY(timer->isActive());
    QCOMPARE(form.Text1.text(), QStringLiteral("Ann"));
    QCOMPARE(t.state.logPos, 3);
}

QTEST_MAIN(TestAnimations)
#include "tst_animations.moc"
