// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

// What the runners share: the clock, starting a child with its standard
// input and output led where the figure needs them, and the wait that
// tells how it ended and how much memory it took at its peak.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace bench {

inline long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

enum class Output { Keep, Discard };

struct ChildRun {
    bool succeeded = false;  // started, and exited with status 0
    long long startedNs = 0; // just before the spawn, on monotonicNs()'s clock
    long long exitedNs = 0;  // once the wait returned
    long long outputNs = 0;  // once its first output was read, when kept
    long peakKiB = 0;        // peak resident memory
    std::string output;      // standard output, when kept

    double elapsedMs() const { return double(exitedNs - startedNs) / 1e6; }
};

// A command line's words, split at spaces.
inline std::vector<std::string> words(const std::string &line)
{
    std::vector<std::string> result;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        result.push_back(word);
    return result;
}

// Runs command, looked up on PATH, with standard input from the file input,
// and waits for it to end. Its standard output is read into the result
// while it runs (Keep) or goes to /dev/null (Discard).
inline ChildRun runChild(const std::vector<std::string> &command, const char *input = "/dev/null",
                         Output output = Output::Discard)
{
    ChildRun run;
    int out[2] = {-1, -1};
    if (output == Output::Keep && pipe(out) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input, O_RDONLY, 0);
    if (output == Output::Keep) {
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    std::vector<char *> argv;
    for (const std::string &argument : command)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);

    run.startedNs = monotonicNs();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output == Output::Keep)
        close(out[1]);
    if (spawned != 0) {
        if (output == Output::Keep)
            close(out[0]);
        return run;
    }
    if (output == Output::Keep) {
        char buffer[256];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
            if (n > 0 && run.output.empty())
                run.outputNs = monotonicNs();
            if (n > 0)
                run.output.append(buffer, std::size_t(n));
            else if (errno != EINTR)
                break;
        }
        close(out[0]);
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.exitedNs = monotonicNs();
    run.peakKiB = usage.ru_maxrss;
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Shared machines are noisy, so the commands measured against each other
// run in turns, each going first as often as the others: round i runs
// command (i + k) % count as its k-th. Stops at the first runOne(which)
// that returns false, and says so.
template <class RunOne>
bool inTurns(int rounds, int count, RunOne &&runOne)
{
    for (int i = 0; i < rounds; ++i) {
        for (int k = 0; k < count; ++k) {
            if (!runOne((i + k) % count))
                return false;
        }
    }
    return true;
}

} // namespace bench
