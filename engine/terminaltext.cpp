// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "engine/terminaltext.h"

#include <algorithm>

namespace engine {

namespace {

// Makes UTF-16 text fit for a terminal in one pass over its code units, escaping controls and
// copying surrogate pairs whole.
bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

std::u16string terminalText(std::u16string_view text, std::size_t longest)
{
    static constexpr char16_t hexDigits[] = u"0123456789abcdef";
    std::u16string shown;
    // The limit counts units of the input, so the result may be longer: an escape puts four units
    // in place of one.
    const std::size_t end = std::min(text.size(), longest);
    shown.reserve(end);
    for (std::size_t i = 0; i < end; ++i) {
        const char16_t unit = text[i];
        if (isControl(unit)) {
            shown += u"\\x";
            // Two digits are enough because isControl accepts nothing above 0x9F: 0x1B becomes
            // \x1b.
            shown += hexDigits[unit >> 4];
            shown += hexDigits[unit & 0xF];
        } else if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // The pair stays whole even where the cut falls inside it.
            shown += unit;
            // Stepping i here keeps the loop from handling the low half a second time.
            shown += text[++i];
        } else {
            shown += unit;
        }
    }
    if (text.size() > longest)
        shown += u"...";
    return shown;
}

} // namespace engine
