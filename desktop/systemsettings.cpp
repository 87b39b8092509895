// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/systemsettings.h"

// X11 and Wayland desktops hand such settings to their clients in ways of
// their own, which the code that needs them reads.
namespace desktop {

std::optional<bool> systemAnimations() { return std::nullopt; }

std::optional<bool> systemHighContrast() { return std::nullopt; }

} // namespace desktop
