#pragma once

#include <functional>

namespace app {
class Program;
}

// What the command line chose for the windows.
struct StartOptions {
    bool reduceMotion = false;
    bool highContrast = false;
};

// Starts the program as a user does: fonts, accessibility, the shared
// state, and Form1 shown. afterStart, when given, sees the program right
// after Form1 is shown (the start-up benchmark uses it).
int vantrelMain(int argc, char **argv, const StartOptions &options = {},
                const std::function<void(app::Program &)> &afterStart = {});
