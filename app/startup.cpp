#include "app/startup.h"

#include <QApplication>
#include <QDesktopServices>
#include <cstdio>

#include "app/program.h"
#include "desktop/motion.h"
#include "desktop/platform.h"
#include "engine/module1.h"
#include "forms/accessibility.h"
#include "forms/defaultrandom.h"
#include "forms/fonts.h"
#include "vantrel/version.h"

int vantrelMain(int argc, char **argv, const StartOptions &options,
                const std::function<void(app::Program &)> &afterStart)
{
    const desktop::DisplayChoice display = desktop::chooseDisplay(
        desktop::displaySetting(argc, argv),
        desktop::connectionProbes(desktop::x11AnswerTimeout, forms::loadFontConfiguration));
    if (!display.problem.isEmpty()) {
        std::fprintf(stderr, "vantrel: %s\n", qPrintable(display.problem));
        return 1;
    }
    desktop::PlatformForStart platform(display.platform);
    QApplication app(argc, argv);
    platform.restore();
    QApplication::setApplicationName(QStringLiteral("vantrel"));
    QApplication::setApplicationVersion(QStringLiteral(VANTREL_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(VANTREL_APPLICATION_ID));
    QApplication::setQuitOnLastWindowClosed(false);
    forms::registerFonts();
    forms::registerAccessibility();

    engine::Module1 state;
    forms::DefaultRandom random;
    int status = 0;
    {
        app::Program program(
            state, random, [](const QUrl &url) { return QDesktopServices::openUrl(url); },
            [] { QCoreApplication::exit(0); }, desktop::motionAtStart(options.reduceMotion),
            desktop::platformTitleBars());
        program.form1.show();
        if (afterStart)
            afterStart(program);
        status = QApplication::exec();
    }
    // Windows unloaded last are still waiting to be destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
