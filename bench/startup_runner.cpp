// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// Starts the bare floor, the design floor and the program in turns and
// compares the time to the first painted frame and the peak resident memory
// of each. The three start one after the other in every round, so each
// ratio is the median of the rounds' own ratios: a load that comes and goes
// between rounds on a shared machine moves all three alike and drops out.
// The figures:
// - the program against the design floor, the same first frame drawn by Qt
//   alone: what the program adds to what the design costs (the goal);
// - the design floor against the bare floor, a window of the same size
//   with one label: what the design itself costs;
// - the program against the bare floor: both together.
//
// Usage: bench_startup_runner RUNS LABEL BARE_FLOOR DESIGN_FLOOR PROGRAM
//
// The three are command lines, their words split at spaces (all three
// started through an emulator, say). Each prints "firstpaint NS", the moment
// of its first frame on this runner's clock, or a negative NS when it
// cannot read that clock: then the moment the line reaches the runner
// stands in, later by the time a pipe takes.
//
// The program also prints how it loaded the font configuration
// ("fontconfiguration HOW LOADED WAIT_NS", bench/startup_vantrel.cpp); the
// runner reports how often it was loaded on a thread of its own, and
// whether the start waited for that thread before the embedded faces
// registered: without the wait the two load the configuration at once and
// only the time shows it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/process.h"
#include "bench/stats.h"

namespace {

constexpr double goal = 1.05;

enum Which { Bare, Design, Program, Count };

struct Run {
    double startMs = 0; // spawn to the first painted frame
    double exitMs = 0;  // spawn to the exit seen by the parent
    long peakKiB = 0;
    // The font configuration as the faces registered, where told.
    std::string fontHow;
    bool fontLoaded = false;
    double fontWaitMs = 0;
};

bool runOnce(const char *command, Run &run)
{
    const bench::ChildRun child =
        bench::runChild(bench::words(command), "/dev/null", bench::Output::Keep);
    const std::size_t at = child.output.find("firstpaint ");
    if (!child.succeeded || at == std::string::npos)
        return false;
    long long painted = std::atoll(child.output.c_str() + at + std::strlen("firstpaint "));
    if (painted < 0)
        painted = child.outputNs;
    run.startMs = double(painted - child.startedNs) / 1e6;
    run.exitMs = child.elapsedMs();
    run.peakKiB = child.peakKiB;
    const std::size_t font = child.output.find("fontconfiguration ");
    if (font != std::string::npos) {
        char how[16] = {};
        int loaded = 0;
        long long waitNs = 0;
        if (std::sscanf(child.output.c_str() + font, "fontconfiguration %15s %d %lld", how, &loaded,
                        &waitNs) == 3) {
            run.fontHow = how;
            run.fontLoaded = loaded != 0;
            run.fontWaitMs = double(waitNs) / 1e6;
        }
    }
    return true;
}

// The median over the rounds of a's figure against b's in the same round.
double pairedRatio(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        ratios.push_back(a[i] / b[i]);
    return median(ratios);
}

void printFigure(const std::string &what, const char *unit,
                 const std::vector<double> (&runs)[Count])
{
    std::printf("%-34s program %6.1f %-3s design floor %6.1f %-3s bare floor %6.1f %s\n",
                what.c_str(), median(runs[Program]), unit, median(runs[Design]), unit,
                median(runs[Bare]), unit);
    const double ratio = pairedRatio(runs[Program], runs[Design]);
    std::printf("    program / design floor %5.2f  goal <= %.2f  %-6s  design / bare floor %5.2f"
                "  program / bare floor %5.2f\n",
                ratio, goal, ratio <= goal ? "met" : "MISSED",
                pairedRatio(runs[Design], runs[Bare]), pairedRatio(runs[Program], runs[Bare]));
}

// How the program's starts loaded the font configuration.
void printFontConfiguration(const std::string &label, const std::vector<Run> &runs)
{
    int onThread = 0, atOnce = 0, leftToQt = 0, untold = 0, loaded = 0;
    std::vector<double> waits;
    for (const Run &run : runs) {
        if (run.fontHow == "thread") {
            ++onThread;
            if (run.fontLoaded)
                waits.push_back(run.fontWaitMs);
        } else if (run.fontHow == "atonce") {
            ++atOnce;
        } else if (run.fontHow == "qt") {
            ++leftToQt;
        } else {
            ++untold;
        }
        loaded += int(run.fontLoaded);
    }
    const int started = onThread + atOnce;
    std::printf("font configuration, %s: on its own thread %d, at once %d, left to Qt's first "
                "font %d, untold %d of %zu starts\n",
                label.c_str(), onThread, atOnce, leftToQt, untold, runs.size());
    if (started == 0)
        return;
    std::printf("    loaded before the embedded faces registered in %d of the %d started"
                "  goal: all  %s",
                loaded, started, loaded == started ? "met" : "MISSED (not waited for)");
    if (!waits.empty())
        std::printf("  the start waited for the thread %.3f ms median, %.3f ms at most",
                    median(waits), *std::max_element(waits.begin(), waits.end()));
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s RUNS LABEL BARE_FLOOR DESIGN_FLOOR PROGRAM\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const std::string label = argv[2];
    const char *const paths[Count] = {argv[3], argv[4], argv[5]};

    // One unmeasured start of each fills the page cache and font caches.
    for (const char *path : paths) {
        Run warm;
        if (!runOnce(path, warm)) {
            std::fprintf(stderr, "%s did not reach its first frame\n", path);
            return 1;
        }
    }

    std::vector<double> start[Count], ended[Count], peakMiB[Count];
    std::vector<Run> programRuns;
    const bool ran = bench::inTurns(runs, Count, [&](int which) {
        Run run;
        if (!runOnce(paths[which], run)) {
            std::fprintf(stderr, "%s did not reach its first frame\n", paths[which]);
            return false;
        }
        start[which].push_back(run.startMs);
        ended[which].push_back(run.exitMs);
        peakMiB[which].push_back(double(run.peakKiB) / 1024);
        if (which == Program)
            programRuns.push_back(run);
        return true;
    });
    if (!ran)
        return 1;

    printFigure("start-up to first frame, " + label, "ms", start);
    printFigure("peak resident memory, " + label, "MiB", peakMiB);
    std::printf("    %d runs each; start-up IQR program %.1f-%.1f ms, design floor %.1f-%.1f ms,"
                " bare floor %.1f-%.1f ms; to exit program %.1f ms, design floor %.1f ms,"
                " bare floor %.1f ms\n",
                runs, quantile(start[Program], 0.25), quantile(start[Program], 0.75),
                quantile(start[Design], 0.25), quantile(start[Design], 0.75),
                quantile(start[Bare], 0.25), quantile(start[Bare], 0.75), median(ended[Program]),
                median(ended[Design]), median(ended[Bare]));
    printFontConfiguration(label, programRuns);
    return 0;
}
