// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/keyfilter.h"
#include "engine/module1.h"
#include "engine/reduction.h"

namespace engine {

// The value of a logged letter or space; nothing for any other text.
std::optional<std::int16_t> letterValueOf(char slot) noexcept;

// Gives each of the name's logged positions its letter value. Positions
// from 250 on have no slot and are passed over.
void valueLetters(Module1 &state) noexcept;

// nameTotal := the sum of the letter values of the first min(L, 250)
// positions, L being the length of enteredName.
void sumLetterValues(Module1 &state) noexcept;

enum class OkayResult { Computed, EmptyName, InvalidName };

// The whole computation behind Okay. The letters are taken from the text
// itself, run through the key filter again, so that the number belongs to
// the name as shown even after edits that delivered no key (Delete, caret
// moves, paste, drag and drop, input methods) or a Backspace that left its
// letter behind in the log. A text holding a character the key filter
// refuses is an invalid name; an empty text is an empty name. Only a
// computed name touches letterValue, nameTotal and personalityNo.
OkayResult okayComputation(Module1 &state, std::u16string_view text);

// The same computation, telling seen(index, outcome) what the key filter
// made of each character of the text up to the first one it refuses, so
// that the working can be shown without a second copy of any rule.
template <class Seen>
OkayResult okayComputation(Module1 &state, std::u16string_view text, Seen &&seen)
{
    state.enteredName.assign(text);
    if (text.empty())
        return OkayResult::EmptyName;

    resetLog(state);
    for (const char16_t &c : text) {
        const KeyOutcome outcome = filterKey(state, keyCodeOf(c));
        seen(static_cast<std::size_t>(&c - text.data()), outcome);
        if (outcome != KeyOutcome::Recorded && outcome != KeyOutcome::Ignored)
            return OkayResult::InvalidName;
    }

    valueLetters(state);
    sumLetterValues(state);
    reduceTotal(state);
    return OkayResult::Computed;
}

} // namespace engine
