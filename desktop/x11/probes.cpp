// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/x11/platform.h"

#include <QByteArray>
#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include <wayland-client-core.h>
#include <xcb/xcb.h>

#include "desktop/freedesktop/xsettings.h"

// The display probes where the program is built for X11 and Wayland: each
// connection is opened in a child process, so that a server that takes the
// connection and then says nothing holds the child alone, which is given up
// on; the child's standard error, where xcb and libwayland-client write
// their own reports, comes back for the program's line.
namespace desktop {

namespace {

using Outcome = X11Answer::Outcome;
using WaylandOutcome = WaylandAnswer::Outcome;

// How a probe's child ended.
struct ChildEnd {
    enum class How { Exited, Died, GivenUp, NotRun };
    How how = How::NotRun;
    int status = 0;  // the child's exit status, when it exited
    QByteArray said; // what it wrote to standard error, trimmed
    // A connection the child opened and handed over, kept open until the
    // last copy goes.
    std::shared_ptr<const void> handedOver;
};

// An open connection the program holds and does not use.
class HeldConnection {
public:
    explicit HeldConnection(int descriptor) : m_descriptor(descriptor) {}
    ~HeldConnection() { close(m_descriptor); }
    HeldConnection(const HeldConnection &) = delete;
    HeldConnection &operator=(const HeldConnection &) = delete;

private:
    int m_descriptor;
};

// Hands the connection `descriptor` over `channel` to the parent, where it
// stays open after the child has ended.
void handOver(int channel, int descriptor)
{
    char byte = 0;
    iovec data{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof descriptor)] = {};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr *header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof descriptor);
    std::memcpy(CMSG_DATA(header), &descriptor, sizeof descriptor);
    if (sendmsg(channel, &message, MSG_NOSIGNAL) < 0) {
        // Then the connection closes with the child, as with none handed.
    }
}

// The connection the child handed over before it ended, if it did.
std::shared_ptr<const void> takeHandedOver(int channel)
{
    char byte = 0;
    iovec data{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    if (recvmsg(channel, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC) <= 0)
        return {};
    const cmsghdr *header = CMSG_FIRSTHDR(&message);
    if (!header || header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS ||
        header->cmsg_len != CMSG_LEN(sizeof(int)))
        return {};
    int descriptor = -1;
    std::memcpy(&descriptor, CMSG_DATA(header), sizeof descriptor);
    return std::make_shared<const HeldConnection>(descriptor);
}

// A reason from a server fits in 255 bytes; one that goes on is cut.
constexpr qsizetype longestReason = 255;

// Runs `probe` in a child whose exit status is the probe's answer; a child
// that has not ended by `timeout` is killed. The probe is given a socket
// to hand a connection over to the parent by. `meanwhile`, when still
// there, is run once while the child works.
ChildEnd runInChild(const std::function<int(int handOverChannel)> &probe,
                    std::chrono::milliseconds timeout, std::function<void()> &meanwhile)
{
    using namespace std::chrono;
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return {};
    int handing[2];
    if (socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, handing) != 0) {
        close(report[0]);
        close(report[1]);
        return {};
    }

    // With SIGCHLD ignored the child would leave no status to wait for.
    struct sigaction defaultChild = {};
    struct sigaction savedChild = {};
    defaultChild.sa_handler = SIG_DFL;
    sigaction(SIGCHLD, &defaultChild, &savedChild);

    const pid_t child = fork();
    if (child == 0) {
        dup2(report[1], STDERR_FILENO);
        _exit(probe(handing[1]));
    }
    close(report[1]);
    close(handing[1]);
    if (child < 0) {
        close(report[0]);
        close(handing[0]);
        sigaction(SIGCHLD, &savedChild, nullptr);
        return {};
    }

    // The pipe ends when the child does.
    QByteArray said;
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
        if (got > 0)
            said.append(buffer, std::min(qsizetype(got), longestReason - said.size()));
        ended = got == 0 || (got < 0 && errno != EINTR);
    }
    close(report[0]);
    if (!ended)
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    sigaction(SIGCHLD, &savedChild, nullptr);
    std::shared_ptr<const void> handedOver = ended ? takeHandedOver(handing[0]) : nullptr;
    close(handing[0]);

    if (!ended)
        return {ChildEnd::How::GivenUp, 0, {}, {}};
    if (!WIFEXITED(status))
        return {ChildEnd::How::Died, 0, said.trimmed(), {}};
    return {ChildEnd::How::Exited, WEXITSTATUS(status), said.trimmed(), std::move(handedOver)};
}

