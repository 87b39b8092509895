// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "app/program.h"
#include "app/startup.h"
#include "tests/app/relayeddisplay.h"
#include "tests/app/runprocesses.h"
#include "tests/app/stacklimit.h"
#include "tests/desktop/displayservers.h"
#include "vantrel/version.h"

// The start and the end of a run as the program makes them, each run in a
// child process of this suite's own: the platform the start chose, what
// the programs started from the windows find in their environment, the
// name the desktop is told, and how the run ends once its windows are gone.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void runStartsAndEnds_data();
    void runStartsAndEnds();
    void qtThatCannotStartEndsInOneLine_data();
    void qtThatCannotStartEndsInOneLine();
    void probeConnectionOpenUntilQtConnects();
    void silentBusIsLeftOut_data();
    void silentBusIsLeftOut();
    void noBusLeavesNoProcess();
};

namespace {

// Given as the first argument, it makes this binary the program's run.
const char runArgument[] = "--run-the-program";
// Given after it, the run stays a while after its window is shown, past
// the time the settings sources begin to follow their sources.
const char stayArgument[] = "--stay";

void reportTeardown()
{
    const char said[] = "torn down\n";
    if (write(STDOUT_FILENO, said, sizeof said - 1) < 0) {
        // The parent then sees no teardown, as with none.
    }
}

// The program's run: it reports what a program started from its windows
// would find, once the main window is shown, and then ends the way a user
// does, every window gone. Each report stays in stdio's buffer, standard
// output being a pipe, until the run flushes it.
int runProgram(char *program, bool stay)
{
    char *argv[] = {program, nullptr};
    const int status = app::vantrelMain(1, argv, {}, [stay](app::Program &running) {
        // Run as the application object goes, by Qt's own teardown.
        qAddPostRoutine(reportTeardown);
        std::printf("QT_QPA_PLATFORM %s\n", qEnvironmentVariableIsSet("QT_QPA_PLATFORM")
                                                ? qgetenv("QT_QPA_PLATFORM").constData()
                                                : "unset");
        std::printf("desktop file name %s\n", qPrintable(QGuiApplication::desktopFileName()));
        std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
        std::printf("shown %d\n", int(QTest::qWaitForWindowExposed(running.form1.get(), 120000)));
        if (stay)
            QTest::qWait(1500);
        QMetaObject::invokeMethod(
            qApp, [&running] { running.end(); }, Qt::QueuedConnection);
    });
    std::printf("returned %d\n", status);
    return status;
}

struct Run {
    int status = -1;
    bool crashed = true;
    QByteArray out;
    QByteArray err;
};

// The run in process, which may have been given limits of its own.
Run startRun(QProcess &process, const QProcessEnvironment &environment, bool stay = false)
{
    process.setProcessEnvironment(environment);
    QStringList arguments{QString::fromLatin1(runArgument)};
    if (stay)
        arguments.append(QString::fromLatin1(stayArgument));
    // Read as text: the run's lines end as the platform ends them.
    process.start(QCoreApplication::applicationFilePath(), arguments,
                  QIODevice::ReadWrite | QIODevice::Text);
    // A run that hangs as it ends is what this catches; the bound only
    // keeps it from holding the suite.
    if (!process.waitForFinished(240000)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitCode(), process.exitStatus() == QProcess::CrashExit,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// What a case's run starts in: the suite's environment without the
// display and session it has (and, where asked, without its buses), a
// runtime folder of the case's own, and the display servers the case
// starts, each named where the run looks for it. They end with the case.
class ChildDesktop {
public:
    enum class Buses { Kept, LeftOut };

    explicit ChildDesktop(Buses buses = Buses::Kept)
        : m_environment(QProcessEnvironment::systemEnvironment())
    {
        for (const char *name :
             {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
            m_environment.remove(QString::fromLatin1(name));
        if (buses == Buses::LeftOut)
            for (const char *name : {"DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS"})
                m_environment.remove(QString::fromLatin1(name));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
    }

    QProcessEnvironment &environment() { return m_environment; }
    QString runtime() const { return m_runtime.path(); }
    void set(const char *name, const QString &value)
    {
        m_environment.insert(QString::fromLatin1(name), value);
    }

    // Xvfb, named by DISPLAY; false if it did not start.
    bool startX()
    {
        m_xvfb = std::make_unique<Xvfb>();
        if (m_xvfb->display().isEmpty())
            return false;
        set("DISPLAY", QString::fromLatin1(m_xvfb->display()));
        return true;
    }
    QByteArray xDisplay() const { return m_xvfb ? m_xvfb->display() : QByteArray(); }

    // weston in the runtime folder, a Wayland session's display; false if it
    // did not start.
    bool startWayland()
    {
        const QByteArray socket("vantrel-test-startup");
        m_weston = std::make_unique<Weston>(runtime(), socket);
        if (!m_weston->started())
            return false;
        set("WAYLAND_DISPLAY", QString::fromLatin1(socket));
        set("XDG_SESSION_TYPE", QStringLiteral("wayland"));
        return true;
    }

private:
    // Made first and removed last: weston's socket is in it.
    QTemporaryDir m_runtime;
    QProcessEnvironment m_environment;
    std::unique_ptr<Xvfb> m_xvfb;
    std::unique_ptr<Weston> m_weston;
};

} // namespace

void TestStartup::runStartsAndEnds_data()
{
    QTest::addColumn<bool>("x11");     // an X server, as XWayland is in a Wayland session
    QTest::addColumn<bool>("wayland"); // a compositor, weston
    // The user's own, or null for none.
    QTest::addColumn<QByteArray>("chosenPlatform");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<bool>("tornDown");
    QTest::newRow("on Wayland alone, chosen by the start, the run ends without Qt's teardown")
        << false << true << QByteArray() << QByteArray("wayland") << false;
    // Qt by itself would choose Wayland in such a session.
    QTest::newRow("in a Wayland session that offers X, X is chosen by the start alone")
        << true << true << QByteArray() << QByteArray("xcb") << true;
    QTest::newRow("on a platform the user chose, it stays the user's and the run ends through "
                  "Qt's teardown")
        << false << false << QByteArray("offscreen") << QByteArray("offscreen") << true;
}

void TestStartup::runStartsAndEnds()
{
    QFETCH(bool, x11);
    QFETCH(bool, wayland);
    QFETCH(QByteArray, chosenPlatform);
    QFETCH(QByteArray, platform);
    QFETCH(bool, tornDown);
    if ((x11 || wayland) && !VANTREL_DISPLAY_SERVERS)
        QSKIP("no X server (Xvfb) nor Wayland compositor (weston) on this platform");
    // Built without the probes, the start leaves the choice to Qt.
    if (x11 && wayland && !VANTREL_DISPLAY_PROBES)
        QSKIP("built without the display probes");
    ChildDesktop child;
    if (x11)
        QVERIFY2(child.startX(), "Xvfb did not start");
    if (wayland) {
        QVERIFY2(child.startWayland(), "weston did not start");
        // The client's side of the protocol, on standard error.
        child.set("WAYLAND_DEBUG", QStringLiteral("client"));
    }
    if (!chosenPlatform.isNull())
        child.set("QT_QPA_PLATFORM", QString::fromLatin1(chosenPlatform));

    QProcess process;
    const Run run = startRun(process, child.environment());
    QVERIFY2(!run.crashed, run.err.right(2000).constData());
    QCOMPARE(run.status, 0);
    // What the probe chose was the start's alone: a browser started from a
    // window must choose its own display.
    QVERIFY2(run.out.contains("QT_QPA_PLATFORM " +
                              (chosenPlatform.isNull() ? QByteArray("unset") : chosenPlatform) +
                              '\n'),
             run.out.constData());
    QVERIFY2(run.out.contains("desktop file name " VANTREL_APPLICATION_ID "\n"),
             run.out.constData());
    QVERIFY2(run.out.contains("platform " + platform + '\n'), run.out.constData());
    QVERIFY2(run.out.contains("shown 1\n"), run.out.constData());
    QCOMPARE(run.out.contains("torn down\n"), tornDown);
    QCOMPARE(run.out.contains("returned 0\n"), tornDown);
    // The compositor matches the windows to the desktop entry, and its
    // icon, by this.
    if (platform == "wayland")
        QVERIFY2(run.err.contains("set_app_id(\"" VANTREL_APPLICATION_ID "\")"),
                 run.err.right(2000).constData());
}

void TestStartup::qtThatCannotStartEndsInOneLine_data()
{
    QTest::addColumn<bool>("x11");
    QTest::addColumn<QByteArray>("chosenPlatform");
    QTest::addColumn<bool>("noThreads");
    // The X server answers the probe and is gone before Qt connects.
    QTest::addColumn<bool>("vanishes");
    QTest::addColumn<QByteArray>("cause");
    QTest::newRow("a platform that Qt has no plugin for")
        << false << QByteArray("nonesuch") << false << false << QByteArray("\"nonesuch\"");
    // A thread's stack is as large as the main thread's may grow, so with
    // that limit larger than the address space can hold beside the main
    // stack's room, no thread starts, neither the font configuration's nor
    // Qt's own; the probe's child still does.
    QTest::newRow("on X, with no thread able to start")
        << true << QByteArray() << true << false << QByteArray("Thread creation error");
    QTest::newRow("on X, with the server gone between the probe and Qt's connection")
        << true << QByteArray() << false << true << QByteArray("could not connect to display");
}

// Where Qt cannot start, the run ends with one line of the program's own
// and status 1, in place of Qt's abort or its wait for a thread that
// never started.
void TestStartup::qtThatCannotStartEndsInOneLine()
{
    QFETCH(bool, x11);
    QFETCH(QByteArray, chosenPlatform);
    QFETCH(bool, noThreads);
    QFETCH(bool, vanishes);
    QFETCH(QByteArray, cause);
    if (x11 && !VANTREL_DISPLAY_SERVERS)
        QSKIP("no X server (Xvfb) on this platform");
    if (vanishes && !VANTREL_DISPLAY_PROBES)
        QSKIP("built without the display probes");
    ChildDesktop child;
    std::unique_ptr<RelayedDisplay> relayed;
    if (x11)
        QVERIFY2(child.startX(), "Xvfb did not start");
    if (vanishes) {
        // The probe's connection alone is passed on.
        relayed = std::make_unique<RelayedDisplay>(child.xDisplay(), 1);
        QVERIFY2(!relayed->display().isEmpty(), "no display number free");
        child.set("DISPLAY", QString::fromLatin1(relayed->display()));
    }
    if (!chosenPlatform.isNull())
        child.set("QT_QPA_PLATFORM", QString::fromLatin1(chosenPlatform));
    QProcess process;
    if (noThreads && !limitStackSoNoThreadStarts(process))
        QSKIP("no stack limit for a child process to take on here");

    const Run run = startRun(process, child.environment());
    QVERIFY2(!run.crashed, run.err.right(2000).constData());
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.count('\n') == 1, run.err.constData());
    QVERIFY2(run.err.startsWith("vantrel: ") && run.err.endsWith('\n'), run.err.constData());
    QVERIFY2(run.err.contains(cause), run.err.constData());
}

// The probe's connection to the X server is still open when Qt's own
// comes: a server whose last client leaves resets, and drops a connection
// that comes while it does, so that Qt, right after the probe, would find
// no display.
void TestStartup::probeConnectionOpenUntilQtConnects()
{
    if (!VANTREL_DISPLAY_SERVERS)
        QSKIP("no X server (Xvfb) on this platform");
    if (!VANTREL_DISPLAY_PROBES)
        QSKIP("built without the display probes");
    ChildDesktop child;
    QVERIFY2(child.startX(), "Xvfb did not start");
    const RelayedDisplay relayed(child.xDisplay(), 64);
    QVERIFY2(!relayed.display().isEmpty(), "no display number free");
    child.set("DISPLAY", QString::fromLatin1(relayed.display()));
    // The relay passes no file descriptors, by which Qt has the server's
    // shared memory for the windows' images.
    child.set("QT_XCB_NO_MITSHM", QStringLiteral("1"));

    QProcess process;
    const Run run = startRun(process, child.environment());
    QVERIFY2(!run.crashed, run.err.right(2000).constData());
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains("platform xcb\n"), run.out.constData());
    QVERIFY(relayed.accepted() >= 2);
    QVERIFY(relayed.firstOpenAsSecondCame());
}

void TestStartup::silentBusIsLeftOut_data()
{
    QTest::addColumn<bool>("wayland"); // weston; else Xvfb
    // Where the bus is found: named in DBUS_SESSION_BUS_ADDRESS, or else
    // the user's bus in the runtime folder.
    QTest::addColumn<bool>("named");
    // AT_SPI_BUS_ADDRESS naming a bus that is not there, so that Qt's
    // accessibility bridge does not ask the session bus for one.
    QTest::addColumn<bool>("accessibilityBusNamed");
    // The bus's queue of connections full, so that connecting waits.
    QTest::addColumn<bool>("full");
    QTest::newRow("on X, the bus named") << false << true << false << false;
    QTest::newRow("on X, the accessibility bus named elsewhere") << false << true << true << false;
    QTest::newRow("on Wayland, the bus in the runtime folder") << true << false << false << false;
    QTest::newRow("on X, the bus too swamped to connect to") << false << true << false << true;
}

// A session bus that takes connections and never answers (a stopped
// dbus-daemon) is found out before anything waits on it: the window is
// shown, the settings sources follow the files alone, and one line says
// why the bus is not used.
void TestStartup::silentBusIsLeftOut()
{
    QFETCH(bool, wayland);
    QFETCH(bool, named);
    QFETCH(bool, accessibilityBusNamed);
    QFETCH(bool, full);
    if (!VANTREL_DISPLAY_SERVERS)
        QSKIP("no X server (Xvfb) nor Wayland compositor (weston) on this platform");
    ChildDesktop child(ChildDesktop::Buses::LeftOut);
    const QString busPath = QDir(child.runtime()).filePath(QStringLiteral("bus"));
    SilentSocket bus;
    QVERIFY2(bus.listen(busPath, full), qPrintable(busPath));
    child.set("XDG_CONFIG_HOME", child.runtime());
    if (named)
        child.set("DBUS_SESSION_BUS_ADDRESS", QStringLiteral("unix:path=") + busPath);
    if (accessibilityBusNamed)
        child.set("AT_SPI_BUS_ADDRESS",
                  QStringLiteral("unix:path=") + busPath + QStringLiteral("-none"));
    if (wayland)
        QVERIFY2(child.startWayland(), "weston did not start");
    else
        QVERIFY2(child.startX(), "Xvfb did not start");

    QProcess process;
    const Run run = startRun(process, child.environment(), true);
    QVERIFY2(!run.crashed, run.err.right(2000).constData());
    QVERIFY2(run.out.contains("shown 1\n"), (run.out + run.err.right(2000)).constData());
    QCOMPARE(run.status, 0);
    QByteArrayList ownLines;
    for (const QByteArray &line : run.err.split('\n'))
        if (line.startsWith("vantrel: "))
            ownLines.append(line);
    QCOMPARE(ownLines.size(), 1);
    QVERIFY2(ownLines.front().contains("session bus (unix:path=" + busPath.toLocal8Bit() +
                                       ") does not answer"),
             ownLines.front().constData());
}

// With no session bus at all on X, neither the bus library nor Qt's
// accessibility bridge starts one (dbus-launch and a dbus-daemon, which
// would outlive the run): every process the run started has ended with it.
void TestStartup::noBusLeavesNoProcess()
{
    if (!VANTREL_DISPLAY_SERVERS)
        QSKIP("no X server (Xvfb) on this platform");
    ChildDesktop child(ChildDesktop::Buses::LeftOut);
    // Every process the run starts inherits this, and is found by it.
    const QString runName = QFileInfo(child.runtime()).fileName();
    child.set("VANTREL_TEST_RUN", runName);
    const QByteArray mark = "VANTREL_TEST_RUN=" + runName.toLatin1();
    QVERIFY2(child.startX(), "Xvfb did not start");

    QProcess process;
    const Run run = startRun(process, child.environment());
    QVERIFY2(!run.crashed, run.err.right(2000).constData());
    QVERIFY2(run.out.contains("shown 1\n"), (run.out + run.err.right(2000)).constData());
    QCOMPARE(run.status, 0);
    const QStringList left = endProcessesMarked(mark);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QStringLiteral(", "))));
}

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], runArgument) == 0)
        return runProgram(argv[0], argc > 2 && std::strcmp(argv[2], stayArgument) == 0);
    QCoreApplication application(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
