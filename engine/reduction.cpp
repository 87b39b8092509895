// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "engine/reduction.h"

namespace engine {

namespace {

std::int16_t digitSum(int t) noexcept
{
    std::int16_t s = 0;
    for (; t > 0; t /= 10)
        s = static_cast<std::int16_t>(s + t % 10);
    return s;
}

} // namespace

std::int16_t singledigit(Module1 &state, std::int16_t t) noexcept
{
    state.personalityNo = 0;
    for (int pass = 0; pass < 2; ++pass) {
        state.personalityNo = static_cast<std::int16_t>(state.personalityNo + t % 10);
        t = static_cast<std::int16_t>(t / 10);
    }
    if (state.personalityNo > 9)
        singledigit(state, state.personalityNo);
    return state.personalityNo;
}

void reduceTotal(Module1 &state) noexcept
{
    std::int16_t s = 0;
    if (state.nameTotal > 9) {
        s = digitSum(state.nameTotal);
        if (s > 9)
            singledigit(state, s);
    }
    if (state.personalityNo == 0)
        state.personalityNo = s;
    if (state.personalityNo == 0)
        state.personalityNo = state.nameTotal;
}

std::vector<std::int16_t> reductionSteps(std::int16_t total)
{
    // reduceTotal and singledigit both take digit sums until one digit is
    // left; singledigit's two passes are the digit sum of its at most
    // two-digit argument.
    std::vector<std::int16_t> steps{total};
    while (steps.back() > 9)
        steps.push_back(digitSum(steps.back()));
    return steps;
}

} // namespace engine
