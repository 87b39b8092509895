// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "app/programstart.h"

#include <cstdio>

#include "cli/commandline.h"
#include "cli/explain.h"
#include "cli/terminal.h"
#include "desktop/runningcopy.h"

namespace app {

// The command line is read first, with Qt Core alone: help, version, usage
// errors and the explained number never create a QApplication, so they
// need no display.
int startProgram(int argc, char **argv, WindowsStart startWindows)
{
    // In every mode: a console copy keeps the installed files in use too.
    desktop::markRunningCopy();
    const cli::StandardStreams streams;
    const cli::CommandLine commandLine = cli::parseCommandLine(argc, argv);
    switch (commandLine.action) {
    case cli::CommandLine::Action::Exit:
        return cli::finish(commandLine, stdout, stderr);
    case cli::CommandLine::Action::Explain:
        return cli::explainNames(commandLine, stdin, stdout, stderr);
    case cli::CommandLine::Action::StartWindows:
        break;
    }
    return startWindows(argc, argv, commandLine);
}

} // namespace app
