// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/nametotal.h"

namespace engine {

// A name worked through as the Okay action works it, with the working kept:
// what the key filter made of each character, the value of every logged
// letter, the total, the steps of its reduction and the number.
struct Explanation {
    struct Letter {
        std::size_t index = 0; // of the character in the text
        char letter = ' ';     // as logged: upper case, or a space
        std::int16_t value = 0;
    };

    OkayResult result = OkayResult::EmptyName;
    // For an invalid name: the first character the key filter refuses.
    std::size_t refusedIndex = 0;
    // The logged letters and spaces, which are what the total adds up.
    std::vector<Letter> letters;
    // Characters the key filter passed by: those outside ASCII, Tab, and
    // letters that found the log full.
    std::vector<std::size_t> ignored;
    std::int16_t nameTotal = 0;
    std::vector<std::int16_t> steps;
    std::int16_t personalityNo = 0;
};

Explanation explainName(std::u16string_view text);

} // namespace engine
