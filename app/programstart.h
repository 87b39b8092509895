// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

namespace cli {
struct CommandLine;
}

namespace app {

// How a program shows the windows the command line asked for, with main's
// argc and argv and what was read from them; it returns the program's
// status.
using WindowsStart = int (*)(int argc, char **argv, const cli::CommandLine &commandLine);

// The start every program of the build shares (vantrel, and on Windows its
// console twin vantrel.com): the running copy marked, the standard streams
// set up for the whole run, the command line read once, and what it asks
// for done. Help, the version, a usage error and the explained names are
// answered at the terminal; the windows are startWindows' to show.
int startProgram(int argc, char **argv, WindowsStart startWindows);

} // namespace app
