// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QApplication>
#include <QtTest>
#include <fstream>
#include <malloc.h>
#include <string>

#include "tests/app/testprogram.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/frminterpreting.h"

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

// The bytes this process holds from the heap at this moment, small blocks
// and mapped ones alike. Unlike the resident set it does not move with how
// the allocator happens to return freed pages to the system, which depends
// on the order in which large transient buffers (the grabs, the backing
// store) come and go; so it stays put on a loaded machine, and grows with
// anything each round keeps.
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// The resident set of this process, in bytes, once the allocator has handed
// back the free pages it holds. Without that the resident set swings by a
// few megabytes from round to round with where the allocator found room
// for the large buffers that come and go (the grabs, offscreen the window
// store), and more so on a loaded machine, where the window system's
// events come in other batches.
qint64 resident()
{
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoll(line.substr(6)) * 1024;
    }
    return -1;
}

struct Name {
    const char *typed;
    int personalityNo;
};

const Name names[] = {{"Mary Ann", 1}, {"John Smith", 8}, {"Susan White", 3}, {"ab", 3}};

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
    betweenActions();

    qsizetype objectsAfterWarmUp = 0;
    qint64 heapAfterWarmUp = 0;
    qint64 residentAfterWarmUp = 0;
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
        betweenActions();

        QVERIFY2(t.program.interpreting.isLoaded(), context);
        for (int tick = 0; tick < 7; ++tick) {
            frminterpreting &pause = *t.program.interpreting.get();
            pause.Timer3_Timer();
            pause.Timer2_Timer();
        }
        betweenActions();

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
        betweenActions();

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
        if (round == 50) {
            heapAfterWarmUp = heapInUse();
            residentAfterWarmUp = resident();
        }
    }

#ifdef VANTREL_ASAN
    // AddressSanitizer has an allocator of its own, which the C library's
    // figures do not see; LeakSanitizer checks this build for leaks at exit.
    Q_UNUSED(heapAfterWarmUp);
    Q_UNUSED(residentAfterWarmUp);
#else
    // Caches fill in the first rounds; after them a round that kept 1 kB
    // would come to about 1 MB.
    constexpr qint64 slack = 1024 * 1024;
    const auto grewBy = [](const char *what, qint64 before, qint64 after) {
        return QStringLiteral("%1 grew from %2 kB after round 50 to %3 kB after round %4")
            .arg(QLatin1String(what))
            .arg(before / 1024)
            .arg(after / 1024)
            .arg(rounds);
    };
    const qint64 heapAtEnd = heapInUse();
    QVERIFY2(heapAtEnd - heapAfterWarmUp <= slack,
             qPrintable(grewBy("the heap in use", heapAfterWarmUp, heapAtEnd)));
    // The resident set also holds what is not on the heap, such as the
    // window store on X11, which is shared with the X server.
    const qint64 residentAtEnd = resident();
    QVERIFY(residentAfterWarmUp > 0);
    QVERIFY2(residentAtEnd - residentAfterWarmUp <= slack,
             qPrintable(grewBy("the resident set", residentAfterWarmUp, residentAtEnd)));
#endif
}

QTEST_MAIN(TestLongUse)
#include "tst_longuse.moc"
