// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/sessionbus.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QFileInfo>
#include <QtGlobal>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "cli/terminaltext.h"

// A bus is asked the way the bus library opens a connection: each address
// of the list in turn until one takes the connection, which is then asked
// to authenticate. A bus answers that at once, whether it accepts or
// rejects; one that says nothing within the bound is taken for one that
// never will.
namespace desktop {

namespace {

using Clock = std::chrono::steady_clock;

// A live bus answers in milliseconds; this is generous for a loaded machine.
constexpr std::chrono::seconds busAnswerTimeout{5};

// What the bus library is given where no bus may be used: an address of no
// transport it knows, which it refuses at once, rather than start a bus of
// its own for the X display as it does when none is named.
const char noBus[] = "disabled:";

enum class BusAnswer {
    Answered,    // an answer, or a connection closed: nothing waits on it
    Silent,      // taken, and then nothing within the bound
    Unreachable, // no connection at any address: refused at once
    Unknown,     // a transport not asked here, left to the bus library
};

int millisecondsLeft(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Waits until `fd` is ready for `events`; false on the deadline.
bool waitFor(int fd, short events, Clock::time_point deadline)
{
    pollfd ready{fd, events, 0};
    for (;;) {
        const int got = poll(&ready, 1, millisecondsLeft(deadline));
        if (got > 0)
            return true;
        if (got == 0 || errno != EINTR)
            return false;
    }
}

// One address's keys and values, the values' %XX escapes undone.
struct Address {
    QByteArray transport;
    QByteArray value(const QByteArray &key) const
    {
        for (const QByteArray &pair : pairs) {
            const qsizetype equals = pair.indexOf('=');
            if (equals > 0 && pair.first(equals) == key)
                return QByteArray::fromPercentEncoding(pair.sliced(equals + 1));
        }
        return {};
    }
    QByteArrayList pairs;
};

Address parseAddress(const QByteArray &entry)
{
    const qsizetype colon = entry.indexOf(':');
    if (colon < 0)
        return {};
    return {entry.first(colon), entry.sliced(colon + 1).split(',')};
}

// A socket connected to the address, or -1: `known` false for a transport
// not asked here, `silent` true for one that takes no connection yet.
int connectTo(const Address &address, Clock::time_point deadline, bool &known, bool &silent)
{
    known = true;
    sockaddr_storage where = {};
    socklen_t length = 0;
    if (address.transport == "unix") {
        const QByteArray path = address.value("path");
        const QByteArray abstract = address.value("abstract");
        const QByteArray &name = path.isEmpty() ? abstract : path;
        auto *unixWhere = reinterpret_cast<sockaddr_un *>(&where);
        if (name.isEmpty() || size_t(name.size()) >= sizeof unixWhere->sun_path) {
            known = false;
            return -1;
        }
        unixWhere->sun_family = AF_UNIX;
        // An abstract name starts with a zero byte and has no end mark.
        const qsizetype at = path.isEmpty() ? 1 : 0;
        std::memcpy(unixWhere->sun_path + at, name.constData(), size_t(name.size()));
        length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(at + name.size()) +
                           (path.isEmpty() ? 0 : 1));
    } else if (address.transport == "tcp") {
        // Numbers only: a name to look up could itself wait without bound.
        addrinfo hints = {};
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
        addrinfo *found = nullptr;
        const QByteArray host = address.value("host");
        if (getaddrinfo(host.isEmpty() ? "127.0.0.1" : host.constData(),
                        address.value("port").constData(), &hints, &found) != 0) {
            known = false;
            return -1;
        }
        std::memcpy(&where, found->ai_addr, found->ai_addrlen);
        length = found->ai_addrlen;
        freeaddrinfo(found);
    } else {
        known = false;
        return -1;
    }
    const int fd = socket(where.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<const sockaddr *>(&where), length) == 0)
        return fd;
    // A local socket whose backlog is full, as a stopped bus's fills: the
    // bus library's own connection would wait there for ever.
    if (errno == EAGAIN && where.ss_family == AF_UNIX) {
        close(fd);
        silent = true;
        return -1;
    }
    int error = 0;
    socklen_t errorLength = sizeof error;
    if (errno == EINPROGRESS) {
        if (!waitFor(fd, POLLOUT, deadline))
            silent = true;
        else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &errorLength) == 0 && error == 0)
            return fd;
    }
    close(fd);
    return -1;
}

// Whether the bus at `fd` answers the first step of authentication.
BusAnswer askToAuthenticate(int fd, Clock::time_point deadline)
{
    const QByteArray uid = QByteArray::number(uint(getuid())).toHex();
    const QByteArray request = QByteArray(1, '\0') + "AUTH EXTERNAL " + uid + "\r\n";
    qsizetype sent = 0;
    while (sent < request.size()) {
        if (!waitFor(fd, POLLOUT, deadline))
            return BusAnswer::Silent;
        const ssize_t wrote =
            send(fd, request.constData() + sent, size_t(request.size() - sent), MSG_NOSIGNAL);
        if (wrote < 0 && errno != EAGAIN && errno != EINTR)
            return BusAnswer::Answered; // closed: the library fails at once too
        if (wrote > 0)
            sent += wrote;
    }
    if (!waitFor(fd, POLLIN, deadline))
        return BusAnswer::Silent;
    // Any byte, a whole line or a hang-up: the bus is not stopped.
    return BusAnswer::Answered;
}

BusAnswer askBus(const QByteArray &addresses)
{
    const auto deadline = Clock::now() + busAnswerTimeout;
    for (const QByteArray &entry : addresses.split(';')) {
        if (entry.isEmpty())
            continue;
        bool known = true;
        bool silent = false;
        const int fd = connectTo(parseAddress(entry), deadline, known, silent);
        if (!known)
            return BusAnswer::Unknown;
        if (fd < 0) {
            if (silent)
                return BusAnswer::Silent;
            continue;
        }
        const BusAnswer answer = askToAuthenticate(fd, deadline);
        close(fd);
        return answer;
    }
    return BusAnswer::Unreachable;
}

// The session bus as the bus library finds it: named, or the user's bus in
// the runtime folder; null where it would start one.
QByteArray sessionBusAddress()
{
    const QByteArray named = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!named.isEmpty())
        return named;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(QString::fromLocal8Bit(runtime + "/bus")))
        return "unix:path=" + runtime + "/bus";
    return {};
}

// An address as the user's line shows it.
QString shown(const QByteArray &address)
{
    return cli::terminalText(QString::fromLocal8Bit(address), 120);
}

} // namespace

QString prepareSessionBus()
{
    QStringList silent;
    const QByteArray session = sessionBusAddress();
    if (session.isNull()) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", noBus);
    } else if (askBus(session) == BusAnswer::Silent) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", noBus);
        silent.append(QStringLiteral("the session bus (%1)").arg(shown(session)));
    }
    // Named, it is the one Qt's accessibility bridge connects to.
    const QByteArray accessibility = qgetenv("AT_SPI_BUS_ADDRESS");
    if (!accessibility.isEmpty() && askBus(accessibility) == BusAnswer::Silent) {
        qputenv("AT_SPI_BUS_ADDRESS", noBus);
        silent.append(QStringLiteral("the accessibility bus (%1)").arg(shown(accessibility)));
    }
    if (silent.isEmpty())
        return {};
    return silent.join(QStringLiteral(" and ")) +
           (silent.size() == 1 ? QStringLiteral(" does not answer: starting without it")
                               : QStringLiteral(" do not answer: starting without them")) +
           QStringLiteral(", the desktop's settings read from its files");
}

} // namespace desktop
