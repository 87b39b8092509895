// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace desktop {

struct DisplayChoice {
    // The Qt platform to start on; empty leaves the choice to Qt.
    QByteArray platform;
    // Why no window can be shown, in one line for the user; empty when one can.
    QString problem;
    // The probe's open connection to the display chosen, where the backend
    // keeps one, to be let go once Qt's own is open: an X server whose last
    // client leaves resets, and drops a connection that comes meanwhile.
    std::shared_ptr<const void> probeConnection{};
};

// The display the program starts on, chosen before Qt starts from Qt's
// -platform and -display as the command line gave them (a null option was
// not given) and the environment: defined by the platform's backend, which
// asks the display servers it knows of what they make of a connection.
// `meanwhile`, when given, is run once while a server is being asked:
// start-up work that needs no display, done while the program would
// otherwise only wait. Where nothing is asked it is not run, and the choice
// is Qt's, as is what it says of a display that does not answer.
DisplayChoice displayForStart(const QByteArray &platformOption, const QByteArray &displayOption,
                              std::function<void()> meanwhile = {});

// Who draws a window's title bar: the window manager, as on X, or the
// toolkit itself, as on Wayland, where Qt's own always offers minimise and
// maximise and lets the window be dragged away.
enum class TitleBars { WindowManager, Drawn };

// Which of the two the running platform needs.
TitleBars platformTitleBars();

// Hands Qt the chosen platform while the application object is made, and
// gives the environment back afterwards, so that programs started from
// this one (the web browser) see the user's own settings.
class PlatformForStart {
public:
    explicit PlatformForStart(const QByteArray &platform);
    ~PlatformForStart() { restore(); }
    void restore();

    PlatformForStart(const PlatformForStart &) = delete;
    PlatformForStart &operator=(const PlatformForStart &) = delete;

private:
    bool m_set = false;
};

} // namespace desktop
