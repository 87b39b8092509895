// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "tests/app/relayeddisplay.h"

#include <QFile>
#include <QString>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Listens on a free X display number and copies bytes both ways between each client that connects
// there and the real server's socket. The constructor binds and listens before it starts the
// accepting thread, so a display name that is handed out already takes connections. That thread
// gives each connection two pump threads and stops listening once the allowed count is used up.
// The descriptors stay open until the destructor has joined the accepting thread and then the
// pumps, so no thread can touch a number that has been closed and reused.
class RelayedDisplay::Relay {
public:
    // mid(1) drops the leading colon, so ":99" is kept as "99", the form that abstractAddress()
    // and addressLength() take.
    Relay(const QByteArray &server, int connections) : m_server(server.mid(1)), m_left(connections)
    {
        m_listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // An abstract socket, as xcb tries first, at a number no server has.
        for (int number = 7600; number < 7800 && m_display.isEmpty(); ++number) {
            // A socket file or a lock file marks a number as taken, even where the abstract name
            // is still free to bind.
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
                QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                continue;
            const sockaddr_un address = abstractAddress(QByteArray::number(number));
            if (bind(m_listening, reinterpret_cast<const sockaddr *>(&address),
                     addressLength(QByteArray::number(number))) == 0 &&
                listen(m_listening, 8) == 0)
                m_display = ':' + QByteArray::number(number);
        }
        // Without a number no thread starts, m_accepting stays unjoinable and the destructor
        // closes the socket itself.
        if (!m_display.isEmpty())
            m_accepting = std::thread([this] { accept(); });
    }
    ~Relay()
    {
        {
            // The accepting thread closes m_listening under the same lock, so shutdown() here
            // meets either the open socket or -1.
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_listening >= 0)
                shutdown(m_listening, SHUT_RDWR); // ends a waiting accept
        }
        if (m_accepting.joinable())
            m_accepting.join();
        if (m_listening >= 0)
            close(m_listening);
        // Shutting the ends down wakes pumps blocked in read() or send(); without it the joins
        // below could wait for as long as a client stays connected.
        for (const int end : m_ends)
            shutdown(end, SHUT_RDWR);
        for (std::thread &pump : m_pumps)
            pump.join();
        for (const int end : m_ends)
            close(end);
    }
    Relay(const Relay &) = delete;
    Relay &operator=(const Relay &) = delete;

    QByteArray display() const { return m_display; }
    int accepted() const { return m_accepted; }
    bool firstOpenAsSecondCame() const { return m_firstOpenAsSecondCame; }

private:
    static sockaddr_un abstractAddress(const QByteArray &number)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = "/tmp/.X11-unix/X" + number;
        // The first byte of sun_path stays zero, which is what makes the name abstract: no file is
        // created and none has to be removed.
        std::memcpy(address.sun_path + 1, path.constData(), std::size_t(path.size()));
        return address;
    }
    static socklen_t addressLength(const QByteArray &number)
    {
        // The length is part of an abstract name, so padding must not be counted: for "7600" it is
        // the offset of sun_path, plus 1 zero byte, 16 characters of path and 4 digits.
        return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + sizeof "/tmp/.X11-unix/X" - 1 +
                         std::size_t(number.size()));
    }

    // Whether the client has hung up: its end read, nothing left to read.
    static bool hungUp(int client)
    {
        char byte;
        // Peeking leaves the byte for the pump that reads this same socket, and an open but quiet
        // connection gives EAGAIN instead of blocking.
        const ssize_t got = recv(client, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }

    // Passes on what comes from `from` to `to` until either end is gone,
    // and then closes the connection both ways.
    static void pump(int from, int to)
    {
        char buffer[65536];
        for (;;) {
            const ssize_t got = read(from, buffer, sizeof buffer);
            // An interrupted read gives -1 and goes round again: sent stays 0, which is not below
            // -1, so neither the send loop nor the break is taken.
            if (got <= 0 && !(got < 0 && errno == EINTR))
                break;
            ssize_t sent = 0;
            // send() may take only a part: of 100 bytes with 60 sent, the next turn offers the
            // remaining 40. MSG_NOSIGNAL turns a vanished peer into an error instead of a SIGPIPE
            // that would end the test process.
            while (got > 0 && sent < got) {
                const ssize_t wrote =
                    send(to, buffer + sent, std::size_t(got - sent), MSG_NOSIGNAL);
                if (wrote <= 0)
                    break;
                sent += wrote;
            }
            if (sent < got)
                break;
        }
        // Shutting down both sockets also ends the opposite pump, which may be waiting in read()
        // on the other one. They are not closed here because that pump still uses them.
        shutdown(from, SHUT_RDWR);
        shutdown(to, SHUT_RDWR);
    }

    // The thread that takes the connections, each passed on by two of its own.
    void accept()
    {
        while (m_left > 0) {
            const int client = accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                break;
            // Clients and servers are appended in turn, so the front of m_ends is the first
            // client. The check comes before the second pair is added.
            if (++m_accepted == 2)
                m_firstOpenAsSecondCame = !hungUp(m_ends.front());
            const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_un address = abstractAddress(m_server);
            ::connect(server, reinterpret_cast<const sockaddr *>(&address),
                      addressLength(m_server));
            m_ends.push_back(client);
            m_ends.push_back(server);
            m_pumps.emplace_back([=] { pump(client, server); });
            m_pumps.emplace_back([=] { pump(server, client); });
            --m_left;
        }
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Closing the socket makes later connections fail at once instead of waiting in the
        // backlog.
        close(m_listening);
        m_listening = -1;
    }

    QByteArray m_server; // the real server's display number
    int m_left;
    std::mutex m_mutex; // guards m_listening as the relay stops
    int m_listening = -1;
    QByteArray m_display;
    // Written by the accepting thread alone, read once it has ended.
    std::vector<int> m_ends;
    std::vector<std::thread> m_pumps;
    std::atomic<int> m_accepted{0};
    std::atomic<bool> m_firstOpenAsSecondCame{false};
    std::thread m_accepting;
};

RelayedDisplay::RelayedDisplay(const QByteArray &server, int connections)
    : m_relay(std::make_unique<Relay>(server, connections))
{}
RelayedDisplay::~RelayedDisplay() = default;
QByteArray RelayedDisplay::display() const { return m_relay->display(); }
int RelayedDisplay::accepted() const { return m_relay->accepted(); }
bool RelayedDisplay::firstOpenAsSecondCame() const { return m_relay->firstOpenAsSecondCame(); }
