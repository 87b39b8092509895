// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "cli/output.h"

#include "cli/terminal.h"

namespace cli {

void Output::flush()
{
    if (!m_error)
        m_error = writeBlock(m_out, {m_buffer.GetString(), m_buffer.GetSize()});
    m_buffer.Clear();
}

} // namespace cli
