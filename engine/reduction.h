#pragma once

#include <cstdint>

#include "engine/module1.h"

namespace engine {

// Reduces nameTotal to a single digit in personalityNo: 1 to 9 for every
// total from 1 on, 0 for a total of 0. Expects personalityNo to be 0.
void reduceTotal(Module1 &state) noexcept;

// Adds the two decimal digits of t into personalityNo, again while the sum
// has two digits. t is a copy, so passing personalityNo itself is safe.
std::int16_t singledigit(Module1 &state, std::int16_t t) noexcept;

} // namespace engine
