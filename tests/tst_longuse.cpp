#include <QApplication>
#include <QtTest>
#include <fstream>
#include <string>

#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/frminterpreting.h"
#include "windowtest.h"

#if defined(__SANITIZE_ADDRESS__)
#define VANTREL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTREL_ASAN 1
#endif
#endif

namespace {

// Every object the windows and the application hold at this moment, the
// native windows behind the widgets included.
qsizetype liveObjects()
{
    qsizetype count =
        1 + qApp->findChildren<QObject *>().size() + QGuiApplication::allWindows().size();
    for (QWidget *window : QApplication::topLevelWidgets())
        count += 1 + window->findChildren<QObject *>().size();
    return count;
}

// The resident set of this process, in KiB.
qint64 residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoll(line.substr(6));
    }
    return -1;
}

struct Name {
    const char *typed;
    int personalityNo;
};

const Name names[] = {{"Mary Ann", 1}, {"John Smith", 8}, {"Susan White", 3}, {"ab", 3}};

// Back in the event loop as the program is between two user actions: the
// window system's own events (exposures, geometry) are handled too, which
// TestProgram::settle() leaves queued. Timers stay out: the ticks are driven.
void settle()
{
    TestProgram::settle();
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
}

} // namespace

class TestLongUse : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { forms::registerFonts(); }
    void thousandRoundsHoldNoMoreObjectsOrMemory();
};

void TestLongUse::thousandRoundsHoldNoMoreObjectsOrMemory()
{
    constexpr int rounds = 1000;
    TestProgram t;
    t.program.form1.show();
    settle();

    qsizetype objectsAfterWarmUp = 0;
    qint64 residentAtHundred = 0;
    for (int round = 1; round <= rounds; ++round) {
        const Name &name = names[round % std::size(names)];
        const QByteArray context = "round " + QByteArray::number(round);

        Form1 &main = *t.program.form1.get();
        QTest::keyClicks(&main.Text1, name.typed);
        main.Timer1_Timer();
        main.Timer2_Timer();
        main.Timer3_Timer();
        (void)main.grab();
        QTest::keyClick(&main.Text1, Qt::Key_Return);
        settle();

        QVERIFY2(t.program.interpreting.isLoaded(), context);
        for (int tick = 0; tick < 7; ++tick) {
            frminterpreting &pause = *t.program.interpreting.get();
            pause.Timer3_Timer();
            pause.Timer2_Timer();
        }
        settle();

        QVERIFY2(t.program.form2.isLoaded(), context);
        Form2 &result = *t.program.form2.get();
        QCOMPARE(result.Label2.caption(),
                 QStringLiteral("Your Personality is No. ") + QString::number(name.personalityNo));
        result.Timer1_Timer();
        (void)result.grab();
        // Again by click and by Enter, in turn.
        if (round % 2)
            QTest::mouseClick(&result.Label3, Qt::LeftButton);
        else
            QTest::keyClick(&result, Qt::Key_Return);
        settle();

        QVERIFY2(t.program.form1.isLoaded(), context);
        QCOMPARE(t.program.loadedCount(), 1);
        QCOMPARE(t.endCount, 0);

        const qsizetype objects = liveObjects();
        if (round == 10)
            objectsAfterWarmUp = objects;
        else if (round > 10)
            QVERIFY2(objects <= objectsAfterWarmUp,
                     context + ": " + QByteArray::number(objects) + " live objects, " +
                         QByteArray::number(objectsAfterWarmUp) + " after round 10");
        if (round == 100)
            residentAtHundred = residentKiB();
    }

#ifdef VANTREL_ASAN
    // AddressSanitizer keeps freed memory in quarantine, so the resident set
    // grows by design; LeakSanitizer checks this build for leaks at exit.
    Q_UNUSED(residentAtHundred);
#else
    const qint64 residentAtEnd = residentKiB();
    QVERIFY(residentAtHundred > 0);
    constexpr qint64 slackKiB = 2048;
    QVERIFY2(residentAtEnd - residentAtHundred <= slackKiB,
             qPrintable(QStringLiteral("resident set grew from %1 KiB to %2 KiB")
                            .arg(residentAtHundred)
                            .arg(residentAtEnd)));
#endif
}

QTEST_MAIN(TestLongUse)
#include "tst_longuse.moc"
