// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "bench/clocks.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <ctime>
#include <fstream>

namespace bench {

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// To the nanosecond: the scheduler's own count (/proc/PID/stat counts in
// clock ticks of 10 ms, as much as the X server spends in seconds here).
double cpuSecondsOf(long pid)
{
    if (pid <= 0)
        return -1;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty())
        return -1;
    double total = 0;
    for (const QString &thread : threads) {
        std::ifstream stat(
            (tasks + QLatin1Char('/') + thread + QStringLiteral("/schedstat")).toStdString());
        unsigned long long ns = 0;
        if (stat >> ns)
            total += double(ns) / 1e9;
    }
    return total;
}

long long runnerClockNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace bench
