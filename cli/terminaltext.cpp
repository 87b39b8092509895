// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "cli/terminaltext.h"

#include <algorithm>

namespace cli {

// Copies the text unit by unit with control characters escaped; `longest` counts units of the
// input, so the escapes and the dots can make the result longer.
QString terminalText(QStringView text, qsizetype longest)
{
    static constexpr char16_t hexDigits[] = u"0123456789abcdef";
    // A negative `longest` means no cut.
    const qsizetype end = longest < 0 ? text.size() : std::min(text.size(), longest);
    QString shown;
    shown.reserve(end);
    for (qsizetype i = 0; i < end; ++i) {
        const QChar unit = text[i];
        if (isControl(unit.unicode())) {
            shown += u"\\x";
            // isControl accepts nothing above 0x9F, so the shift stays within the sixteen digits:
            // 0x1B becomes \x1b.
            shown += QChar(hexDigits[unit.unicode() >> 4]);
            shown += QChar(hexDigits[unit.unicode() & 0xF]);
        } else if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // The pair stays whole even where the cut falls inside it.
            shown += unit;
            shown += text[++i];
        } else {
            shown += unit;
        }
    }
    if (longest >= 0 && text.size() > longest)
        shown += u"...";
    return shown;
}

} // namespace cli
