// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// Drives the program's windows through app::Program with their real
// timers and a real event loop, on whatever display QT_QPA_PLATFORM names
// (tools/bench starts an Xvfb for it).
//
//   bench_windows main|pause|result|notice SECONDS
//                        the window shown alone, as the pause hands over to
//                        it or the main window leaves for it, measured by
//                        the same meter as the design floor
//                        (bench_animation_design) for SECONDS after its
//                        first second; bench_animation_runner holds the two
//                        against each other
//   bench_windows pause  time from Enter in Form1 to the result window,
//                        over 20 rounds, animated and with reduced motion
//
// The X server's share is measured too when VANTREL_BENCH_XSERVER_PID names it.
#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "app/program.h"
#include "bench/stats.h"
#include "bench/tickmeter.h"
#include "engine/module1.h"
#include "engine/nametotal.h"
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

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

template <class Done>
bool waitFor(Done done, int timeoutMs)
{
    const double until = bench::wallSeconds() + timeoutMs / 1000.0;
    while (!done()) {
        if (bench::wallSeconds() > until)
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
};

// One window shown as the program shows it, for the meter. Each window is
// the program's only one and the random source is fresh, so its draws are
// the floor's.
int tickWindow(const std::string &which, int seconds)
{
    Bench bench;
    app::Program &program = bench.program;
    engine::Module1 &state = bench.state;
    bench::TickMeter meter(1000, seconds);
    // The pause lives for seven 250 ms ticks; a bench-only timer winds its
    // tick count back every second, so it stays up for the whole measurement
    // with its own timers running as they always do.
    QTimer hold;
    if (which == "main") {
        program.form1.show();
    } else if (which == "notice") {
        program.showIllegal();
    } else {
        engine::reset(state);
        engine::okayComputation(state, u"JOHN SMITH");
        if (which == "pause") {
            program.showInterpreting();
            hold.setTimerType(Qt::PreciseTimer);
            QObject::connect(&hold, &QTimer::timeout, [&program] {
                if (program.interpreting.isLoaded())
                    program.interpreting.get()->tickCount = 0;
            });
            hold.start(1000);
        } else {
            const std::string_view text =
                state.personalityText[std::size_t(state.personalityNo - 1)];
            program.showForm2(QStringLiteral("Your Personality is No. ") +
                                  QString::number(state.personalityNo),
                              QString::fromUtf8(text.data(), qsizetype(text.size())));
        }
    }
    meter.start();
    const int status = QApplication::exec();
    if (program.loadedCount() != 1) {
        std::fprintf(stderr, "the %s window did not stay up alone\n", which.c_str());
        return 1;
    }
    program.end();
    return status;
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
                shown = bench::wallSeconds();
            else if (event->type() == QEvent::Paint && painted == 0)
                painted = bench::wallSeconds();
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
        const double pressed = bench::wallSeconds();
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
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 0;
    const bool tick =
        seconds > 0 && (mode == "main" || mode == "pause" || mode == "result" || mode == "notice");
    if (!tick && !(mode == "pause" && argc == 2)) {
        std::fprintf(stderr, "usage: %s main|pause|result|notice SECONDS | pause\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    forms::registerFonts();
    forms::registerAccessibility();
    if (tick)
        return tickWindow(mode, seconds);
    // With reduced motion the pause's label timer does not run; its tick
    // timer must keep the same time.
    const int animated = pauseRounds(desktop::Motion::Animated, "pause, Enter to result shown");
    return animated != 0 ? animated
                         : pauseRounds(desktop::Motion::Reduced, "pause, reduced motion");
}
