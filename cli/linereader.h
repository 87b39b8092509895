// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <vector>

namespace cli {

// One line of input at a time, without its end (LF or CR LF).
class LineReader {
public:
    // A line longer than `longest` bytes comes back cut to two bytes more
    // than that, so that it is still too long when its last byte is a CR
    // taken for the end of the line, and a huge line costs no memory.
    // beforeRead runs before each read, which may wait for more input.
    // With endAtCtrlZ, a line of Ctrl+Z alone is the end of the input, as a
    // console's user types it.
    LineReader(std::FILE *in, qsizetype longest, std::function<void()> beforeRead,
               bool endAtCtrlZ = false);

    // False at the end of the input.
    bool next(QByteArray &line);

    // The error reading stopped on, or 0 at the end of the input.
    int error() const { return m_error; }

private:
    bool refill();

    std::FILE *m_in;
    qsizetype m_longest;
    std::function<void()> m_beforeRead;
    bool m_endAtCtrlZ;
    bool m_ended = false;
    std::vector<char> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    int m_error = 0;
};

} // namespace cli
