// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/platform.h"

// Built in place of the X11 and Wayland probes where the program is made
// without them: with nothing to ask a display server by, Qt chooses the
// display and says what it says of one that does not answer.
namespace desktop {

DisplayProbes connectionProbes(std::chrono::milliseconds, std::function<void()>) { return {}; }

} // namespace desktop
