// Starts the floor and the program in turns and compares the time to the
// first painted frame and the peak resident memory of each. Shared machines
// are noisy, so the runs alternate (and alternate which goes first) and the
// medians are compared.
//
// Usage: bench_startup_runner RUNS LABEL FLOOR PROGRAM
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "bench/stats.h"

extern char **environ;

namespace {

struct Run {
    double startMs = 0; // spawn to the first painted frame
    double exitMs = 0;  // spawn to the exit seen by the parent
    long peakKiB = 0;
};

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool runOnce(const char *path, Run &run)
{
    int out[2];
    if (pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    char *argv[] = {const_cast<char *>(path), nullptr};

    const long long started = monotonicNs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return false;
    }

    std::string output;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            output.append(buffer, std::size_t(n));
        else if (errno != EINTR)
            break;
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const long long exited = monotonicNs();

    const std::size_t at = output.find("firstpaint ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos)
        return false;
    const long long painted = std::atoll(output.c_str() + at + std::strlen("firstpaint "));
    run.startMs = double(painted - started) / 1e6;
    run.exitMs = double(exited - started) / 1e6;
    run.peakKiB = usage.ru_maxrss;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s RUNS LABEL FLOOR PROGRAM\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const char *label = argv[2];
    const char *paths[2] = {argv[3], argv[4]};

    // One unmeasured start of each fills the page cache and font caches.
    for (const char *path : paths) {
        Run warm;
        if (!runOnce(path, warm)) {
            std::fprintf(stderr, "%s did not reach its first frame\n", path);
            return 1;
        }
    }

    std::vector<double> start[2], ended[2];
    std::vector<long> peak[2];
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 2; ++k) {
            const int which = (i % 2) ? 1 - k : k;
            Run run;
            if (!runOnce(paths[which], run)) {
                std::fprintf(stderr, "%s did not reach its first frame\n", paths[which]);
                return 1;
            }
            start[which].push_back(run.startMs);
            ended[which].push_back(run.exitMs);
            peak[which].push_back(run.peakKiB);
        }
    }

    const double startFloor = median(start[0]), startProgram = median(start[1]);
    const double peakFloor = median(peak[0]) / 1024, peakProgram = median(peak[1]) / 1024;
    std::printf("%-34s %9.1f ms  floor %7.1f ms  ratio %5.2f  goal <= 1.15  %s\n",
                (std::string("start-up to first frame, ") + label).c_str(), startProgram,
                startFloor, startProgram / startFloor,
                startProgram / startFloor <= 1.15 ? "met" : "MISSED");
    std::printf("%-34s %9.1f MiB floor %7.1f MiB ratio %5.2f  goal <= 1.15  %s\n",
                (std::string("peak resident memory, ") + label).c_str(), peakProgram, peakFloor,
                peakProgram / peakFloor, peakProgram / peakFloor <= 1.15 ? "met" : "MISSED");
    std::printf("    %d runs each; start-up IQR program %.1f-%.1f ms, floor %.1f-%.1f ms;"
                " to exit program %.1f ms, floor %.1f ms\n",
                runs, quantile(start[1], 0.25), quantile(start[1], 0.75), quantile(start[0], 0.25),
                quantile(start[0], 0.75), median(ended[1]), median(ended[0]));
    return 0;
}
