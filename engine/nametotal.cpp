// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "engine/nametotal.h"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {

// Positions of the name that have a log slot.
std::size_t loggedLength(const Module1 &state) noexcept
{
    return std::min(state.enteredName.size(), static_cast<std::size_t>(logSlots));
}

} // namespace

std::optional<std::int16_t> letterValueOf(char slot) noexcept
{
    //                                 A  B  C  D  E  F  G  H  I  J  K  L  M
    static constexpr std::int16_t values[26] = {1, 2, 3, 4, 5, 8, 3, 5, 1, 1, 2, 3, 4,
                                                // N  O  P  Q  R  S  T  U  V  W  X  Y  Z
                                                5, 7, 8, 1, 2, 3, 4, 6, 6, 6, 5, 1, 7};
    if (slot == ' ')
        return 0;
    if (slot >= 'A' && slot <= 'Z')
        return values[slot - 'A'];
    return std::nullopt;
}

void valueLetters(Module1 &state) noexcept
{
    const std::size_t length = loggedLength(state);
    for (std::size_t j = 0; j < length; ++j) {
        if (const auto value = letterValueOf(state.letterLog[j]))
            state.letterValue[j] = *value;
    }
}

void sumLetterValues(Module1 &state) noexcept
{
    const std::size_t length = loggedLength(state);
    int total = 0;
    for (std::size_t j = 0; j < length; ++j)
        total += state.letterValue[j];
    state.nameTotal = static_cast<std::int16_t>(total);
}

OkayResult okayComputation(Module1 &state, std::u16string_view text)
{
    return okayComputation(state, text, [](std::size_t, KeyOutcome) {});
}

} // namespace engine
