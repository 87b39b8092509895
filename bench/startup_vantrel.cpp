// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// The program's own start-up path, ending right after Form1's first frame.
// It also prints how the font configuration stood as the embedded faces
// registered, for the runner to report:
// "fontconfiguration HOW LOADED WAIT_NS", HOW being thread (on a thread of
// its own), atonce (no thread could start) or qt (left to Qt's first font).
#include <cstdio>

#include "app/program.h"
#include "app/startup.h"
#include "bench/firstpaint.h"
#include "windows/form1.h"

int main(int argc, char **argv)
{
    app::StartReport report;
    app::StartOptions options;
    options.report = &report;
    return app::vantrelMain(argc, argv, options, [&report](app::Program &program) {
        using How = app::FontConfigurationLoad::How;
        const char *how = report.fontConfiguration == How::OnThread ? "thread"
                          : report.fontConfiguration == How::AtOnce ? "atonce"
                                                                    : "qt";
        std::printf("fontconfiguration %s %d %lld\n", how, int(report.fontConfigurationLoaded),
                    static_cast<long long>(report.fontConfigurationWait.count()));
        new FirstPaintExit(program.form1.get());
    });
}
