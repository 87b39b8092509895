// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// Drives the program's windows through app::Program with their real
// timers and a real event loop, on whatever display QT_QPA_PLATFORM names
// (tools/bench starts an Xvfb for it).
//
//   bench_windows idle   CPU time while each animated window is shown for
//                        10 s, as a share of one core
//   bench_windows pause  time from Enter in Form1 to the result window,
//                        over 20 rounds, animated and with reduced motion
//
// The X server's share is printed too when VANTREL_BENCH_XSERVER_PID names it.
#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "bench/stats.h"
#include "engine/module1.h"
#include "forms/accessibility.h"
#include "forms/buttonlabel.h"
#include "forms/colors.h"
#include "forms/defaultrandom.h"
#include "forms/fonts.h"
#include "forms/image.h"
#include "forms/keycodes.h"
#include "forms/label.h"
#include "forms/linklabel.h"
#include "forms/random.h"
#include "forms/shape.h"
#include "forms/textbox.h"
#include "forms/twips.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/frmillegal.h"
#include "windows/frminterpreting.h"

namespace {

double monotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// CPU seconds used so far by another process, or a negative number.
double cpuSecondsOf(long pid)
{
    if (pid <= 0)
        return -1;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    // Fields after the command: state is field 3, utime 14 and stime 15.
    const char *p = text.c_str() + close + 2;
    unsigned long long utime = 0, stime = 0;
    for (int field = 3; field <= 15 && *p; ++field) {
        if (field == 14)
            utime = std::strtoull(p, nullptr, 10);
        if (field == 15)
            stime = std::strtoull(p, nullptr, 10);
        p = std::strchr(p, ' ');
        if (!p)
            break;
        ++p;
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

template <class Done>
bool waitFor(Done done, int timeoutMs)
{
    const double until = monotonicSeconds() + timeoutMs / 1000.0;
    while (!done()) {
        if (monotonicSeconds() > until)
            return false;
        wait(2);
    }
    return true;
}

struct Bench {
    explicit Bench(desktop::Motion motion = desktop::Motion::Animated) : motion(motion) {}

    desktop::Motion motion;
    engine::Module1 state;
    forms::DefaultRandom random;
    app::Program program{state, random, [](const QUrl &) { return false; }, [] {}, motion};
    long xserverPid = std::atol(qgetenv("VANTREL_BENCH_XSERVER_PID").constData());
};

void measureIdle(Bench &bench, const char *window, int seconds)
{
    wait(1000); // past the first frames and the first timer ticks
    const double wall0 = monotonicSeconds(), cpu0 = cpuSeconds();
    const double x0 = cpuSecondsOf(bench.xserverPid);
    wait(seconds * 1000);
    const double wall = monotonicSeconds() - wall0, cpu = cpuSeconds() - cpu0;
    const double x = cpuSecondsOf(bench.xserverPid) - x0;
    const double share = 100 * cpu / wall;
    std::printf("%-34s %9.2f %% of one core       goal < 1 %%      %s", window, share,
                share < 1 ? "met" : "MISSED");
    if (x0 >= 0)
        std::printf("   (X server %.2f %%)", 100 * x / wall);
    std::printf("\n");
    std::fflush(stdout);
}

int idleWindows()
{
    Bench bench;
    app::Program &program = bench.program;
    constexpr int seconds = 10;

    program.form1.show();
    measureIdle(bench, "CPU, main window (Form1)", seconds);

    // The pause lives for seven 250 ms ticks; a bench-only timer winds its
    // tick count back every second, so it stays up for the whole measurement
    // with its own timers running as they always do.
    program.form1.get()->Text1.setText(QStringLiteral("JOHN SMITH"));
    program.form1.get()->lblOkay_Click();
    QTimer hold;
    hold.setTimerType(Qt::PreciseTimer);
    QObject::connect(&hold, &QTimer::timeout, [&program] {
        if (program.interpreting.isLoaded())
            program.interpreting.get()->tickCount = 0;
    });
    hold.start(1000);
    measureIdle(bench, "CPU, interpreting pause (held)", seconds);
    if (!program.interpreting.isLoaded()) {
        std::fprintf(stderr, "the pause ended while it was held\n");
        return 1;
    }
    hold.stop();
    if (!waitFor([&] { return program.form2.isLoaded() && program.form2.get()->isVisible(); },
                 5000)) {
        std::fprintf(stderr, "no result window after the pause\n");
        return 1;
    }
    measureIdle(bench, "CPU, result window (Form2)", seconds);

    program.form2.get()->Label3_Click();
    program.form1.get()->Text1.setText(QStringLiteral("J0HN"));
    program.form1.get()->lblOkay_Click();
    if (!program.illegal.isLoaded()) {
        std::fprintf(stderr, "no notice for an invalid name\n");
        return 1;
    }
    measureIdle(bench, "CPU, notice (frmillegal)", seconds);
    program.end();
    return 0;
}

// Notes when a result window is first shown and first painted.
class ResultWatch : public QObject {
public:
    double shown = 0;
    double painted = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Its client area covers the whole window, so the paint events go
        // to the client and the controls, not to the window itself.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && dynamic_cast<windows::Form2 *>(widget->window())) {
            if (event->type() == QEvent::Show && widget->isWindow() && shown == 0)
                shown = monotonicSeconds();
            else if (event->type() == QEvent::Paint && painted == 0)
                painted = monotonicSeconds();
        }
        return QObject::eventFilter(watched, event);
    }
};

int pauseRounds(desktop::Motion motion, const char *figure)
{
    Bench bench(motion);
    app::Program &program = bench.program;
    ResultWatch watch;
    qApp->installEventFilter(&watch);
    constexpr int rounds = 20;
    std::vector<double> toShown, toPainted;

    program.form1.show();
    for (int round = 0; round < rounds; ++round) {
        wait(300); // Form1 up and painted, as a user would see it
        windows::Form1 &form1 = *program.form1.get();
        form1.Text1.setText(QStringLiteral("JOHN SMITH"));
        watch.shown = watch.painted = 0;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        const double pressed = monotonicSeconds();
        QApplication::sendEvent(&form1.Text1, &enter);
        if (!waitFor([&] { return watch.painted != 0; }, 5000)) {
            std::fprintf(stderr, "no result window after Enter\n");
            return 1;
        }
        toShown.push_back(1000 * (watch.shown - pressed));
        toPainted.push_back(1000 * (watch.painted - pressed));
        wait(100);
        program.form2.get()->Label3_Click();
    }
    program.end();

    const double median = quantile(toShown, 0.5);
    std::printf("%-34s %9.1f ms  target 1750 ms  off %+5.1f ms  goal within 20 ms  %s\n", figure,
                median, median - 1750, std::abs(median - 1750) <= 20 ? "met" : "MISSED");
    std::printf("    %d rounds: min %.1f, IQR %.1f-%.1f, max %.1f ms;"
                " to its first paint median %.1f ms\n",
                rounds, quantile(toShown, 0), quantile(toShown, 0.25), quantile(toShown, 0.75),
                quantile(toShown, 1), quantile(toPainted, 0.5));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode != "idle" && mode != "pause") {
        std::fprintf(stderr, "usage: %s idle|pause\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    forms::registerFonts();
    forms::registerAccessibility();
    if (mode == "idle")
        return idleWindows();
    // With reduced motion the pause's label timer does not run; its tick
    // timer must keep the same time.
    const int animated = pauseRounds(desktop::Motion::Animated, "pause, Enter to result shown");
    return animated != 0 ? animated
                         : pauseRounds(desktop::Motion::Reduced, "pause, reduced motion");
}
