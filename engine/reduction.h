// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <cstdint>
#include <vector>

#include "engine/module1.h"

namespace engine {

// Reduces nameTotal to a single digit in personalityNo: 1 to 9 for every
// total from 1 on, 0 for a total of 0. Expects personalityNo to be 0.
void reduceTotal(Module1 &state) noexcept;

// Adds the two decimal digits of t into personalityNo, again while the sum
// has two digits. t is a copy, so passing personalityNo itself is safe.
std::int16_t singledigit(Module1 &state, std::int16_t t) noexcept;

// The totals the reduction passes through, from the name total to the
// personality number: 28, 10, 1. A total of one digit is its only step.
std::vector<std::int16_t> reductionSteps(std::int16_t total);

} // namespace engine
