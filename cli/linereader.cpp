// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "cli/linereader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/terminal.h"

namespace cli {

LineReader::LineReader(std::FILE *in, qsizetype longest, std::function<void()> beforeRead,
                       bool endAtCtrlZ)
    : m_in(in), m_longest(longest), m_beforeRead(std::move(beforeRead)), m_endAtCtrlZ(endAtCtrlZ),
      m_buffer(1 << 16)
{}

bool LineReader::next(QByteArray &line)
{
    line.clear();
    if (m_ended)
        return false;
    bool any = false;
    for (;;) {
        if (m_pos == m_end && !refill())
            break;
        any = true;
        const char *start = m_buffer.data() + m_pos;
        const auto *newline = static_cast<const char *>(std::memchr(start, '\n', m_end - m_pos));
        const std::size_t length = newline ? std::size_t(newline - start) : m_end - m_pos;
        const auto room = std::size_t(m_longest + 2 - line.size());
        line.append(start, qsizetype(std::min(length, room)));
        m_pos += length;
        if (newline) {
            ++m_pos;
            break;
        }
    }
    // The CR of a CR LF line end.
    if (line.endsWith('\r'))
        line.chop(1);
    // What was typed after it, in the same read, is not read either.
    if (any && m_endAtCtrlZ && isCtrlZLine(line)) {
        m_ended = true;
        line.clear();
        return false;
    }
    return any;
}

// Takes what the input has, without waiting for a whole buffer, so that
// names typed or piped in one by one are answered one by one.
bool LineReader::refill()
{
    m_beforeRead();
    m_pos = 0;
    m_end = 0;
    const std::ptrdiff_t got = readAvailable(m_in, m_buffer.data(), m_buffer.size());
    if (got < 0)
        m_error = errno;
    else
        m_end = std::size_t(got);
    return m_end > 0;
}

} // namespace cli
