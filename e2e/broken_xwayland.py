# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""Stands in for XWayland where a case makes it fail: the compositor starts
it with XWayland's own arguments, after a file it adds a line to at each
start and the way to fail, which is one of

- ends: it ends at once, as an XWayland that cannot run does;
- never_answers: it runs and never reads its sockets, so that a client
  that connects waits for an answer for ever;
- refuses: it says it is ready and then drops every client that connects,
  as an XWayland that comes up without the machine it needs does (the
  compositor then fails to open its X display)."""

import os
import select
import signal
import socket
import sys


def descriptors(arguments, option):
    return [int(arguments[index + 1]) for index, argument in enumerate(arguments[:-1])
            if argument == option]


def main(starts, way, arguments):
    with open(starts, "a") as log:
        log.write("started\n")
    if way == "ends":
        print("broken XWayland: ending at once", file=sys.stderr)
        return 1
    if way == "never_answers":
        print("broken XWayland: answering nobody", file=sys.stderr)
        while True:
            signal.pause()
    if way != "refuses":
        print("broken XWayland: no way to fail called {!r}".format(way), file=sys.stderr)
        return 2
    print("broken XWayland: dropping every client", file=sys.stderr)
    display = next((argument[1:] for argument in arguments if argument.startswith(":")), "0")
    for ready in descriptors(arguments, "-displayfd"):
        os.write(ready, (display + "\n").encode())
        os.close(ready)
    # KWin hands over a connection for its window manager; it goes too.
    for connection in descriptors(arguments, "-wm"):
        os.close(connection)
    listeners = [socket.socket(fileno=fd)
                 for fd in descriptors(arguments, "-listenfd") + descriptors(arguments, "-initfd")]
    while True:
        readable, _, _ = select.select(listeners, [], [])
        for listener in readable:
            try:
                client, _ = listener.accept()
                client.close()
            except OSError:
                pass


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
