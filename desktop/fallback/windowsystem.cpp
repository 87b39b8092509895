// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/windowsystem.h"

// Built where no backend knows the platform's window system: the windows
// get what Qt alone gives them, placed by Qt and with no taskbar hints.
namespace desktop {

std::unique_ptr<WindowSystem> platformWindowSystem() { return std::make_unique<WindowSystem>(); }

} // namespace desktop
