// The terminal path's two figures, each beside a reference measured in the
// same run:
// - start to exit of `vantrel --explain "Jane Doe"` against the floor, a
//   program that loads the same libraries and returns at once; the two
//   start in turns, and the medians are compared;
// - names per second of `vantrel --explain --json` over a file of names
//   on standard input, beside `wc -l` on the same file.
//
// Usage: bench_explain_runner RUNS FLOOR PROGRAM NAMES
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s RUNS FLOOR PROGRAM NAMES\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const std::string floor = argv[2], program = argv[3];
    const int names = std::atoi(argv[4]);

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

    std::vector<double> explain, count;
    for (int i = 0; i < 3; ++i) {
        explain.push_back(timedRun({program, "--explain", "--json"}, file.c_str()));
        count.push_back(timedRun({"wc", "-l"}, file.c_str()));
        if (explain.back() < 0 || count.back() < 0) {
            std::fprintf(stderr, "a run over %s failed\n", file.c_str());
            return 1;
        }
    }
    const double explainMs = median(explain), countMs = median(count);
    std::printf("%-34s %9.0f names/s (%.0f ms)  wc -l %.0f lines/s (%.1f ms)\n",
                "explain --json from standard input", names / (explainMs / 1000), explainMs,
                names / (countMs / 1000), countMs);
    std::printf("    %d names, median of 3 runs each, output to /dev/null\n", names);

    std::remove(file.c_str());
    rmdir(folder);
    return 0;
}
