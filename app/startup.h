// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QByteArray>
#include <chrono>
#include <functional>

#include "app/fontconfigurationload.h"

namespace app {

class Program;

// What the start did, for whoever asks (the start-up benchmark reports it).
struct StartReport {
    // The font configuration as the embedded faces register: how it was
    // loaded, whether it was loaded by then, and how long the start waited
    // for its thread.
    FontConfigurationLoad::How fontConfiguration = FontConfigurationLoad::How::NotStarted;
    bool fontConfigurationLoaded = false;
    std::chrono::nanoseconds fontConfigurationWait{0};
};

// What the command line chose for the windows: reduced motion, and Qt's
// -platform and -display as given (null when not); and where the start is
// to be reported.
struct StartOptions {
    bool reduceMotion = false;
    QByteArray platform;
    QByteArray display;
    bool highContrast = false;
    // Where given, filled in as the start goes.
    StartReport *report = nullptr;
};

// Starts the program as a user does: fonts, accessibility, the shared
// state, and Form1 shown. afterStart, when given, sees the program right
// after Form1 is shown (the start-up benchmark uses it).
int vantrelMain(int argc, char **argv, const StartOptions &options = {},
                const std::function<void(Program &)> &afterStart = {});

} // namespace app
