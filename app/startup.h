// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QByteArray>
#include <functional>

namespace app {

class Program;

// What the command line chose for the windows: reduced motion, and Qt's
// -platform and -display as given (null when not).
struct StartOptions {
    bool reduceMotion = false;
    QByteArray platform;
    QByteArray display;
    bool highContrast = false;
};

// Starts the program as a user does: fonts, accessibility, the shared
// state, and Form1 shown. afterStart, when given, sees the program right
// after Form1 is shown (the start-up benchmark uses it).
int vantrelMain(int argc, char **argv, const StartOptions &options = {},
                const std::function<void(Program &)> &afterStart = {});

} // namespace app
