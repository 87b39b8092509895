// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// One argument written for a Windows command line, so that the C runtime
// and CommandLineToArgvW split it back into exactly that argument, whatever
// spaces, tabs, quotes or backslashes it holds: as it is where it holds
// none of them (and is not empty), otherwise in quotes, with a quote
// escaped and the backslashes before a quote or the closing one doubled.
std::wstring quotedWindowsArgument(std::wstring_view argument);

// The command line that starts the program at that path with those
// arguments: the path in quotes (a Windows path holds no quote), then each
// argument as quotedWindowsArgument writes it, one space between.
std::wstring windowsCommandLine(std::wstring_view program,
                                const std::vector<std::wstring> &arguments);

} // namespace cli
