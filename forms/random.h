// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <cstdint>

namespace forms {

// Nearest integer, halves to even: the default floating-point rounding mode.
std::int16_t roundHalfEven(double value);

// Uniform values in [0, 1). One source serves every window; tests hand in
// a scripted one.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};

// i := next value × k, rounded halves to even: 0 to k, with 0 and k half as
// likely as the values between.
int drawIndex(RandomSource &random, int k);

} // namespace forms
