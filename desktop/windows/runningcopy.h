// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <string>

namespace desktop {

// The folder as one spelling: full, with backslashes, no trailing one, in
// lower case (Windows' file names ignore case), so that the program and
// the installer arrive at the same name for it.
std::wstring normalFolder(const std::wstring &folder);

// The name of the mutex a running copy of the program in that folder
// holds: one per folder and per sign-in session, since only a copy started
// from these files keeps them in use.
std::wstring runningCopyMark(const std::wstring &folder);

// The folder this process's executable was started from.
std::wstring programFolder();

} // namespace desktop
