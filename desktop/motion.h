// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

namespace desktop {

// Whether the windows move on their own: as designed, or held still for a
// user who asked for reduced motion (the flashing labels and the moving
// background are the kind of fast, large flashing that troubles people with
// photosensitive epilepsy or migraine).
enum class Motion { Animated, Reduced };

} // namespace desktop
