// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "app/startup.h"

#include <QApplication>
#include <QDesktopServices>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/fontconfigurationload.h"
#include "app/program.h"
#include "app/qtstartwatch.h"
#include "desktop/motion.h"
#include "desktop/platform.h"
#include "desktop/sessionbus.h"
#include "desktop/settings.h"
#include "engine/module1.h"
#include "forms/accessibility.h"
#include "forms/defaultrandom.h"
#include "forms/fonts.h"
#include "vantrel/version.h"

namespace app {

int vantrelMain(int argc, char **argv, const StartOptions &options,
                const std::function<void(app::Program &)> &afterStart)
{
    // Started once the probe's child has been forked, so that the child
    // copies a process of one thread.
    FontConfigurationLoad fontConfiguration;
    desktop::DisplayChoice display = desktop::displayForStart(
        options.platform, options.display, [&fontConfiguration] { fontConfiguration.start(); });
    if (!display.problem.isEmpty()) {
        std::fprintf(stderr, "vantrel: %s\n", qPrintable(display.problem));
        return 1;
    }
    // Before Qt starts: its accessibility bridge connects as soon as a
    // window is made.
    const QString busProblem = desktop::prepareSessionBus();
    if (!busProblem.isEmpty())
        std::fprintf(stderr, "vantrel: %s\n", qPrintable(busProblem));
    desktop::PlatformForStart platform(display.platform);
    std::optional<QtStartWatch> qtStart(std::in_place);
    QApplication app(argc, argv);
    platform.restore();
    // Qt's own connection is open: the display server keeps a client as
    // the probe's goes.
    display.probeConnection.reset();
    QApplication::setApplicationName(QStringLiteral("vantrel"));
    QApplication::setApplicationVersion(QStringLiteral(VANTREL_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(VANTREL_APPLICATION_ID));
    QApplication::setQuitOnLastWindowClosed(false);
    fontConfiguration.wait();
    if (options.report) {
        options.report->fontConfiguration = fontConfiguration.how();
        options.report->fontConfigurationLoaded = fontConfiguration.loaded();
        options.report->fontConfigurationWait = fontConfiguration.waitTook();
    }
    forms::registerFonts();
    forms::registerAccessibility();

    engine::Module1 state;
    forms::DefaultRandom random;
    int status = 0;
    {
        const desktop::DesktopSettings looks({options.reduceMotion, options.highContrast});
        app::Program program(
            state, random, [](const QUrl &url) { return QDesktopServices::openUrl(url); },
            [] { QCoreApplication::exit(0); }, looks.motion(), desktop::platformTitleBars());
        const auto follow = [&] {
            program.setTextScale(looks.textScale());
            program.setLooks(looks.motion(), looks.contrast());
        };
        follow();
        QObject::connect(&looks, &desktop::DesktopSettings::changed, &looks, follow);
        program.form1.show();
        qtStart.reset();
        if (afterStart)
            afterStart(program);
        status = QApplication::exec();
    }
    // Windows unloaded last are still waiting to be destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // Qt 6.4's Wayland connection can hang for ever as it is torn down:
        // its event thread may quit holding a prepared read, and the frame
        // thread then waits in wl_display_read_events for a read that never
        // comes while the destructor waits for it. Every window is gone by
        // now and the compositor frees what the connection held once it
        // closes, so the process ends here, its output flushed.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

} // namespace app
