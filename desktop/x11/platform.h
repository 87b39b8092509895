// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QByteArray>
#include <chrono>
#include <functional>
#include <memory>

#include "desktop/platform.h"

// The display chosen among X and Wayland, as the X11 backend does it.
namespace desktop {

// What decides where the windows can go, read before Qt starts.
struct DisplaySetting {
    QByteArray chosenPlatform;         // the user's own choice: QT_QPA_PLATFORM or -platform
    QByteArray x11Display;             // DISPLAY or -display
    QByteArray waylandDisplay;         // WAYLAND_DISPLAY
    bool x11DisplayFromOption = false; // -display rather than DISPLAY
};

// What an X server made of a connection the program opened to see whether
// the windows could go there.
struct X11Answer {
    enum class Outcome {
        Opened,
        NotThere,
        // The server said no; `reason` holds its own words.
        Refused,
        // Nothing within displayAnswerTimeout: a server that is stopped, or
        // something that is no X server listening at its address.
        Silent,
        // An answer that is not the X protocol.
        Garbled,
        // The desktop's XSETTINGS of a type that Qt 6.4's X platform would
        // ask for again and again, with the server grabbed, for ever;
        // `reason` names the type.
        SettingsUnreadable,
        // The desktop's XSETTINGS of their own type but not well formed,
        // which Qt 6.4's X platform may read for minutes with the server
        // grabbed.
        SettingsMalformed,
    };
    Outcome outcome = Outcome::NotThere;
    QByteArray reason;
    // The probe's own connection, where it opened, kept open for as long as
    // this is held (see DisplayChoice::probeConnection). Null where none is
    // kept.
    std::shared_ptr<const void> connection{};
};

// What a Wayland compositor made of a connection opened and asked for one
// round trip, as Qt's own connection asks for its first.
struct WaylandAnswer {
    enum class Outcome {
        Opened,
        // `reason`, where there is one, is libwayland-client's words for it
        // (no runtime directory) or the runtime directory not there.
        NotThere,
        // Nothing within displayAnswerTimeout: a compositor that is stopped,
        // or something else listening at its socket.
        Silent,
        // The connection closed before the answer.
        HungUp,
        // An error instead of the answer; `reason` holds libwayland-client's
        // words for it.
        Failed,
        // WAYLAND_SOCKET, the connection a compositor hands the program it
        // starts, names no open socket; `reason` is its value.
        NotHandedOver,
    };
    Outcome outcome = Outcome::NotThere;
    QByteArray reason;
};

// How long a display server has to answer. A stopped server or a silent
// socket would otherwise hold the program, and later Qt, for ever; a live
// server answers in milliseconds, so this is generous for a loaded machine.
constexpr std::chrono::seconds displayAnswerTimeout{5};

// What a display server at the name given makes of a connection; an empty
// name is the default one.
struct DisplayProbes {
    std::function<X11Answer(const QByteArray &display)> x11;
    std::function<WaylandAnswer(const QByteArray &display)> wayland;
};

// X is preferred wherever it is there, XWayland included: only on X can the
// program centre its windows and keep them off the taskbar. With Wayland
// alone it runs natively; a platform the user chose is kept. A display that
// is named but does not answer is a problem, so that Qt does not abort on it.
DisplayChoice chooseDisplay(const DisplaySetting &setting, const DisplayProbes &probes);

// The environment's display variables, with Qt's -platform and -display as
// the command line gave them going before them, as they do in Qt; a null
// option was not given.
DisplaySetting displaySetting(const QByteArray &platformOption, const QByteArray &displayOption);

// Connections opened and closed at once, with xcb and libwayland-client,
// each in a child process that is given up on after `timeout`, and whose
// standard error keeps what the library writes there itself (an X server's
// refusal, a Wayland error) for the program's own line. `meanwhile`, when
// given, is run once while the first child connects: start-up work that
// needs no display, done while the program would otherwise only wait.
DisplayProbes connectionProbes(std::chrono::milliseconds timeout = displayAnswerTimeout,
                               std::function<void()> meanwhile = {});

} // namespace desktop
