// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The state the windows share while the program runs. It outlives every
// window: one object is created at start and handed to each window, and a
// test makes its own so that every case starts fresh.
namespace engine {

constexpr int logSlots = 250;
constexpr int personalityCount = 9;

struct Module1 {
    // One character per slot: an upper-case letter or a space once the
    // reset has run; '\0' stands for the empty text before that.
    std::array<char, logSlots> letterLog{};
    std::array<std::int16_t, logSlots> letterValue{};
    // UTF-16, as the name box hands it over.
    std::u16string enteredName;
    std::int16_t logPos = 0;
    std::int16_t nameTotal = 0;
    std::int16_t personalityNo = 0;
    // Entry n - 1 holds the text for personality number n, filled from the
    // program's one constant of the nine texts, which it refers to.
    std::array<std::string_view, personalityCount> personalityText;
};

// What the main window's Load does: a fresh log and the nine texts.
// personalityNo is left alone; only Again in the result window clears it.
void reset(Module1 &state);

// Resets the log alone, as the reset does it: every slot a space, logPos 0.
void resetLog(Module1 &state) noexcept;

} // namespace engine
