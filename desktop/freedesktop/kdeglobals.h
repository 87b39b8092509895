// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <optional>

namespace desktop {

// KDE's AnimationDurationFactor as the kdeglobals files among the generic
// configuration places give it now, merged as KDE's own configuration
// library merges them: the user's file overrules the system's, except where
// a system file locks the entry or the [KDE] group with [$i]. Only the first
// MiB of each kdeglobals is read: real ones are a few KiB, and a huge one
// must not cost its size in memory at every read. Nothing when no file sets
// it or its value is not a number, without a word.
std::optional<double> kdeAnimationDurationFactor();

} // namespace desktop
