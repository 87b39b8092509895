/*
 * Tests the notice that turns down an unusable name: how it looks, how it is left, and what leaves
 * it alone. Each test makes its own TestProgram, reaches the notice through showNotice() and then
 * acts on it by key, by mouse or by calling its tick and click handlers directly. Unloading a
 * window and destroying it are separate steps: isLoaded() changes during the call, while the
 * object stays until TestProgram::settle(), so checks before and after settle() see different
 * things.
 */
#include <QPointer>
#include <QtTest>

#include "windows/form1.h"
#include "windows/frmillegal.h"
#include "windows/frminterpreting.h"
#include "windowtest.h"

namespace {

constexpr forms::OleColor navy = 0x00400000;
constexpr forms::OleColor cyan = 0x00FFFF00;

// The roads that lead to the notice from a fresh main window.
enum class Road { ForbiddenKey, EmptyName, NameOfSpaces };

// Returns the notice, or null when the road did not end there; callers check the pointer before
// they use it.
frmillegal *showNotice(TestProgram &t, Road road)
{
    // A main window that is already up is used again, so a test can take several roads in one
    // program; show() is for the first one.
    Form1 *main = t.program.form1.isLoaded() ? t.program.form1.get() : &t.program.form1.show();
    switch (road) {
    case Road::ForbiddenKey:
        QTest::keyClicks(&main->Text1, "Ma1");
        break;
    case Road::EmptyName:
        QTest::keyClick(&main->Text1, Qt::Key_Return);
        break;
    case Road::NameOfSpaces:
        QTest::keyClicks(&main->Text1, "  ");
        QTest::keyClick(&main->Text1, Qt::Key_Return);
        // Spaces pass the first check, so the pause comes up and gives way to the notice at its
        // seventh tick. The pointer is read once for all seven calls, so the loop must not run
        // past the tick that unloads the pause.
        if (frminterpreting *pause = t.program.interpreting.get())
            for (int i = 0; i < 7; ++i)
                pause->Timer2_Timer();
        break;
    }
    return t.program.illegal.get();
}

enum class OkayBy { ReturnKey, KeypadEnter, Click };

} // namespace

// QFETCH and addColumn need these enums known to the meta-type system, and the macro has to stand
// at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(OkayBy)
Q_DECLARE_METATYPE(Road)

class TestFrmIllegal : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { forms::registerFonts(); }
    void designValuesWhenShown_data();
    void designValuesWhenShown();
    void okayLeadsToFreshMainWindow_data();
    void okayLeadsToFreshMainWindow();
    void otherKeysLeaveNoticeShown_data();
    void otherKeysLeaveNoticeShown();
    void clicksBesideOkayChangeNothing_data();
    void clicksBesideOkayChangeNothing();
    void everyShowingStartsFromDesign();
    void okayColourFromRandom_data();
    void okayColourFromRandom();
    void okayColourStaysWithinPalette();
};

void TestFrmIllegal::designValuesWhenShown_data()
{
    QTest::addColumn<Road>("road");
    QTest::newRow("after a forbidden key") << Road::ForbiddenKey;
    QTest::newRow("after an empty name") << Road::EmptyName;
    QTest::newRow("after a name of spaces") << Road::NameOfSpaces;
}

void TestFrmIllegal::designValuesWhenShown()
{
    QFETCH(Road, road);
    TestProgram t;
    frmillegal *notice = showNotice(t, road);
    QVERIFY(notice);
    TestProgram::settle();
    const frmillegal &form = *notice;

    QVERIFY(form.isVisible());
    QVERIFY(!t.program.form1.isLoaded());
    QCOMPARE(t.program.loadedCount(), 1);
    QCOMPARE(t.endCount, 0);
    QCOMPARE(forms::toTwips(form.client()->width()), 4680);
    QCOMPARE(forms::toTwips(form.client()->height()), 2295);
    QCOMPARE(form.backColor(), navy);
    QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(form.windowTitle().isEmpty());
    QVERIFY(form.windowIcon().isNull());

    QCOMPARE(form.Label1.geometry(), forms::twipsRect(960, 480, 3135, 375));
    QCOMPARE(form.Label1.caption(), QStringLiteral("Please Enter a Valid Name !"));
    QCOMPARE(form.Label1.foreColor(), cyan);
    QCOMPARE(form.Label1.backColor(), navy);
    QVERIFY(form.Label1.autoFillBackground());
    QVERIFY(form.Label1.alignment().testFlag(Qt::AlignLeft));
    const QFontInfo message(form.Label1.font());
    QCOMPARE(message.family(), QStringLiteral("EB Garamond"));
    QVERIFY(!message.bold());
    QCOMPARE(message.pixelSize(), 19);

    QCOMPARE(form.Label2.geometry(), forms::twipsRect(1920, 1440, 735, 375));
    QCOMPARE(form.Label2.caption(), QStringLiteral("&Okay"));
    QCOMPARE(form.Label2.foreColor(), cyan);
    QCOMPARE(form.Label2.backColor(), navy);
    QVERIFY(form.Label2.autoFillBackground());
    QVERIFY(form.Label2.alignment().testFlag(Qt::AlignLeft));
    const QFontInfo okay(form.Label2.font());
    QCOMPARE(okay.family(), QStringLiteral("EB Garamond"));
    QVERIFY(okay.bold());
    QCOMPARE(okay.pixelSize(), 21);

    QCOMPARE(form.Timer1.interval(), 100);
    QVERIFY(form.Timer1.isActive());
    QCOMPARE(form.Timer1.timerType(), Qt::PreciseTimer);
}

