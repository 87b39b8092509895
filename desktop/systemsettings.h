// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <optional>

namespace desktop {

// Settings of the system itself where it has them (Windows' "Show
// animations in Windows" and high contrast); none where the desktop says
// such things in its own ways, read elsewhere, or not at all.
std::optional<bool> systemAnimations();
std::optional<bool> systemHighContrast();

} // namespace desktop
