// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/runningcopy.h"

// Only Windows' installer replaces files that a running copy keeps in use.
namespace desktop {

void markRunningCopy() {}

} // namespace desktop
