/*
 * Chooses a display platform, sets up Qt, shows Form1 and runs the event loop until the program
 * ends. The platform has to be settled before QApplication is constructed, because Qt loads its
 * platform plugin there. Fonts and accessibility are registered after that and before the first
 * window is built.
 */
#include "windows/startup.h"

#include <QApplication>
#include <QDesktopServices>
#include <cstdio>

#include "engine/module1.h"
#include "windows/controls.h"
#include "windows/form1.h"
#include "windows/motion.h"
#include "windows/platform.h"
#include "windows/program.h"
#include "windows/toolkit.h"

int vantrelMain(int argc, char **argv, const StartOptions &options,
                const std::function<void(forms::Program &)> &afterStart)
{
    const forms::DisplayChoice display =
        forms::chooseDisplay(forms::displaySetting(argc, argv), forms::connectionProbes());
    if (!display.problem.isEmpty()) {
        std::fprintf(stderr, "vantrel: %s\n", qPrintable(display.problem));
        return 1;
    }
    forms::PlatformForStart platform(display.platform);
    QApplication app(argc, argv);
    platform.restore();
    QApplication::setApplicationName(QStringLiteral("vantrel"));
    QApplication::setApplicationVersion(QStringLiteral("2.0"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vantrel.Dedadaveve"));
    // Windows replace one another by unloading first, so Qt must not quit when none is visible;
    // Program decides when to end.
    QApplication::setQuitOnLastWindowClosed(false);
    forms::registerFonts();
    forms::registerAccessibility();

    engine::Module1 state;
    forms::DefaultRandom random;
    int status = 0;
    {
        // The inner scope destroys Program while the state and random source it refers to, and the
        // application object, still exist.
        forms::Program program(
            state, random, [](const QUrl &url) { return QDesktopServices::openUrl(url); },
            [] { QCoreApplication::exit(0); }, forms::motionAtStart(options.reduceMotion),
            forms::platformTitleBars());
        program.form1.show();
        if (afterStart)
            afterStart(program);
        status = QApplication::exec();
    }
    // Windows unloaded last are still waiting to be destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
