// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

namespace desktop {

// Marks this process, for as long as it runs, as a running copy of the
// program installed in its folder. The installer and uninstaller look for
// the mark before they replace or remove the folder's files; where no
// installer needs it, it does nothing.
void markRunningCopy();

} // namespace desktop