void TestFrmIllegal::okayLeadsToFreshMainWindow_data()
{
    QTest::addColumn<OkayBy>("by");
    QTest::newRow("Return key") << OkayBy::ReturnKey;
    QTest::newRow("keypad Enter") << OkayBy::KeypadEnter;
    QTest::newRow("click on Okay") << OkayBy::Click;
}

void TestFrmIllegal::okayLeadsToFreshMainWindow()
{
    QFETCH(OkayBy, by);
    TestProgram t;
    // A guarded pointer, because the test goes on using the notice after it has been told to
    // leave, and the window is destroyed later on.
    QPointer<frmillegal> notice = showNotice(t, Road::ForbiddenKey);
    QVERIFY(notice);
    TestProgram::settle();
    // The letters typed before the forbidden key stay in the log until the
    // main window's Load resets it.
    QCOMPARE(t.state.logPos, 2);

    switch (by) {
    case OkayBy::ReturnKey:
        QTest::keyClick(notice.data(), Qt::Key_Return);
        break;
    case OkayBy::KeypadEnter:
        QTest::keyClick(notice.data(), Qt::Key_Enter, Qt::KeypadModifier);
        break;
    case OkayBy::Click:
        QTest::mouseClick(&notice->Label2, Qt::LeftButton);
        break;
    }

    QVERIFY(!t.program.illegal.isLoaded());
    // The unloaded notice still exists here, as settle() has not run again yet; its timer must
    // already be off, or a tick could reach a window on its way out.
    QVERIFY(!notice->Timer1.isActive());
    checkBackInFreshMainWindow(t, notice);
}

void TestFrmIllegal::otherKeysLeaveNoticeShown_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Escape does not end the program here")
        << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier);
    QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier);
    QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("letter o") << int(Qt::Key_O) << int(Qt::NoModifier);
    QTest::newRow("letter Z with shift") << int(Qt::Key_Z) << int(Qt::ShiftModifier);
    QTest::newRow("digit 0") << int(Qt::Key_0) << int(Qt::NoModifier);
    QTest::newRow("digit 9") << int(Qt::Key_9) << int(Qt::NoModifier);
    QTest::newRow("Alt+O, the Okay access key") << int(Qt::Key_O) << int(Qt::AltModifier);
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier);
    QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier);
    QTest::newRow("left arrow") << int(Qt::Key_Left) << int(Qt::NoModifier);
}

void TestFrmIllegal::otherKeysLeaveNoticeShown()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TestProgram t;
    frmillegal *notice = showNotice(t, Road::EmptyName);
    QVERIFY(notice);

    QTest::keyClick(notice, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    TestProgram::settle();

    // Comparing the pointers shows that this is the same window, not a second notice opened in
    // place of the first.
    QCOMPARE(t.program.illegal.get(), notice);
    QVERIFY(notice->isVisible());
    QVERIFY(!t.program.form1.isLoaded());
    QCOMPARE(t.program.loadedCount(), 1);
    QCOMPARE(t.endCount, 0);
    QVERIFY(!t.program.ended());
    QCOMPARE(notice->Label2.foreColor(), cyan);
}

void TestFrmIllegal::clicksBesideOkayChangeNothing_data()
{
    QTest::addColumn<bool>("onMessage");
    QTest::newRow("click on the message") << true;
    QTest::newRow("click on the background") << false;
}

