// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <functional>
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

// SystemParametersInfoW with no change announced: the action, the size of
// the structure and the structure; false where the system refuses.
using SystemParameters = std::function<bool(unsigned action, unsigned size, void *value)>;

// High contrast as `ask` gives it, the way systemHighContrast() reads it
// from the system.
std::optional<bool> systemHighContrast(const SystemParameters &ask);

} // namespace desktop
