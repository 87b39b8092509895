// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "engine/keyfilter.h"

namespace engine {

namespace {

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
    if (k < 0 || k > 127 || k == 9)
        return KeyOutcome::Ignored;
    if (k == 8) {
        if (state.logPos > 0)
            --state.logPos;
        return KeyOutcome::SteppedBack;
    }
    if (k == 13)
        return KeyOutcome::Okay;
    if (k == 27)
        return KeyOutcome::End;
    if (k == ' ' || (k >= 'A' && k <= 'Z'))
        return record(state, static_cast<char>(k));
    if (k >= 'a' && k <= 'z')
        return record(state, static_cast<char>(k - 'a' + 'A'));
    return KeyOutcome::Invalid;
}

} // namespace engine
