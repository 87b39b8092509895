// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/platform.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>
#if VANTREL_X11
#include <cerrno>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xcb/xcb.h>
#endif

#include "cli/terminaltext.h"
#include "engine/terminaltext.h"

namespace desktop {

namespace {

using Outcome = X11Answer::Outcome;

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
            .arg(x11AnswerTimeout.count());
    case Outcome::Garbled:
        return QStringLiteral("the X display %1 named by %2 did not answer as an X server does")
            .arg(display, source);
    case Outcome::SettingsUnreadable:
        return QStringLiteral("the desktop settings (XSETTINGS) on the X display %1 named by %2 "
                              "are of type %3, not _XSETTINGS_SETTINGS, and Qt's X platform "
                              "would wait on them for ever")
            .arg(display, source, quoted(answer.reason));
    case Outcome::Opened:
    case Outcome::NotThere:
        break;
    }
    return QStringLiteral("cannot open the X display %1 named by %2").arg(display, source);
}

QString cannotOpenWayland(const QByteArray &display)
{
    const QByteArray name = display.isEmpty() ? QByteArrayLiteral("wayland-0") : display;
    return QStringLiteral("cannot connect to the Wayland display %1%2; %3")
        .arg(quoted(name),
             display.isEmpty() ? QStringLiteral(", the default")
                               : QStringLiteral(" named by WAYLAND_DISPLAY"),
             needsDesktop);
}

// The user's own choice is Qt's to carry out; only a display that it
// would fail to open is caught here.
DisplayChoice checkChosen(const DisplaySetting &setting, const DisplayProbes &probes)
{
    const QByteArray &chosen = setting.chosenPlatform;
    // No platform's name has one, and Qt would print the name raw in its
    // own message.
    if (std::any_of(chosen.begin(), chosen.end(),
                    [](char c) { return engine::isControl(char32_t(std::uint8_t(c))); }))
        return {{}, QStringLiteral("there is no Qt platform named %1").arg(quoted(chosen))};
    if (chosen == "xcb") {
        if (setting.x11Display.isEmpty())
            return {{},
                    QStringLiteral("DISPLAY is not set for the X platform chosen; %1")
                        .arg(needsDesktop)};
        const X11Answer answer = probes.x11(setting.x11Display);
        if (answer.outcome != Outcome::Opened)
            return {{}, x11Problem(setting, answer) + QStringLiteral("; ") + needsDesktop};
    } else if (chosen == "wayland" || chosen == "wayland-egl") {
        if (!probes.wayland(setting.waylandDisplay))
            return {{}, cannotOpenWayland(setting.waylandDisplay)};
    }
    return {};
}

#if VANTREL_X11
// libwayland-client reports a failed connection on standard error itself,
// where the program's own line says it; its other reports stay as they are.
void quietWaylandLog(const char *, va_list) {}
void waylandLogToStderr(const char *format, va_list arguments)
{
    std::vfprintf(stderr, format, arguments);
}

// How the child that connects tells the parent what it found. A refusal
// is told apart from no server at all by the reason xcb wrote.
enum ChildStatus { ChildOpened = 0, ChildNotOpened = 10, ChildGarbled = 11, ChildSettings = 12 };

