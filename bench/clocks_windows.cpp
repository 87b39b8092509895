// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "bench/clocks.h"

#include <windows.h>

namespace bench {

// Kernel and user time of every thread, in units of 100 ns.
double processCpuSeconds()
{
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0;
    const auto ticks = [](const FILETIME &time) {
        return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return double(ticks(kernel) + ticks(user)) / 1e7;
}

// The X server, if there is one, is not a Windows process.
double cpuSecondsOf(long) { return -1; }

// Windows' performance counter is not the runner's clock, even under Wine.
long long runnerClockNs() { return -1; }

} // namespace bench
