// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "tests/app/stacklimit.h"

#include <QProcess>
#include <sys/resource.h>

// A thread's stack is as large as the main thread's may grow: set in the
// child before it runs the program.
bool limitStackSoNoThreadStarts(QProcess &process)
{
    process.setChildProcessModifier([] {
        const rlimit stack{rlim_t(100) << 40, rlim_t(100) << 40};
        setrlimit(RLIMIT_STACK, &stack);
    });
    return true;
}
