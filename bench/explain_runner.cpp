// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// The terminal path's figures, each beside a reference measured in the
// same run:
// - start to exit of `vantrel --explain "Jane Doe"` against the floor, a
//   program that loads the same libraries and returns at once; the two
//   start in turns, and the medians are compared;
// - names and megabytes a second of `vantrel --explain --json` over a file
//   of names on standard input, against the same names written through
//   QJsonDocument (REFERENCE), and of the plain text against the JSON;
//   each beside `cat` of the same output, which is as fast as the output
//   can go.
//
// Usage: bench_explain_runner RUNS FLOOR PROGRAM REFERENCE NAMES
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "bench/process.h"
#include "bench/stats.h"

namespace {

// Runs the command with standard input from `input` and standard output to
// /dev/null; the milliseconds from spawn to exit, or a negative value when
// it failed.
double timedRun(const std::vector<std::string> &command, const char *input)
{
    const bench::ChildRun run = bench::runChild(command, input, bench::Output::Discard);
    return run.succeeded ? run.elapsedMs() : -1;
}

// Names as people have them: one to three given names and a surname, in
// mixed case, from a fixed sequence so that every run reads the same file.
bool writeNames(const std::string &path, int count)
{
    static const char *const given[] = {
        "Jane",    "John",  "Mary",    "Ann",   "Robert", "Susan",  "Michael", "Ada",
        "William", "Grace", "Thomas",  "Emily", "James",  "Olivia", "Henry",   "Sophie",
        "Charles", "Alice", "Edward",  "Clara", "George", "Lucy",   "Arthur",  "Isabel",
        "Richard", "Helen", "Frances", "Peter", "Rose",   "Daniel", "Eleanor", "Samuel"};
    static const char *const family[] = {
        "Doe",     "Smith",  "Lovelace", "Brown",  "Taylor",  "Wilson", "Johnson",  "White",
        "Martin",  "Clarke", "Walker",   "Wright", "Turner",  "Hughes", "Edwards",  "Green",
        "Hall",    "Wood",   "Harris",   "Lewis",  "Jackson", "Baker",  "Mitchell", "Carter",
        "Roberts", "Evans",  "Thompson", "Moore",  "Cooper",  "Ward",   "Morgan",   "Bennett"};
    std::FILE *out = std::fopen(path.c_str(), "w");
    if (!out)
        return false;
    unsigned long state = 12345;
    const auto next = [&state](unsigned long n) {
        state = state * 6364136223846793005UL + 1442695040888963407UL;
        return (state >> 33) % n;
    };
    for (int i = 0; i < count; ++i) {
        const unsigned long givenCount = 1 + next(3);
        for (unsigned long g = 0; g < givenCount; ++g)
            std::fprintf(out, "%s ", given[next(32)]);
        std::fprintf(out, "%s\n", family[next(32)]);
    }
    return std::fclose(out) == 0;
}

// Runs the command with standard input from `input` and its standard
// output into the file `output`; false when it failed.
bool saveOutput(const std::vector<std::string> &command, const std::string &input,
                const std::string &output)
{
    std::vector<std::string> shell{"/bin/sh", "-c", "out=$1; shift; exec \"$@\" >\"$out\"", "sh",
                                   output};
    shell.insert(shell.end(), command.begin(), command.end());
    return bench::runChild(shell, input.c_str()).succeeded;
}

long long sizeOf(const std::string &path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? static_cast<long long>(status.st_size) : -1;
}

bool sameBytes(const std::string &a, const std::string &b)
{
    std::FILE *first = std::fopen(a.c_str(), "rb");
    std::FILE *second = std::fopen(b.c_str(), "rb");
    bool same = first && second;
    std::vector<char> x(1 << 16), y(1 << 16);
    while (same) {
        const std::size_t n = std::fread(x.data(), 1, x.size(), first);
        same = std::fread(y.data(), 1, y.size(), second) == n &&
               std::equal(x.begin(), x.begin() + long(n), y.begin());
        if (n == 0)
            break;
    }
    if (first)
        std::fclose(first);
    if (second)
        std::fclose(second);
    return same;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s RUNS FLOOR PROGRAM REFERENCE NAMES\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const std::string floor = argv[2], program = argv[3], reference = argv[4];
    const int names = std::atoi(argv[5]);

    char folder[] = "/tmp/vantrel-bench-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    const std::string file = std::string(folder) + "/names.txt";
    if (!writeNames(file, names)) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return 1;
    }

