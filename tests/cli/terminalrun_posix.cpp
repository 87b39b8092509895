// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "tests/cli/terminalrun.h"

#include <QList>
#include <cerrno>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Forks a child onto a new pseudo-terminal and reads its output to the end before reaping it, so
// that a program printing more than the terminal buffers cannot block against a parent that waits.
std::optional<QByteArray> runOnTerminal(const QString &program, const QStringList &arguments,
                                        int columns)
{
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = 24;
    QList<QByteArray> bytes{program.toLocal8Bit()};
    for (const QString &argument : arguments)
        bytes << argument.toUtf8();
    // These pointers borrow from bytes, which must not change from here on; execv needs the null
    // that closes them.
    std::vector<char *> argv;
    for (QByteArray &argument : bytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, &size);
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            unsetenv(name);
        execv(argv[0], argv.data());
        // _exit leaves alone the exit handlers and unwritten stdio buffers copied from the parent,
        // which sees 127 as a failure.
        _exit(127);
    }
    QByteArray out;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n > 0)
            out.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            break; // EIO once the child has closed its side
    }
    close(terminal);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        qFatal("the program failed on the terminal");
    return out.replace("\r\n", "\n");
}
