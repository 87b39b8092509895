// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "app/programstart.h"
#include "app/startup.h"
#include "cli/commandline.h"

namespace {

// The windows in this process, on what the command line chose for them.
int startWindows(int argc, char **argv, const cli::CommandLine &commandLine)
{
    app::StartOptions options;
    options.reduceMotion = commandLine.reduceMotion;
    options.highContrast = commandLine.highContrast;
    options.platform = commandLine.platform;
    options.display = commandLine.display;
    return app::vantrelMain(argc, argv, options);
}

} // namespace

int main(int argc, char **argv) { return app::startProgram(argc, argv, startWindows); }
