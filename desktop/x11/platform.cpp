// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/x11/platform.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "cli/terminaltext.h"

namespace desktop {

namespace {

using Outcome = X11Answer::Outcome;
using WaylandOutcome = WaylandAnswer::Outcome;

const QString needsDesktop =
    QStringLiteral("vantrel needs a graphical desktop to show its windows");

// Names and reasons come from the user or from a server; neither may send
// the terminal a control sequence.
QString forTerminal(const QByteArray &text)
{
    return cli::terminalText(QString::fromLocal8Bit(text));
}

QString quoted(const QByteArray &name) { return u'"' + forTerminal(name) + u'"'; }

QString x11Source(const DisplaySetting &setting)
{
    return setting.x11DisplayFromOption ? QStringLiteral("-display") : QStringLiteral("DISPLAY");
}

// X servers word a refused authorisation in several ways ("Authorization
// required, but no authorization protocol specified", "Invalid
// MIT-MAGIC-COOKIE-1 key", "No protocol specified"); a server that is
// full refuses in the same reply, in other words.
bool refusesAuthorisation(const QByteArray &reason)
{
    const QByteArray lower = reason.toLower();
    return lower.contains("authoriz") || lower.contains("cookie") ||
           lower.contains("protocol specified");
}

// Why the X display cannot be had, as the start of the user's line.
QString x11Problem(const DisplaySetting &setting, const X11Answer &answer)
{
    const QString display = quoted(setting.x11Display);
    const QString source = x11Source(setting);
    switch (answer.outcome) {
    case Outcome::Refused:
        return QStringLiteral("the X display %1 named by %2 refused %3 (%4)")
            .arg(display, source,
                 refusesAuthorisation(answer.reason) ? QStringLiteral("authorisation")
                                                     : QStringLiteral("the connection"),
                 quoted(answer.reason));
    case Outcome::Silent:
        return QStringLiteral("the X display %1 named by %2 did not answer within %3 seconds")
            .arg(display, source)
            .arg(displayAnswerTimeout.count());
    case Outcome::Garbled:
        return QStringLiteral("the X display %1 named by %2 did not answer as an X server does")
            .arg(display, source);
    case Outcome::SettingsUnreadable:
        return QStringLiteral("the desktop settings (XSETTINGS) on the X display %1 named by %2 "
                              "are of type %3, not _XSETTINGS_SETTINGS, and Qt's X platform "
                              "would wait on them for ever")
            .arg(display, source, quoted(answer.reason));
    case Outcome::SettingsMalformed:
        return QStringLiteral("the desktop settings (XSETTINGS) on the X display %1 named by %2 "
                              "are not well formed, and Qt's X platform would hold the display "
                              "while it reads them")
            .arg(display, source);
    case Outcome::Opened:
    case Outcome::NotThere:
        break;
    }
    return QStringLiteral("cannot open the X display %1 named by %2").arg(display, source);
}

// Why the Wayland display cannot be had, as the start of the user's line.
QString waylandProblem(const QByteArray &display, const WaylandAnswer &answer)
{
    const QString name = quoted(display.isEmpty() ? QByteArrayLiteral("wayland-0") : display);
    const QString source = display.isEmpty() ? QStringLiteral(", the default")
                                             : QStringLiteral(" named by WAYLAND_DISPLAY");
    // Where the name is the sentence's subject, "the default" is an aside.
    const QString subject = QStringLiteral("the Wayland display %1%2%3")
                                .arg(name, source, display.isEmpty() ? u"," : u"");
    switch (answer.outcome) {
    case WaylandOutcome::Silent:
        return QStringLiteral("%1 did not answer within %2 seconds")
            .arg(subject)
            .arg(displayAnswerTimeout.count());
    case WaylandOutcome::HungUp:
        return subject + QStringLiteral(" closed the connection without answering");
    case WaylandOutcome::Failed:
        return answer.reason.isEmpty()
                   ? subject + QStringLiteral(" did not answer as a Wayland compositor does")
                   : subject +
                         QStringLiteral(" answered with an error (%1)").arg(quoted(answer.reason));
    case WaylandOutcome::NotHandedOver:
        return QStringLiteral("the Wayland connection WAYLAND_SOCKET hands over (%1) is no open "
                              "socket")
            .arg(quoted(answer.reason));
    case WaylandOutcome::Opened:
    case WaylandOutcome::NotThere:
        break;
    }
    const QString problem =
        QStringLiteral("cannot connect to the Wayland display %1%2").arg(name, source);
    return answer.reason.isEmpty() ? problem
                                   : problem + QStringLiteral(" (%1)").arg(quoted(answer.reason));
}

// The user's own choice is Qt's to carry out; only a display that it
// would fail to open is caught here.
DisplayChoice checkChosen(const DisplaySetting &setting, const DisplayProbes &probes)
{
    const QByteArray &chosen = setting.chosenPlatform;
    // No platform's name has one, and Qt would print the name raw in its
    // own message.
    if (std::any_of(chosen.begin(), chosen.end(),
                    [](char c) { return cli::isControl(char32_t(std::uint8_t(c))); }))
        return {{}, QStringLiteral("there is no Qt platform named %1").arg(quoted(chosen))};
    if (chosen == "xcb") {
        if (setting.x11Display.isEmpty())
            return {{},
                    QStringLiteral("DISPLAY is not set for the X platform chosen; %1")
                        .arg(needsDesktop)};
        const X11Answer answer = probes.x11(setting.x11Display);
        if (answer.outcome != Outcome::Opened)
            return {{}, x11Problem(setting, answer) + QStringLiteral("; ") + needsDesktop};
        return {{}, {}, answer.connection};
    } else if (chosen == "wayland" || chosen == "wayland-egl") {
        const WaylandAnswer answer = probes.wayland(setting.waylandDisplay);
        if (answer.outcome != WaylandOutcome::Opened)
            return {{},
                    waylandProblem(setting.waylandDisplay, answer) + QStringLiteral("; ") +
                        needsDesktop};
    }
    return {};
}

} // namespace

DisplayChoice chooseDisplay(const DisplaySetting &setting, const DisplayProbes &probes)
{
    // With nothing to ask a display server by, the choice is Qt's, and so
    // is what it says of a display that does not answer.
    if (!probes.x11 || !probes.wayland)
        return {};
    if (!setting.chosenPlatform.isEmpty())
        return checkChosen(setting, probes);

    const bool x11 = !setting.x11Display.isEmpty();
    const bool wayland = !setting.waylandDisplay.isEmpty();
    if (!x11 && !wayland)
        return {{},
                QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set; %1").arg(needsDesktop)};
    X11Answer answer;
    if (x11) {
        answer = probes.x11(setting.x11Display);
        if (answer.outcome == Outcome::Opened)
            return {QByteArrayLiteral("xcb"), {}, answer.connection};
    }
    WaylandAnswer waylandAnswer;
    if (wayland) {
        waylandAnswer = probes.wayland(setting.waylandDisplay);
        if (waylandAnswer.outcome == WaylandOutcome::Opened)
            return {QByteArrayLiteral("wayland"), {}};
    }
    QString problem;
    if (!x11)
        problem = waylandProblem(setting.waylandDisplay, waylandAnswer);
    else if (!wayland)
        problem = x11Problem(setting, answer);
    else if (answer.outcome == Outcome::NotThere &&
             waylandAnswer.outcome == WaylandOutcome::NotThere && waylandAnswer.reason.isEmpty())
        problem = x11Problem(setting, answer) +
                  QStringLiteral(", nor the Wayland display %1 named by WAYLAND_DISPLAY")
                      .arg(quoted(setting.waylandDisplay));
    else
        problem = x11Problem(setting, answer) + QStringLiteral(", and ") +
                  waylandProblem(setting.waylandDisplay, waylandAnswer);
    return {{}, problem + QStringLiteral("; ") + needsDesktop};
}

DisplaySetting displaySetting(const QByteArray &platformOption, const QByteArray &displayOption)
{
    DisplaySetting setting{qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"),
                           qgetenv("WAYLAND_DISPLAY")};
    if (!platformOption.isNull())
        setting.chosenPlatform = platformOption;
    if (!displayOption.isNull()) {
        setting.x11Display = displayOption;
        setting.x11DisplayFromOption = true;
    }
    return setting;
}

DisplayChoice displayForStart(const QByteArray &platformOption, const QByteArray &displayOption,
                              std::function<void()> meanwhile)
{
    return chooseDisplay(displaySetting(platformOption, displayOption),
                         connectionProbes(displayAnswerTimeout, std::move(meanwhile)));
}

} // namespace desktop