// How the child that connects to an X server tells the parent what it
// found. A refusal is told apart from no server at all by the reason xcb
// wrote.
enum ChildStatus {
    ChildOpened = 0,
    ChildNotOpened = 10,
    ChildGarbled = 11,
    ChildSettings = 12,
    ChildSettingsMalformed = 13
};

xcb_atom_t existingAtom(xcb_connection_t *connection, xcb_intern_atom_cookie_t cookie)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// Whether the manager's property of its own type is one Qt 6.4 reads to
// its end; one that the program's own reading refuses may hold Qt's
// reading, and the server it has grabbed, for minutes.
bool settingsWellFormed(xcb_connection_t *connection, xcb_window_t manager, xcb_atom_t settings)
{
    xcb_get_property_reply_t *property =
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, manager, settings, settings, 0,
                                                std::numeric_limits<std::uint32_t>::max() / 4),
                               nullptr);
    // A property gone since is no longer Qt's to read.
    const bool wellFormed = !property || property->type != settings ||
                            xsettingsWellFormed(QByteArrayView(
                                static_cast<const char *>(xcb_get_property_value(property)),
                                xcb_get_property_value_length(property)));
    free(property);
    return wellFormed;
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
        const std::uint32_t length = property ? property->bytes_after : 0;
        free(property);
        if (type == settings && length != 0 && !settingsWellFormed(connection, manager, settings))
            return ChildSettingsMalformed;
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

ChildStatus probeInChild(const QByteArray &display, int handOverChannel)
{
    xcb_connection_t *connection =
        xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    ChildStatus status = ChildNotOpened;
    if (xcb_connection_has_error(connection) == 0) {
        // The round trips of the settings check also show a server that
        // sent a setup xcb took but then talks no X.
        status = setupHolds(xcb_get_setup(connection)) ? checkSettings(connection) : ChildGarbled;
    }
    if (status == ChildOpened) {
        // The parent keeps the connection open until Qt's own is: this
        // may be the server's only client, and a server that loses its
        // last client resets, dropping a connection that comes meanwhile.
        // xcb_disconnect would shut the connection down for every holder;
        // the child's own copy closes as it ends.
        handOver(handOverChannel, xcb_get_file_descriptor(connection));
        return status;
    }
    xcb_disconnect(connection);
    return status;
}

X11Answer probeX11(const QByteArray &display, std::chrono::milliseconds timeout,
                   std::function<void()> &meanwhile)
{
    const ChildEnd end = runInChild(
        [&display](int handOverChannel) { return probeInChild(display, handOverChannel); }, timeout,
        meanwhile);
    switch (end.how) {
    case ChildEnd::How::NotRun:
        return {Outcome::Opened, {}}; // no probe to be had: Qt's own connection tries
    case ChildEnd::How::GivenUp:
        return {Outcome::Silent, {}};
    case ChildEnd::How::Died:
        return {Outcome::Garbled, {}};
    case ChildEnd::How::Exited:
        break;
    }
    switch (end.status) {
    case ChildOpened:
        return {Outcome::Opened, {}, end.handedOver};
    case ChildNotOpened:
        return {end.said.isEmpty() ? Outcome::NotThere : Outcome::Refused, end.said};
    case ChildSettings:
        return {Outcome::SettingsUnreadable, end.said};
    case ChildSettingsMalformed:
        return {Outcome::SettingsMalformed, {}};
    default:
        return {Outcome::Garbled, {}};
    }
}

