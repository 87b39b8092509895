// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <optional>

namespace desktop {

// Windows' own "Show animations in Windows" and high contrast, as the
// system gives them now; nothing when it does not.
std::optional<bool> systemAnimations();
std::optional<bool> systemHighContrast();

} // namespace desktop
