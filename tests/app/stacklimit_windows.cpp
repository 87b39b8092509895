// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "tests/app/stacklimit.h"

// A thread's stack size is the executable's or the creator's to choose, not
// a limit the parent hands down.
bool limitStackSoNoThreadStarts(QProcess &) { return false; }
