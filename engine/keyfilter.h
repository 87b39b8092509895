// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <cstdint>

#include "engine/module1.h"

namespace engine {

// The keys the filter and the windows act on, by their key codes: ASCII's
// control codes.
namespace keyCode {
constexpr std::int16_t backspace = 8;
constexpr std::int16_t tab = 9;
constexpr std::int16_t enter = 13;
constexpr std::int16_t escape = 27;
} // namespace keyCode

enum class KeyOutcome { Recorded, SteppedBack, Ignored, Okay, End, Invalid };

// Classifies one key typed into the name box and keeps the letter log:
// letters and the space are recorded in upper case, Backspace steps back
// one slot (the slot keeps its letter), and a letter or space that finds
// the log full is ignored rather than recorded.
KeyOutcome filterKey(Module1 &state, std::int16_t keyCode) noexcept;

// The key code a character of the name box stands for: ASCII keeps its
// code, anything else gets a code above 127, which the filter ignores.
constexpr std::int16_t keyCodeOf(char16_t c) noexcept
{
    return c <= 0x7FFF ? static_cast<std::int16_t>(c) : std::int16_t{0x7FFF};
}

} // namespace engine