void TestFrmIllegal::clicksBesideOkayChangeNothing()
{
    QFETCH(bool, onMessage);
    TestProgram t;
    frmillegal *notice = showNotice(t, Road::ForbiddenKey);
    QVERIFY(notice);
    // A copy of the state, so that a click that wrote to the log would show up as a difference;
    // the log holds the two letters of Ma at this point.
    const engine::Module1 before = t.state;

    // The background click lands near the top left corner, above and to the left of both labels.
    if (onMessage)
        QTest::mouseClick(&notice->Label1, Qt::LeftButton);
    else
        QTest::mouseClick(notice->client(), Qt::LeftButton, {}, QPoint(5, 5));
    TestProgram::settle();

    QCOMPARE(t.program.illegal.get(), notice);
    QVERIFY(notice->isVisible());
    QVERIFY(!t.program.form1.isLoaded());
    QCOMPARE(t.endCount, 0);
    QCOMPARE(t.state.logPos, before.logPos);
    QVERIFY(t.state.letterLog == before.letterLog);
    QCOMPARE(notice->Label1.caption(), QStringLiteral("Please Enter a Valid Name !"));
}

// Takes each road in turn within one program and ends with the first again, so that a colour, a
// caption or a stopped timer left over from an earlier notice would be seen in the next.
void TestFrmIllegal::everyShowingStartsFromDesign()
{
    TestProgram t;
    QList<QPointer<frmillegal>> earlier;
    for (Road road :
         {Road::ForbiddenKey, Road::EmptyName, Road::NameOfSpaces, Road::ForbiddenKey}) {
        frmillegal *notice = showNotice(t, road);
        QVERIFY(notice);
        // Each earlier notice has been destroyed by now, so the one on show is a new object.
        for (const QPointer<frmillegal> &gone : std::as_const(earlier))
            QVERIFY(gone.isNull());
        QCOMPARE(notice->Label2.foreColor(), cyan);
        QCOMPARE(notice->Label2.caption(), QStringLiteral("&Okay"));
        QVERIFY(notice->Timer1.isActive());
        // 0.0 picks palette entry 0, which changes the colour away from the design's; without this
        // change the check for cyan in the next round would prove little.
        t.random.script({0.0});
        notice->Timer1_Timer();
        QCOMPARE(notice->Label2.foreColor(), forms::paletteColor(0));
        earlier.append(notice);
        notice->Label2_Click();
        TestProgram::settle();
        QVERIFY(t.program.form1.isLoaded());
        QCOMPARE(t.endCount, 0);
    }
}

// The rule checked is random times 10, rounded with halves going to the even number. The two
// halves tell this from other rules: rounding halves up would turn 4.5 into 5, and cutting off
// would turn 1.5 into 1. With 0.999 the product 9.99 rounds to 10, the highest entry in these
// rows.
void TestFrmIllegal::okayColourFromRandom_data()
{
    QTest::addColumn<double>("random");
    QTest::addColumn<int>("entry");
    QTest::newRow("0 gives black on navy") << 0.0 << 0;
    QTest::newRow("0.15 x 10 = 1.5 rounds up to even 2") << 0.15 << 2;
    QTest::newRow("0.45 x 10 = 4.5 rounds down to even 4") << 0.45 << 4;
    QTest::newRow("0.5 gives entry 5") << 0.5 << 5;
    QTest::newRow("0.999 gives light green") << 0.999 << 10;
}

void TestFrmIllegal::okayColourFromRandom()
{
    QFETCH(double, random);
    QFETCH(int, entry);
    TestProgram t;
    frmillegal *notice = showNotice(t, Road::ForbiddenKey);
    QVERIFY(notice);
    t.random.script({random});
    notice->Timer1_Timer();
    QCOMPARE(notice->Label2.foreColor(), forms::paletteColor(entry));
    QCOMPARE(notice->Label2.backColor(), navy);
    QCOMPARE(notice->Label1.foreColor(), cyan);
}

void TestFrmIllegal::okayColourStaysWithinPalette()
{
    TestProgram t;
    frmillegal *notice = showNotice(t, Road::ForbiddenKey);
    QVERIFY(notice);
    // The tick handler is called directly, so the check does not wait for the 100 ms timer.
    checkFlashesThroughPalette(t, notice->Label2, 10, [&] { notice->Timer1_Timer(); });
}

QTEST_MAIN(TestFrmIllegal)
#include "tst_frmillegal.moc"
