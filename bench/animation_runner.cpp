// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// Holds each animated window of the program against its design floor, the
// same window drawn and animated by Qt alone: CPU time of its own process
// and of the X server while it is up, and the pixels it repaints per
// 100 ms tick. Each round shows the program's window and the floor's one
// after the other, each for the same seconds on the same display, each
// going first as often as the other; each ratio is the median of the
// rounds' own ratios, so a load that comes and goes between rounds drops
// out, as with the start-up figures.
//
// Usage: bench_animation_runner ROUNDS SECONDS PROGRAM FLOOR [WINDOW...]
//
// PROGRAM and FLOOR are command lines, their words split at spaces, to
// which WINDOW (main, pause, result or notice; all four by default) and
// SECONDS are added; each prints the tick meter's line (bench/tickmeter.h).
// Any pair that speaks so can be held against each other: another build of
// the program, or both started through an emulator.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/process.h"
#include "bench/stats.h"

namespace {

constexpr double goal = 1.10;

enum Side { Program, Floor, Sides };

struct Figures {
    double cpuShare = 0;     // of one core
    double xserverShare = 0; // of one core, or negative when unknown
    double pixelsPerTick = 0;
};

double field(const std::string &line, const char *name)
{
    const std::string key = std::string(" ") + name + "=";
    const std::size_t at = line.find(key);
    return at == std::string::npos ? -1 : std::atof(line.c_str() + at + key.size());
}

bool runOnce(const std::string &command, const std::string &window, int seconds, Figures &figures)
{
    std::vector<std::string> argv = bench::words(command);
    argv.push_back(window);
    argv.push_back(std::to_string(seconds));
    const bench::ChildRun child = bench::runChild(argv, "/dev/null", bench::Output::Keep);
    const std::size_t at = child.output.find("tick ");
    if (!child.succeeded || at == std::string::npos)
        return false;
    const std::string line = child.output.substr(at, child.output.find('\n', at) - at);
    const double wall = field(line, "wall");
    if (wall <= 0)
        return false;
    const double xserver = field(line, "xserver");
    figures.cpuShare = field(line, "cpu") / wall;
    figures.xserverShare = xserver < 0 ? -1 : xserver / wall;
    figures.pixelsPerTick = field(line, "pixels") / (wall * 10);
    return true;
}

double pairedRatio(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        ratios.push_back(b[i] > 0 ? a[i] / b[i] : a[i] > 0 ? 1e9 : 1);
    return median(ratios);
}

void printFigure(const char *what, const char *unit, double scale,
                 const std::vector<double> (&runs)[Sides])
{
    const double ratio = pairedRatio(runs[Program], runs[Floor]);
    std::printf("    %-28s program %9.2f %-3s floor %9.2f %-3s program / floor %5.2f"
                "  goal <= %.2f  %s\n",
                what, scale * median(runs[Program]), unit, scale * median(runs[Floor]), unit, ratio,
                goal, ratio <= goal ? "met" : "MISSED");
}

const char *titleOf(const std::string &window)
{
    if (window == "main")
        return "main window (Form1)";
    if (window == "pause")
        return "the pause (frminterpreting), held";
    if (window == "result")
        return "result (Form2)";
    if (window == "notice")
        return "notice (frmillegal)";
    return window.c_str();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s ROUNDS SECONDS PROGRAM FLOOR [WINDOW...]\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const int seconds = std::atoi(argv[2]);
    const std::string commands[Sides] = {argv[3], argv[4]};
    std::vector<std::string> windows(argv + 5, argv + argc);
    if (windows.empty())
        windows = {"main", "pause", "result", "notice"};

    for (const std::string &window : windows) {
        std::vector<double> cpu[Sides], xserver[Sides], pixels[Sides];
        const bool ran = bench::inTurns(rounds, Sides, [&](int side) {
            Figures figures;
            if (!runOnce(commands[side], window, seconds, figures)) {
                std::fprintf(stderr, "%s %s gave no figures\n", commands[side].c_str(),
                             window.c_str());
                return false;
            }
            cpu[side].push_back(figures.cpuShare);
            xserver[side].push_back(figures.xserverShare);
            pixels[side].push_back(figures.pixelsPerTick);
            return true;
        });
        if (!ran)
            return 1;
        std::printf("animation, %s: %d rounds of %d s each\n", titleOf(window), rounds, seconds);
        printFigure("CPU, its own process", "%", 100, cpu);
        if (median(xserver[Program]) >= 0 && median(xserver[Floor]) >= 0)
            printFigure("CPU, the X server", "%", 100, xserver);
        else
            std::printf("    %-28s unknown (not seen from the measured process)\n",
                        "CPU, the X server");
        printFigure("pixels repainted per tick", "px", 1, pixels);
        std::fflush(stdout);
    }
    return 0;
}