// libwayland-client is loaded only when a Wayland display is asked, which
// on X is never: linked, it and libffi cost every start their loading. It
// is loaded here rather than in the child, which then calls it alone.
struct WaylandClient {
    decltype(&wl_display_connect) connect = nullptr;
    decltype(&wl_display_roundtrip) roundtrip = nullptr;
    decltype(&wl_display_get_error) error = nullptr;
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
    client.roundtrip =
        reinterpret_cast<decltype(client.roundtrip)>(dlsym(library, "wl_display_roundtrip"));
    client.error = reinterpret_cast<decltype(client.error)>(dlsym(library, "wl_display_get_error"));
    if (!client.connect || !client.roundtrip || !client.error)
        return std::nullopt;
    return client;
}

// How the child that connects to a Wayland compositor tells the parent
// what it found.
enum WaylandStatus {
    WaylandOpened = 0,
    WaylandNotThere = 10,
    WaylandHungUp = 11,
    WaylandFailed = 12
};

// Connecting sends nothing and waits for nothing; the round trip is what
// Qt's own connection would wait on first, with no limit.
int probeWaylandInChild(const WaylandClient &client, const QByteArray &display)
{
    wl_display *connection = client.connect(display.isEmpty() ? nullptr : display.constData());
    if (!connection)
        return WaylandNotThere;
    if (client.roundtrip(connection) >= 0)
        return WaylandOpened;
    const int error = client.error(connection);
    return error == EPIPE || error == ECONNRESET ? WaylandHungUp : WaylandFailed;
}

WaylandAnswer probeWayland(const QByteArray &display, std::chrono::milliseconds timeout,
                           std::function<void()> &meanwhile)
{
    // A connection the compositor handed the program when it started it
    // is there already, and is Qt's: a probe's round trip on it would take
    // answers and object ids Qt's own connection counts on.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET")) {
        // libwayland-client takes it for a descriptor if it reads as one
        // and is open, and Qt aborts where it does not; one that is open
        // but no socket would fail Qt's first round trip likewise.
        const QByteArray handed = qgetenv("WAYLAND_SOCKET");
        bool number = false;
        const int descriptor = handed.toInt(&number);
        struct stat status {};
        if (!number || descriptor < 0 || fstat(descriptor, &status) != 0 ||
            !S_ISSOCK(status.st_mode))
            return {WaylandOutcome::NotHandedOver, handed};
        return {WaylandOutcome::Opened, {}};
    }
    static const std::optional<WaylandClient> client = loadWaylandClient();
    // Without the library there is no Wayland client on this machine, and
    // Qt's Wayland platform could not start either.
    if (!client)
        return {WaylandOutcome::NotThere, {}};
    // A compositor outlives its last client: nothing is handed over.
    const ChildEnd end = runInChild(
        [&display](int) { return probeWaylandInChild(*client, display); }, timeout, meanwhile);
    switch (end.how) {
    case ChildEnd::How::NotRun:
        return {WaylandOutcome::Opened, {}};
    case ChildEnd::How::GivenUp:
        return {WaylandOutcome::Silent, {}};
    case ChildEnd::How::Died:
        return {WaylandOutcome::Failed, {}};
    case ChildEnd::How::Exited:
        break;
    }
    switch (end.status) {
    case WaylandOpened:
        return {WaylandOutcome::Opened, {}};
    case WaylandNotThere:
        // What libwayland-client said of it (a runtime directory not set)
        // is the reason; a runtime directory that is not there it does not
        // name.
        if (end.said.isEmpty() && !display.startsWith('/')) {
            const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
            struct stat status {};
            if (!runtime.isEmpty() &&
                (stat(runtime.constData(), &status) != 0 || !S_ISDIR(status.st_mode)))
                return {WaylandOutcome::NotThere, "XDG_RUNTIME_DIR names no folder: " + runtime};
        }
        return {WaylandOutcome::NotThere, end.said};
    case WaylandHungUp:
        return {WaylandOutcome::HungUp, {}};
    default:
        return {WaylandOutcome::Failed, end.said};
    }
}

} // namespace

DisplayProbes connectionProbes(std::chrono::milliseconds timeout, std::function<void()> meanwhile)
{
    // Whichever probe runs first does the work.
    const auto work = std::make_shared<std::function<void()>>(std::move(meanwhile));
    return {
        [timeout, work](const QByteArray &display) { return probeX11(display, timeout, *work); },
        [timeout, work](const QByteArray &display) {
            return probeWayland(display, timeout, *work);
        }};
}

} // namespace desktop