    const std::vector<std::string> commands[2] = {{floor}, {program, "--explain", "Jane Doe"}};
    // One unmeasured run of each fills the page cache.
    for (const auto &command : commands) {
        if (timedRun(command, "/dev/null") < 0) {
            std::fprintf(stderr, "%s failed\n", command.front().c_str());
            return 1;
        }
    }
    std::vector<double> times[2];
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 2; ++k) {
            const int which = (i % 2) ? 1 - k : k;
            const double ms = timedRun(commands[which], "/dev/null");
            if (ms < 0) {
                std::fprintf(stderr, "%s failed\n", commands[which].front().c_str());
                return 1;
            }
            times[which].push_back(ms);
        }
    }
    const double startFloor = median(times[0]), startProgram = median(times[1]);
    std::printf("%-34s %9.2f ms  floor %7.2f ms  ratio %5.2f  goal <= 1.10  %s\n",
                "explain one name, start to exit", startProgram, startFloor,
                startProgram / startFloor, startProgram / startFloor <= 1.10 ? "met" : "MISSED");
    std::printf("    %d runs each; IQR program %.2f-%.2f ms, floor %.2f-%.2f ms\n", runs,
                quantile(times[1], 0.25), quantile(times[1], 0.75), quantile(times[0], 0.25),
                quantile(times[0], 0.75));

    // The throughput: each output saved once, then the program's two formats
    // and cat of each saved output timed in turns with their output to
    // /dev/null, and the far slower reference a few times after them.
    const std::string folderPath = folder;
    const std::string json = folderPath + "/explained.json", text = folderPath + "/explained.txt",
                      referenceJson = folderPath + "/reference.json";
    const std::vector<std::string> timed[] = {{program, "--explain", "--json"},
                                              {program, "--explain"},
                                              {"cat", json},
                                              {"cat", text},
                                              {reference}};
    if (!saveOutput(timed[0], file, json) || !saveOutput(timed[1], file, text) ||
        !saveOutput(timed[4], file, referenceJson)) {
        std::fprintf(stderr, "a run over %s failed\n", file.c_str());
        return 1;
    }
    std::vector<double> ms[std::size(timed)];
    const auto timeOne = [&](int which) {
        const double elapsed = timedRun(timed[which], file.c_str());
        ms[which].push_back(elapsed);
        return elapsed >= 0;
    };
    if (!bench::inTurns(11, 4, timeOne) || !bench::inTurns(3, 1, [&](int) { return timeOne(4); })) {
        std::fprintf(stderr, "a run over %s failed\n", file.c_str());
        return 1;
    }
    const double jsonMs = median(ms[0]), textMs = median(ms[1]), referenceMs = median(ms[4]);
    const double jsonBytes = double(sizeOf(json)), textBytes = double(sizeOf(text));
    const auto perSecond = [](double count, double milliseconds) {
        return count / (milliseconds / 1000);
    };
    const double jsonRatio = referenceMs / jsonMs, textRatio = jsonMs / textMs;
    std::printf("%-34s %9.0f names/s %6.0f MB/s (%.0f ms)  QJsonDocument %.0f names/s  "
                "ratio %5.1f  goal >= 10  %s\n",
                "explain --json from standard input", perSecond(names, jsonMs),
                perSecond(jsonBytes / 1e6, jsonMs), jsonMs, perSecond(names, referenceMs),
                jsonRatio, jsonRatio >= 10 ? "met" : "MISSED");
    std::printf("    cat of the same %.1f MB: %.0f MB/s (%.1f ms); the output %s QJsonDocument's\n",
                jsonBytes / 1e6, perSecond(jsonBytes / 1e6, median(ms[2])), median(ms[2]),
                sameBytes(json, referenceJson) ? "is byte for byte" : "DIFFERS from");
    std::printf("%-34s %9.0f names/s %6.0f MB/s (%.0f ms)  --json %.0f names/s  "
                "ratio %5.2f  goal >= 1  %s\n",
                "explain as text from standard input", perSecond(names, textMs),
                perSecond(textBytes / 1e6, textMs), textMs, perSecond(names, jsonMs), textRatio,
                textRatio >= 1 ? "met" : "MISSED");
    std::printf("    cat of the same %.1f MB: %.0f MB/s (%.1f ms)\n", textBytes / 1e6,
                perSecond(textBytes / 1e6, median(ms[3])), median(ms[3]));
    std::printf("    %d names, medians of 11 runs in turns (the reference: 3), output to "
                "/dev/null\n",
                names);

    for (const std::string &path : {json, text, referenceJson})
        std::remove(path.c_str());
    std::remove(file.c_str());
    rmdir(folder);
    return 0;
}
