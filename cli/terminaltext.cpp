// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "cli/terminaltext.h"

#include "engine/terminaltext.h"

namespace cli {

QString terminalText(QStringView text, std::size_t longest)
{
    // Back to a QString by its code units: QString::fromStdU16String reads
    // them as UTF-16 text, which drops a leading U+FEFF as a byte-order mark
    // and takes a leading U+FFFE for one of the other byte order, turning
    // every unit after it round. A name may begin with either.
    return QStringView(engine::terminalText({text.utf16(), std::size_t(text.size())}, longest))
        .toString();
}

} // namespace cli
