// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "cli/output.h"

#include <cerrno>

namespace cli {

void Output::flush()
{
    const std::size_t size = m_buffer.GetSize();
    if (!m_error &&
        (std::fwrite(m_buffer.GetString(), 1, size, m_out) != size || std::fflush(m_out) != 0))
        m_error = errno;
    // Emptied after a failed write too, so unwritable output doesn't pile up; offsets taken from
    // size() earlier no longer hold.
    m_buffer.Clear();
}

} // namespace cli
