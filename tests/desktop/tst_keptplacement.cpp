// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QtTest>
#include <memory>
#include <optional>

#include "desktop/keptplacement.h"

// The timing of a window kept centred and in place, against a scripted
// window manager and an alarm the test rings itself: what is asked of the
// manager at each step, and where the window is and whether it is seen.

namespace {

constexpr QSize windowSize(300, 200);
const QRect primaryArea(0, 0, 1000, 800);
// A second screen right of the primary, where the pointer is.
const QRect pointerArea(1000, 0, 800, 600);
// A title bar 30 high and 4-pixel borders.
const QMargins titleFrame(4, 30, 4, 4);

// Where a window of windowSize is placed by its client area, centred in
// area with frame around it.
QPoint centred(const QRect &area, const QMargins &frame)
{
    const QSize outer = windowSize.grownBy(frame);
    return area.topLeft() +
           QPoint((area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2) +
           QPoint(frame.left(), frame.top());
}

// A window manager of the test's own: it tells the frame before mapping or
// only after so many checks of a mapped window (or never), may drop the
// first put-backs asked of it, and has a pointer button held for the first
// checks of it.
class ScriptedManager final : public desktop::WindowSystem {
public:
    int screens = 1;
    bool pointerOnAScreen = true;
    mutable int pointerAsks = 0;

    std::optional<QMargins> announced;
    std::optional<QMargins> framed;
    // How many times the mapped window's frame is asked for before it is told.
    int framedAfter = 0;
    int frameAsks = 0;

    // The client area where the manager has it, once it has placed or
    // moved it; until then, where Qt put it. Without a window system of its
    // own, only Qt's geometry tells and moves.
    bool qtOnly = false;
    std::optional<QPoint> at;
    // A put-back goes to the manager, which carries it out (or drops it)
    // when it gets to it: before the next check.
    std::optional<QPoint> requested;
    int dropPutBacks = 0;
    int putBackAsks = 0;
    int heldChecks = 0;
    int putBacksWhileHeld = 0;

    bool transparent = false;
    QList<bool> seenCalls;

    int screenCount() const override { return screens; }
    std::optional<QRect> areaUnderPointer() const override
    {
        ++pointerAsks;
        return pointerOnAScreen ? std::optional(pointerArea) : std::nullopt;
    }
    std::optional<QRect> primaryArea() const override { return ::primaryArea; }
    std::optional<QMargins> frameBeforeMap(QWidget &) override { return announced; }
    std::optional<QMargins> frame(QWidget &) override
    {
        return ++frameAsks > framedAfter ? framed : std::nullopt;
    }
    void setSeen(QWidget &, bool seen) override
    {
        seenCalls.append(seen);
        transparent = !seen;
    }
    std::optional<QPoint> clientOrigin(QWidget &window) override
    {
        if (qtOnly)
            return std::nullopt;
        return at.value_or(window.geometry().topLeft());
    }
    bool moveClient(QWidget &, QPoint origin) override
    {
        if (qtOnly)
            return false;
        ++putBackAsks;
        if (heldChecks > 0)
            ++putBacksWhileHeld;
        requested = origin;
        return true;
    }
    void acts()
    {
        if (!requested)
            return;
        if (dropPutBacks > 0)
            --dropPutBacks;
        else
            at = requested;
        requested.reset();
    }
    bool pointerButtonHeld() override { return heldChecks > 0 && heldChecks--; }
};

// The placement's one wait, on a clock of the test's own.
class ManualAlarm final : public desktop::Alarm {
public:
    // The wait asked for last, while it is still to come.
    std::optional<int> due;
    void start(int ms) override
    {
        due = ms;
        m_dueAt = m_now + ms;
    }
    bool isActive() const override { return due.has_value(); }
    // Time goes on to the wait's end, and it rings.
    void rings()
    {
        QVERIFY(due);
        m_now = m_dueAt;
        due.reset();
        ring();
    }
    // Time goes on by ms, and a wait over by then rings.
    void elapse(int ms)
    {
        const int until = m_now + ms;
        while (due && m_dueAt <= until)
            rings();
        m_now = until;
    }

private:
    int m_now = 0;
    int m_dueAt = 0;
};

class Memory final : public desktop::FrameMemory {
public:
    std::optional<QMargins> frame;
    std::optional<QMargins> lastTitleFrame() const override { return frame; }
    void setLastTitleFrame(const QMargins &value) override { frame = value; }
};

// One window with its placement, the manager and the alarm it sees.
struct Placed {
    explicit Placed(bool titleBar, Memory &memory)
        : window(nullptr, titleBar ? Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                   : Qt::Window | Qt::FramelessWindowHint)
    {
        window.setFixedSize(windowSize);
        auto ownManager = std::make_unique<ScriptedManager>();
        auto ownAlarm = std::make_unique<ManualAlarm>();
        manager = ownManager.get();
        alarm = ownAlarm.get();
        placement = std::make_unique<desktop::KeptPlacement>(
            window, memory, [this] { return live; }, std::move(ownManager), std::move(ownAlarm));
    }
    // Where the window's client area is, as the manager has it.
    QPoint where() { return manager->clientOrigin(window).value_or(window.geometry().topLeft()); }
    // Moved away by the manager or another client, as the window is told.
    void movedAway()
    {
        const QPoint away = where() + QPoint(40, 30);
        if (manager->qtOnly)
            window.move(away);
        else
            manager->at = away;
        placement->moved();
    }
    // The time a wait stands for: the manager and Qt do what they were
    // asked, then the placement checks.
    void waitedOut()
    {
        manager->acts();
        QCoreApplication::processEvents();
        alarm->rings();
    }
    // Until the placement waits no more, at most bound times.
    void waitedOutUntilQuiet(int bound = 1000)
    {
        for (int rung = 0; alarm->isActive() && rung < bound; ++rung)
            waitedOut();
    }

    QWidget window;
    bool live = true;
    ScriptedManager *manager = nullptr;
    ManualAlarm *alarm = nullptr;
    std::unique_ptr<desktop::KeptPlacement> placement;
};

} // namespace

Q_DECLARE_METATYPE(std::optional<QMargins>)

class TestKeptPlacement : public QObject {
    Q_OBJECT

private slots:
    void shownCentredWithTheFrameItExpects_data();
    void shownCentredWithTheFrameItExpects();
    void frameToldOnceMappedIsPlacedWith_data();
    void frameToldOnceMappedIsPlacedWith();
    void frameNeverToldIsWaitedForAndGivenUp();
    void nextWindowGuessesTheFrameLearnt_data();
    void nextWindowGuessesTheFrameLearnt();
    void centredOnTheScreenOfThePointer_data();
    void centredOnTheScreenOfThePointer();
    void movedWindowIsPutBackUntilItStays_data();
    void movedWindowIsPutBackUntilItStays();
    void refusalsCountAgainOnEveryMove();
    void movesWhileWaitedOutDoNotPutOffThePutBack();
    void resizedWindowKeepsItsCentre_data();
    void resizedWindowKeepsItsCentre();
    void alarmRingsOncePerStart();
    void windowLeftAloneOnceGone_data();
    void windowLeftAloneOnceGone();
};

void TestKeptPlacement::shownCentredWithTheFrameItExpects_data()
{
    QTest::addColumn<bool>("titleBar");
    QTest::addColumn<std::optional<QMargins>>("announced");
    QTest::addColumn<std::optional<QMargins>>("remembered");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<bool>("unseen");

    const std::optional<QMargins> none;
    QTest::newRow("no title bar: no frame, whatever the last window had")
        << false << none << std::optional(titleFrame) << centred(primaryArea, QMargins()) << false;
    QTest::newRow("frame told before mapping: the frame centred, seen at once")
        << true << std::optional(titleFrame) << none << centred(primaryArea, titleFrame) << false;
    QTest::newRow("frame told before mapping: it, not the last window's")
        << true << std::optional(titleFrame) << std::optional(QMargins(1, 2, 3, 4))
        << centred(primaryArea, titleFrame) << false;
    QTest::newRow("frame not told: mapped with the last window's, unseen")
        << true << none << std::optional(titleFrame) << centred(primaryArea, titleFrame) << true;
    QTest::newRow("frame not told, none known: mapped without one, unseen")
        << true << none << none << centred(primaryArea, QMargins()) << true;
}

void TestKeptPlacement::shownCentredWithTheFrameItExpects()
{
    QFETCH(bool, titleBar);
    QFETCH(std::optional<QMargins>, announced);
    QFETCH(std::optional<QMargins>, remembered);
    QFETCH(QPoint, place);
    QFETCH(bool, unseen);
    Memory memory;
    memory.frame = remembered;
    Placed placed(titleBar, memory);
    placed.manager->announced = announced;

    placed.placement->show();

    // Where and how it was mapped: nothing has been checked since.
    QVERIFY(placed.window.isVisible());
    QCOMPARE(placed.window.geometry(), QRect(place, windowSize));
    QCOMPARE(placed.manager->transparent, unseen);
    // Only a frame still to be told is waited for.
    QCOMPARE(placed.alarm->isActive(), unseen);
    if (unseen)
        QCOMPARE(*placed.alarm->due, desktop::KeptPlacement::frameWaitMs);
}

void TestKeptPlacement::frameToldOnceMappedIsPlacedWith_data()
{
    QTest::addColumn<std::optional<QMargins>>("remembered");
    QTest::addColumn<int>("framedAfter");
    QTest::addColumn<int>("dropped");
    QTest::addColumn<int>("putBacks");
    QTest::addColumn<bool>("back");

    const std::optional<QMargins> none;
    const std::optional<QMargins> wrong = QMargins(2, 20, 2, 2);
    const int refusals = desktop::KeptPlacement::maxPutBacks;
    QTest::newRow("guessed right, told at the first check: seen where it is")
        << std::optional(titleFrame) << 0 << 0 << 0 << true;
    QTest::newRow("guessed right, told after waits: seen where it is")
        << std::optional(titleFrame) << 7 << 0 << 0 << true;
    QTest::newRow("guessed wrong: put back with the frame, seen once there")
        << wrong << 3 << 0 << 1 << true;
    QTest::newRow("nothing to guess from: put back with the frame, seen once there")
        << none << 0 << 0 << 1 << true;
    QTest::newRow("guessed wrong, the put-back dropped: asked again, seen once there")
        << wrong << 0 << 1 << 2 << true;
    QTest::newRow("guessed wrong, every put-back refused: seen off centre in the end")
        << wrong << 0 << refusals + 10 << refusals << false;
}

void TestKeptPlacement::frameToldOnceMappedIsPlacedWith()
{
    QFETCH(std::optional<QMargins>, remembered);
    QFETCH(int, framedAfter);
    QFETCH(int, dropped);
    QFETCH(int, putBacks);
    QFETCH(bool, back);
    Memory memory;
    memory.frame = remembered;
    Placed placed(true, memory);
    placed.manager->framed = titleFrame;
    placed.manager->framedAfter = framedAfter;
    placed.manager->dropPutBacks = dropped;
    placed.placement->show();

    // Unseen for every check until the frame is told.
    for (int check = 0; check < framedAfter; ++check) {
        placed.waitedOut();
        QVERIFY(placed.manager->transparent);
        QCOMPARE(*placed.alarm->due, desktop::KeptPlacement::frameWaitMs);
    }
    placed.waitedOut();
    QCOMPARE(memory.frame, std::optional(titleFrame));
    // Seen only once the manager has it in place.
    if (putBacks > 0) {
        QVERIFY(placed.manager->transparent);
        QCOMPARE(*placed.alarm->due, desktop::KeptPlacement::putBackDelayMs);
    }
    placed.waitedOutUntilQuiet();
    QCOMPARE(placed.where() == centred(primaryArea, titleFrame), back);
    QCOMPARE(placed.manager->putBackAsks, putBacks);
    QCOMPARE(placed.manager->seenCalls, QList<bool>({false, true}));
    // And not asked again when later moves are put back.
    placed.movedAway();
    placed.waitedOutUntilQuiet();
    QCOMPARE(placed.manager->seenCalls, QList<bool>({false, true}));
}

void TestKeptPlacement::frameNeverToldIsWaitedForAndGivenUp()
{
    // Better off centre than never seen, once the manager has had a second;
    // and put back when moved, as a window whose frame is known.
    Memory memory;
    Placed placed(true, memory);
    placed.placement->show();
    const int waits = desktop::KeptPlacement::maxFrameWaits;
    for (int check = 1; check < waits; ++check) {
        placed.waitedOut();
        QVERIFY2(placed.manager->transparent,
                 qPrintable(QStringLiteral("seen at check %1").arg(check)));
    }
    placed.waitedOut();
    QVERIFY(!placed.manager->transparent);
    QVERIFY(!placed.alarm->isActive());
    QCOMPARE(placed.manager->frameAsks, waits);
    QCOMPARE(memory.frame, std::nullopt);
    QCOMPARE(placed.where(), centred(primaryArea, QMargins()));
    // Kept where it was placed all the same.
    placed.movedAway();
    placed.waitedOutUntilQuiet();
    QCOMPARE(placed.where(), centred(primaryArea, QMargins()));
    QCOMPARE(placed.manager->putBackAsks, 1);
}

void TestKeptPlacement::nextWindowGuessesTheFrameLearnt_data()
{
    QTest::addColumn<bool>("toldBeforeMapping");
    QTest::newRow("told before the first window was mapped") << true;
    QTest::newRow("told once the first window was mapped") << false;
}

void TestKeptPlacement::nextWindowGuessesTheFrameLearnt()
{
    QFETCH(bool, toldBeforeMapping);
    Memory memory;
    {
        Placed first(true, memory);
        if (toldBeforeMapping)
            first.manager->announced = titleFrame;
        else
            first.manager->framed = titleFrame;
        first.placement->show();
        first.waitedOutUntilQuiet();
        QCOMPARE(first.where(), centred(primaryArea, titleFrame));
    }
    // A window without a title bar between them neither tells nor forgets.
    {
        Placed frameless(false, memory);
        frameless.placement->show();
        frameless.waitedOutUntilQuiet();
    }
    // The next manager's answer comes late: the window is mapped with the
    // frame the first was given, already where it belongs.
    Placed next(true, memory);
    next.manager->framed = titleFrame;
    next.placement->show();
    QCOMPARE(next.window.geometry().topLeft(), centred(primaryArea, titleFrame));
    next.waitedOutUntilQuiet();
    QCOMPARE(next.manager->putBackAsks, 0);
}

void TestKeptPlacement::centredOnTheScreenOfThePointer_data()
{
    QTest::addColumn<int>("screens");
    QTest::addColumn<bool>("pointerOnAScreen");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("pointerAsked");

    QTest::newRow("one screen: the primary, the pointer not asked")
        << 1 << true << primaryArea << false;
    QTest::newRow("two screens: the pointer's") << 2 << true << pointerArea << true;
    QTest::newRow("three screens: the pointer's") << 3 << true << pointerArea << true;
    QTest::newRow("two screens, the pointer on neither: the primary")
        << 2 << false << primaryArea << true;
}

void TestKeptPlacement::centredOnTheScreenOfThePointer()
{
    QFETCH(int, screens);
    QFETCH(bool, pointerOnAScreen);
    QFETCH(QRect, area);
    QFETCH(bool, pointerAsked);
    Memory memory;
    Placed placed(true, memory);
    placed.manager->screens = screens;
    placed.manager->pointerOnAScreen = pointerOnAScreen;
    placed.manager->announced = titleFrame;
    placed.placement->show();
    QCOMPARE(placed.window.geometry().topLeft(), centred(area, titleFrame));
    QCOMPARE(placed.manager->pointerAsks > 0, pointerAsked);
}

void TestKeptPlacement::movedWindowIsPutBackUntilItStays_data()
{
    QTest::addColumn<bool>("announced");
    QTest::addColumn<bool>("qtOnly");
    QTest::addColumn<int>("dropped");
    QTest::addColumn<int>("heldChecks");
    QTest::addColumn<int>("putBacks");
    QTest::addColumn<bool>("back");

    const int refusals = desktop::KeptPlacement::maxPutBacks;
    QTest::newRow("put back once") << true << false << 0 << 0 << 1 << true;
    QTest::newRow("a put-back the manager dropped is asked again")
        << true << false << 1 << 0 << 2 << true;
    QTest::newRow("asked until the manager gives in") << true << false << 9 << 0 << 10 << true;
    QTest::newRow("the last put-back before giving up still counts")
        << true << false << refusals - 1 << 0 << refusals << true;
    QTest::newRow("a manager refusing every put-back has the last word")
        << true << false << refusals + 10 << 0 << refusals << false;
    QTest::newRow("a held button defers the put-back until let go")
        << true << false << 0 << 3 << 1 << true;
    QTest::newRow("frame told only once mapped: a held button still defers")
        << false << false << 0 << 3 << 1 << true;
    QTest::newRow("without the window system's own move, Qt moves it back")
        << true << true << 0 << 0 << 0 << true;
}

void TestKeptPlacement::movedWindowIsPutBackUntilItStays()
{
    QFETCH(bool, announced);
    QFETCH(bool, qtOnly);
    QFETCH(int, dropped);
    QFETCH(int, heldChecks);
    QFETCH(int, putBacks);
    QFETCH(bool, back);
    Memory memory;
    Placed placed(true, memory);
    placed.manager->qtOnly = qtOnly;
    if (announced) {
        placed.manager->announced = titleFrame;
    } else {
        // Guessed right, so placed without a put-back once told.
        memory.frame = titleFrame;
        placed.manager->framed = titleFrame;
    }
    placed.placement->show();
    placed.waitedOutUntilQuiet();
    const QPoint place = centred(primaryArea, titleFrame);
    QCOMPARE(placed.where(), place);
    QCOMPARE(placed.manager->putBackAsks, 0);

    placed.manager->dropPutBacks = dropped;
    placed.manager->heldChecks = heldChecks;
    placed.movedAway();
    // The move is waited out before anything is asked.
    QCOMPARE(*placed.alarm->due, desktop::KeptPlacement::putBackDelayMs);
    QCOMPARE(placed.manager->putBackAsks, 0);
    placed.waitedOutUntilQuiet();

    QCOMPARE(placed.where() == place, back);
    QCOMPARE(placed.manager->putBackAsks, putBacks);
    QCOMPARE(placed.manager->putBacksWhileHeld, 0);
    QVERIFY(!placed.manager->transparent);
}

void TestKeptPlacement::refusalsCountAgainOnEveryMove()
{
    // A manager that refuses a put-back has the last word only for that
    // move: once the window has stayed back, the next move is a move of its
    // own, however many refusals came before.
    Memory memory;
    Placed placed(true, memory);
    placed.manager->announced = titleFrame;
    placed.placement->show();
    const QPoint place = centred(primaryArea, titleFrame);
    for (int move = 1; move <= 3; ++move) {
        placed.manager->dropPutBacks = desktop::KeptPlacement::maxPutBacks - 1;
        placed.movedAway();
        placed.waitedOutUntilQuiet();
        QVERIFY2(placed.where() == place,
                 qPrintable(QStringLiteral("not back after move %1").arg(move)));
    }
}

void TestKeptPlacement::movesWhileWaitedOutDoNotPutOffThePutBack()
{
    // A client or manager moving the window in steps closer together than
    // the wait does not keep it away for as long as it goes on.
    Memory memory;
    Placed placed(true, memory);
    placed.manager->announced = titleFrame;
    placed.placement->show();
    const int wait = desktop::KeptPlacement::putBackDelayMs;
    placed.movedAway();
    placed.alarm->elapse(wait - 10);
    placed.movedAway();
    QCOMPARE(placed.manager->putBackAsks, 0);
    placed.alarm->elapse(10);
    QCOMPARE(placed.manager->putBackAsks, 1);
}

void TestKeptPlacement::resizedWindowKeepsItsCentre_data()
{
    QTest::addColumn<bool>("qtOnly");
    QTest::addColumn<bool>("movedAndLeft");
    QTest::newRow("where it was placed") << false << false;
    QTest::newRow("where it was placed, Qt alone moving it") << true << false;
    QTest::newRow("where it was moved to and the manager left it") << false << true;
}

void TestKeptPlacement::resizedWindowKeepsItsCentre()
{
    // Zoomed by the text size while shown: 1.5 times, 1.25 times (an odd
    // number of pixels larger), and back to the design's size.
    QFETCH(bool, qtOnly);
    QFETCH(bool, movedAndLeft);
    Memory memory;
    Placed placed(true, memory);
    placed.manager->qtOnly = qtOnly;
    placed.manager->announced = titleFrame;
    placed.placement->show();
    placed.waitedOutUntilQuiet();
    QPoint before = centred(primaryArea, titleFrame);
    QCOMPARE(placed.where(), before);
    if (movedAndLeft) {
        placed.manager->dropPutBacks = desktop::KeptPlacement::maxPutBacks + 10;
        placed.movedAway();
        placed.waitedOutUntilQuiet();
        QCOMPARE(placed.where(), before + QPoint(40, 30));
        before = placed.where();
        placed.manager->dropPutBacks = 0;
    }

    const struct {
        QSize size;
        QPoint place;
    } steps[] = {{QSize(450, 300), before - QPoint(75, 50)},
                 {QSize(375, 251), before - QPoint(38, 26)},
                 {windowSize, before}};
    for (const auto &step : steps) {
        placed.placement->resize(step.size);
        placed.waitedOutUntilQuiet();
        QCOMPARE(placed.window.size(), step.size);
        QCOMPARE(placed.window.minimumSize(), step.size);
        QCOMPARE(placed.window.maximumSize(), step.size);
        QCOMPARE(placed.where(), step.place);
        // Kept there from then on.
        placed.movedAway();
        placed.waitedOutUntilQuiet();
        QCOMPARE(placed.where(), step.place);
    }
}

void TestKeptPlacement::alarmRingsOncePerStart()
{
    desktop::TimerAlarm alarm;
    int rung = 0;
    alarm.ring = [&rung] { ++rung; };
    alarm.start(1);
    QVERIFY(alarm.isActive());
    QTRY_COMPARE(rung, 1);
    QVERIFY(!alarm.isActive());
    // Left alone for many times the wait: timers ring in the order they
    // fall due, however late the machine gets to them.
    QTimer alone;
    alone.setSingleShot(true);
    alone.setTimerType(Qt::PreciseTimer);
    QSignalSpy stayed(&alone, &QTimer::timeout);
    alone.start(50);
    QVERIFY(stayed.wait(10000));
    QCOMPARE(rung, 1);
}

void TestKeptPlacement::windowLeftAloneOnceGone_data()
{
    QTest::addColumn<bool>("unloaded");
    QTest::newRow("unloaded, or the program ended") << true;
    QTest::newRow("hidden") << false;
}

void TestKeptPlacement::windowLeftAloneOnceGone()
{
    QFETCH(bool, unloaded);
    Memory memory;
    Placed placed(true, memory);
    placed.manager->announced = titleFrame;
    placed.placement->show();
    placed.movedAway();
    if (unloaded)
        placed.live = false;
    else
        placed.window.hide();
    placed.waitedOutUntilQuiet();
    QCOMPARE(placed.manager->putBackAsks, 0);
}

QTEST_MAIN(TestKeptPlacement)
#include "tst_keptplacement.moc"
