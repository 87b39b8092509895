// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

// The clocks the measured programs read, each platform's in a file of its
// own (clocks_posix.cpp, clocks_windows.cpp).
namespace bench {

// Seconds on a CPU so far of every thread of this process.
double processCpuSeconds();

// Seconds on a CPU so far of every thread of another process, or a negative
// number when it cannot be read (no such process, or no way to see it from
// here, as from a Windows program under Wine looking at the X server).
double cpuSecondsOf(long pid);

// Now, in nanoseconds on the runner's clock (CLOCK_MONOTONIC), or a negative
// number when this process cannot read that clock: then the runner takes
// the moment the line carrying it reaches the runner instead.
long long runnerClockNs();

} // namespace bench
