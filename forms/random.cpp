// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "forms/random.h"

#include <cmath>

namespace forms {

std::int16_t roundHalfEven(double value)
{
    // Halves go to even only under the default rounding mode, which nearbyint follows: 2.5 gives
    // 2, 3.5 gives 4.
    return static_cast<std::int16_t>(std::nearbyint(value));
}

int drawIndex(RandomSource &random, int k) { return roundHalfEven(random.next() * k); }

} // namespace forms