xcb_atom_t existingAtom(xcb_connection_t *connection, xcb_intern_atom_cookie_t cookie)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// Qt 6.4 reads each screen's XSETTINGS asking for the type
// _XSETTINGS_SETTINGS and reads again while bytes remain; of another type
// none is ever returned, so it asks for ever. The same question with any
// type tells whether it would. A screen without a manager answers each
// question with an error, which reads as no property.
ChildStatus checkSettings(xcb_connection_t *connection)
{
    const int screens = xcb_setup_roots_length(xcb_get_setup(connection));
    const QByteArray settingsName("_XSETTINGS_SETTINGS");
    const xcb_intern_atom_cookie_t settingsCookie = xcb_intern_atom(
        connection, 1, std::uint16_t(settingsName.size()), settingsName.constData());
    std::vector<xcb_intern_atom_cookie_t> selectionCookies;
    for (int screen = 0; screen < screens; ++screen) {
        const QByteArray name = "_XSETTINGS_S" + QByteArray::number(screen);
        selectionCookies.push_back(
            xcb_intern_atom(connection, 1, std::uint16_t(name.size()), name.constData()));
    }
    const xcb_atom_t settings = existingAtom(connection, settingsCookie);
    std::vector<xcb_get_selection_owner_cookie_t> ownerCookies;
    for (const xcb_intern_atom_cookie_t cookie : selectionCookies)
        ownerCookies.push_back(
            xcb_get_selection_owner(connection, existingAtom(connection, cookie)));
    for (const xcb_get_selection_owner_cookie_t cookie : ownerCookies) {
        xcb_get_selection_owner_reply_t *owner =
            xcb_get_selection_owner_reply(connection, cookie, nullptr);
        const xcb_window_t manager = owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
        free(owner);
        xcb_get_property_reply_t *property = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, manager, settings, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
            nullptr);
        const bool unreadable =
            property && property->type != settings && property->bytes_after != 0;
        const xcb_atom_t type = property ? property->type : xcb_atom_t(XCB_ATOM_NONE);
        free(property);
        if (!unreadable)
            continue;
        xcb_get_atom_name_reply_t *name =
            xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, type), nullptr);
        if (name && write(STDERR_FILENO, xcb_get_atom_name_name(name),
                          std::size_t(xcb_get_atom_name_name_length(name))) < 0) {
            // The parent names no type then; the outcome is the same.
        }
        free(name);
        return ChildSettings;
    }
    return xcb_connection_has_error(connection) ? ChildGarbled : ChildOpened;
}

// xcb takes any setup reply that is not a refusal for a welcome, however
// short; the fixed part and one screen must be there before anything is
// read from them.
bool setupHolds(const xcb_setup_t *setup)
{
    constexpr std::size_t replyHeader = 8;
    return replyHeader + 4 * std::size_t(setup->length) >= sizeof(xcb_setup_t) &&
           setup->protocol_major_version == 11 && setup->roots_len > 0;
}

ChildStatus probeInChild(const QByteArray &display)
{
    xcb_connection_t *connection =
        xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    ChildStatus status = ChildNotOpened;
    if (xcb_connection_has_error(connection) == 0) {
        // The round trips of the settings check also show a server that
        // sent a setup xcb took but then talks no X.
        status = setupHolds(xcb_get_setup(connection)) ? checkSettings(connection) : ChildGarbled;
    }
    xcb_disconnect(connection);
    return status;
}

X11Answer probeX11(const QByteArray &display, std::chrono::milliseconds timeout,
                   std::function<void()> &meanwhile)
{
    using namespace std::chrono;
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return {Outcome::Opened, {}}; // no probe to be had: Qt's own connection tries

    // With SIGCHLD ignored the child would leave no status to wait for.
    struct sigaction defaultChild = {};
    struct sigaction savedChild = {};
    defaultChild.sa_handler = SIG_DFL;
    sigaction(SIGCHLD, &defaultChild, &savedChild);

    const pid_t child = fork();
    if (child == 0) {
        dup2(report[1], STDERR_FILENO);
        _exit(probeInChild(display));
    }
    close(report[1]);
    if (child < 0) {
        close(report[0]);
        sigaction(SIGCHLD, &savedChild, nullptr);
        return {Outcome::Opened, {}};
    }

    // The pipe ends when the child does.
    constexpr qsizetype longestReason = 255;
    QByteArray reason;
    bool ended = false;
    const auto deadline = steady_clock::now() + timeout;
    if (const std::function<void()> work = std::exchange(meanwhile, nullptr))
        work();
    while (!ended) {
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd readable{report[0], POLLIN, 0};
        if (poll(&readable, 1, int(left.count())) <= 0)
            continue;
        char buffer[512];
        const ssize_t got = read(report[0], buffer, sizeof buffer);
        // An X server's reason fits in 255 bytes; one that goes on is cut.
        if (got > 0)
            reason.append(buffer, std::min(qsizetype(got), longestReason - reason.size()));
        ended = got == 0 || (got < 0 && errno != EINTR);
    }
    close(report[0]);
    if (!ended)
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    sigaction(SIGCHLD, &savedChild, nullptr);

    reason = reason.trimmed();
    if (!ended)
        return {Outcome::Silent, {}};
    if (!WIFEXITED(status))
        return {Outcome::Garbled, {}};
    switch (WEXITSTATUS(status)) {
    case ChildOpened:
        return {Outcome::Opened, {}};
    case ChildNotOpened:
        return {reason.isEmpty() ? Outcome::NotThere : Outcome::Refused, reason};
    case ChildSettings:
        return {Outcome::SettingsUnreadable, reason};
    default:
        return {Outcome::Garbled, {}};
    }
}
#endif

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
            return {QByteArrayLiteral("xcb"), {}};
    }
    if (wayland && probes.wayland(setting.waylandDisplay))
        return {QByteArrayLiteral("wayland"), {}};
    if (!x11)
        return {{}, cannotOpenWayland(setting.waylandDisplay)};
    QString problem = x11Problem(setting, answer);
    if (wayland)
        problem +=
            (answer.outcome == Outcome::NotThere ? QStringLiteral(", nor the Wayland display "
                                                                  "%1 named by WAYLAND_DISPLAY")
                                                 : QStringLiteral(", and cannot connect to "
                                                                  "the Wayland display %1 "
                                                                  "named by WAYLAND_DISPLAY"))
                .arg(quoted(setting.waylandDisplay));
    return {{}, problem + QStringLiteral("; ") + needsDesktop};
}

