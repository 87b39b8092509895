// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <cstdio>

#include "app/startup.h"
#include "cli/commandline.h"
#include "cli/explain.h"
#include "cli/terminal.h"
#include "desktop/runningcopy.h"

// The command line is read first, with Qt Core alone: help, version, usage
// errors and the explained number never create a QApplication, so they
// need no display.
int main(int argc, char **argv)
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
    app::StartOptions options;
    options.reduceMotion = commandLine.reduceMotion;
    options.highContrast = commandLine.highContrast;
    options.platform = commandLine.platform;
    options.display = commandLine.display;
    return app::vantrelMain(argc, argv, options);
}
