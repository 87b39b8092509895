// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/sessionbus.h"

// No session bus on this platform: nothing to ask.
namespace desktop {

QString prepareSessionBus() { return {}; }

} // namespace desktop
