// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "engine/keyfilter.h"

namespace engine {

namespace {

// Sorts one key code into an outcome and keeps the log in the caller's state: letters and spaces
// go in at logPos, which then advances, and a full log ignores them.
KeyOutcome record(Module1 &state, char letter) noexcept
{
    if (state.logPos >= logSlots)
        return KeyOutcome::Ignored;
    state.letterLog[static_cast<std::size_t>(state.logPos)] = letter;
    ++state.logPos;
    return KeyOutcome::Recorded;
}

} // namespace

KeyOutcome filterKey(Module1 &state, std::int16_t keyCode) noexcept
{
    const int k = keyCode;
    if (k < 0 || k > 127 || k == keyCode::tab)
        return KeyOutcome::Ignored;
    if (k == keyCode::backspace) {
        // Only the position moves; the old character stays until the next one overwrites it. An
        // empty log still gives SteppedBack.
        if (state.logPos > 0)
            --state.logPos;
        return KeyOutcome::SteppedBack;
    }
    if (k == keyCode::enter)
        return KeyOutcome::Okay;
    if (k == keyCode::escape)
        return KeyOutcome::End;
    if (k == ' ' || (k >= 'A' && k <= 'Z'))
        return record(state, static_cast<char>(k));
    // For 'c', 99 - 97 + 65 gives 67, 'C'.
    if (k >= 'a' && k <= 'z')
        return record(state, static_cast<char>(k - 'a' + 'A'));
    return KeyOutcome::Invalid;
}

} // namespace engine
