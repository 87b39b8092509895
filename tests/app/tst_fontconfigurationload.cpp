// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QtTest>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include "app/fontconfigurationload.h"

// The font configuration's load at start: on a thread of its own where one
// starts; where none can, at once on the thread that starts it, and the
// start goes on.
class TestFontConfigurationLoad : public QObject {
    Q_OBJECT

private slots:
    void loadsOnceWhetherAThreadStartsOrNot_data();
    void loadsOnceWhetherAThreadStartsOrNot();
};

namespace {

enum class Starter { Starts, NoThreadLeft, NoMemory };

} // namespace

Q_DECLARE_METATYPE(Starter)

void TestFontConfigurationLoad::loadsOnceWhetherAThreadStartsOrNot_data()
{
    QTest::addColumn<Starter>("starter");
    QTest::newRow("a thread starts: the load runs on it") << Starter::Starts;
    // What std::thread throws under a limit on threads, or on the address
    // space that leaves no room for a thread's stack.
    QTest::newRow("no thread can start: the load runs at once on the starting thread")
        << Starter::NoThreadLeft;
    QTest::newRow("no memory for a thread: the load runs at once on the starting thread")
        << Starter::NoMemory;
}

void TestFontConfigurationLoad::loadsOnceWhetherAThreadStartsOrNot()
{
    QFETCH(Starter, starter);
    const std::thread::id starting = std::this_thread::get_id();
    int loads = 0;
    std::thread::id loadedOn;
    const auto load = [&] {
        loadedOn = std::this_thread::get_id();
        ++loads;
    };
    const auto startThread = [starter](std::function<void()> work) {
        switch (starter) {
        case Starter::NoThreadLeft:
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "thread");
        case Starter::NoMemory:
            throw std::bad_alloc();
        case Starter::Starts:
            break;
        }
        return std::thread(std::move(work));
    };
    using How = app::FontConfigurationLoad::How;
    {
        app::FontConfigurationLoad configuration(load, startThread);
        QCOMPARE(configuration.how(), How::NotStarted);
        QVERIFY(!configuration.loaded());
        configuration.start();
        QCOMPARE(configuration.how(), starter == Starter::Starts ? How::OnThread : How::AtOnce);
        if (starter != Starter::Starts) {
            QCOMPARE(loads, 1);
            QVERIFY(loadedOn == starting);
            QVERIFY(configuration.loaded());
        }
        configuration.start();
        configuration.wait();
        QCOMPARE(loads, 1);
        QCOMPARE(loadedOn != starting, starter == Starter::Starts);
        // What the start-up benchmark reports: loaded by the time the
        // faces register.
        QVERIFY(configuration.loaded());
        configuration.wait();
    }
    QCOMPARE(loads, 1);
}

QTEST_GUILESS_MAIN(TestFontConfigurationLoad)
#include "tst_fontconfigurationload.moc"
