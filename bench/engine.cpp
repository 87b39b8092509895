// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// The Okay computation for short, full-log and longest names, next to the
// least any computation must do with the text: take it into the state and
// look at each character once. Past the 250 logged positions the
// computation should cost no more per character than that reading does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "engine/keyfilter.h"
#include "engine/module1.h"
#include "engine/nametotal.h"

namespace {

constexpr int lengths[] = {10, 250, 4096, 32767};

std::u16string nameOf(int length)
{
    const std::u16string words = u"JOHN RONALD REUEL TOLKIEN ";
    std::u16string name;
    while (int(name.size()) < length)
        name += words;
    name.resize(std::size_t(length));
    return name;
}

void okay(benchmark::State &run)
{
    const std::u16string name = nameOf(int(run.range(0)));
    engine::Module1 state;
    for (auto _ : run) {
        benchmark::DoNotOptimize(engine::okayComputation(state, name));
        benchmark::ClobberMemory();
    }
    run.counters["per_char"] =
        benchmark::Counter(double(name.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}

void readOnce(benchmark::State &run)
{
    const std::u16string name = nameOf(int(run.range(0)));
    engine::Module1 state;
    for (auto _ : run) {
        state.enteredName.assign(name);
        int sum = 0;
        for (const char16_t c : state.enteredName)
            sum += engine::keyCodeOf(c);
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
    run.counters["per_char"] =
        benchmark::Counter(double(name.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}

// Keeps each run's time per call, in ns, by benchmark name.
class Keeper : public benchmark::ConsoleReporter {
public:
    Keeper() : ConsoleReporter(OO_Tabular) {}

    std::map<std::string, double> nsPerCall;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                nsPerCall[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    for (const int length : lengths) {
        benchmark::RegisterBenchmark("okay", okay)->Arg(length);
        benchmark::RegisterBenchmark("read_once", readOnce)->Arg(length);
    }
    std::vector<char *> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=9";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {repetitions.data(), aggregates.data()});
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    Keeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);

    const auto ns = [&](const char *name, int length) {
        return keeper.nsPerCall[std::string(name) + "/" + std::to_string(length)];
    };
    for (const int length : lengths) {
        std::printf("%-34s %9.1f ns/call  %6.2f ns/char  read once %8.1f ns/call\n",
                    ("engine, Okay on " + std::to_string(length) + " chars").c_str(),
                    ns("okay", length), ns("okay", length) / length, ns("read_once", length));
    }
    // The same cost per character on both stretches past the log means the
    // text is read once and nothing else grows with it.
    const auto perChar = [&](const char *name, int from, int to) {
        return (ns(name, to) - ns(name, from)) / double(to - from);
    };
    const double early = perChar("okay", 250, 4096), late = perChar("okay", 4096, 32767);
    std::printf("%-34s %9.2f ns/char  4096-32767 %5.2f ns/char  ratio %5.2f"
                "  read once %5.2f ns/char\n",
                "engine, past 250: 250-4096", early, late, late / early,
                perChar("read_once", 4096, 32767));
    return 0;
}
