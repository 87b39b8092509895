// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/settings.h"

// Built where the platform has no settings source yet: the windows follow
// the options alone.
namespace desktop {

std::vector<std::unique_ptr<SettingsSource>> platformSources() { return {}; }

} // namespace desktop
