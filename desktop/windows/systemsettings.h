// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <optional>

namespace desktop {

// Windows' own "Show animations in Windows" and high contrast, as the
// system gives them now; nothing when it does not.
std::optional<bool> systemAnimations();
std::optional<bool> systemHighContrast();
// Settings > Accessibility > Text size, as a factor (1.5 for 150 %): kept by
// the Settings app in the user's registry, which Qt does not read. Nothing
// when it is not there (the design's size) or is no number of percent.
std::optional<double> systemTextScale();

} // namespace desktop
