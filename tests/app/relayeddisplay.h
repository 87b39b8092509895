// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QByteArray>
#include <memory>

// An X display of its own number that passes every connection on to the
// real server at the display `server` (their bytes alone, no file
// descriptors), for the first `connections` that come; then it stops
// listening, as a server that goes away does. It tells whether the first
// connection was still open when the second came. Where the platform has
// no such sockets, it has no display.
class RelayedDisplay {
public:
    RelayedDisplay(const QByteArray &server, int connections);
    ~RelayedDisplay();
    RelayedDisplay(const RelayedDisplay &) = delete;
    RelayedDisplay &operator=(const RelayedDisplay &) = delete;

    // Empty when no number was free, or there is none to have.
    QByteArray display() const;
    int accepted() const;
    bool firstOpenAsSecondCame() const;

private:
    class Relay;
    std::unique_ptr<Relay> m_relay;
};