DisplaySetting displaySetting(int argc, char **argv)
{
    DisplaySetting setting{qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"),
                           qgetenv("WAYLAND_DISPLAY")};
    // Qt's own -platform and -display options go before the environment,
    // as they do in Qt.
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArrayView argument(argv[i]);
        if (argument == "-platform" || argument == "--platform") {
            setting.chosenPlatform = argv[i + 1];
        } else if (argument == "-display" || argument == "--display") {
            setting.x11Display = argv[i + 1];
            setting.x11DisplayFromOption = true;
        }
    }
    return setting;
}

#if VANTREL_X11
namespace {

// libwayland-client is loaded only when a Wayland display is asked, which
// on X is never: linked, it and libffi cost every start their loading.
struct WaylandClient {
    decltype(&wl_display_connect) connect = nullptr;
    decltype(&wl_display_disconnect) disconnect = nullptr;
    decltype(&wl_log_set_handler_client) setLogHandler = nullptr;
};

std::optional<WaylandClient> loadWaylandClient()
{
    // Never closed: Qt's Wayland platform, if it starts, loads the same.
    void *library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return std::nullopt;
    WaylandClient client;
    client.connect =
        reinterpret_cast<decltype(client.connect)>(dlsym(library, "wl_display_connect"));
    client.disconnect =
        reinterpret_cast<decltype(client.disconnect)>(dlsym(library, "wl_display_disconnect"));
    client.setLogHandler = reinterpret_cast<decltype(client.setLogHandler)>(
        dlsym(library, "wl_log_set_handler_client"));
    if (!client.connect || !client.disconnect || !client.setLogHandler)
        return std::nullopt;
    return client;
}

bool probeWayland(const QByteArray &display)
{
    static const std::optional<WaylandClient> client = loadWaylandClient();
    // Without the library there is no Wayland client on this machine, and
    // Qt's Wayland platform could not start either.
    if (!client)
        return false;
    client->setLogHandler(quietWaylandLog);
    wl_display *connection = client->connect(display.isEmpty() ? nullptr : display.constData());
    client->setLogHandler(waylandLogToStderr);
    if (!connection)
        return false;
    client->disconnect(connection);
    return true;
}

} // namespace

DisplayProbes connectionProbes(std::chrono::milliseconds x11Timeout,
                               std::function<void()> meanwhile)
{
    return {[x11Timeout, meanwhile = std::move(meanwhile)](const QByteArray &display) mutable {
                return probeX11(display, x11Timeout, meanwhile);
            },
            probeWayland};
}
#else
DisplayProbes connectionProbes(std::chrono::milliseconds, std::function<void()>) { return {}; }
#endif

TitleBars platformTitleBars()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
               ? TitleBars::Drawn
               : TitleBars::WindowManager;
}

PlatformForStart::PlatformForStart(const QByteArray &platform)
{
    if (platform.isEmpty())
        return;
    qputenv("QT_QPA_PLATFORM", platform);
    m_set = true;
}

void PlatformForStart::restore()
{
    if (std::exchange(m_set, false))
        qunsetenv("QT_QPA_PLATFORM");
}

} // namespace desktop
