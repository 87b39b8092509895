// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/settingssources.h"

// Built where no backend knows the platform's settings: the windows follow
// the options alone.
namespace desktop {

std::vector<std::unique_ptr<SettingsSource>> platformSources() { return {}; }

} // namespace desktop
