// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QByteArrayList>
#include <QString>
#include <cstdio>

namespace cli {

constexpr int usageErrorStatus = 2;

// What the command line asks for. It is read before anything needs a
// display, so that help, version, usage errors and the terminal path work
// over SSH and in CI.
struct CommandLine {
    enum class Action { StartWindows, Explain, Exit };
    Action action = Action::StartWindows;

    // For Exit: the text for standard output (help, version) or standard
    // error (a usage error), and the status to end with.
    QString output;
    QString error;
    int exitStatus = 0;

    // For StartWindows. Qt's -platform and -display as given (the last of
    // each, as Qt takes them), which decide where the windows can go before
    // Qt reads them itself; null when not given.
    bool reduceMotion = false;
    QByteArray platform;
    QByteArray display;
    bool highContrast = false;

    // For Explain. The names keep their bytes as given, so that one that is
    // not UTF-8 can be reported as such; no names means standard input.
    bool json = false;
    QByteArrayList names;
};

// Qt's own options for the window (-platform, -display, -reverse...) are
// known here and accepted, so that QApplication finds them in argv later.
CommandLine parseCommandLine(int argc, const char *const *argv);

// Writes what an Exit action says and returns its status; help or a version
// that cannot be written is a failure like any other (status 1).
int finish(const CommandLine &commandLine, std::FILE *out, std::FILE *err);

// The one line for a stream that failed ("standard output", "standard
// input") and the error it failed with.
void reportStreamError(std::FILE *err, const char *stream, int error);

} // namespace cli
