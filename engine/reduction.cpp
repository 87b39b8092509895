#include "engine/reduction.h"

namespace engine {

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
        for (int t = state.nameTotal; t > 0; t /= 10)
            s = static_cast<std::int16_t>(s + t % 10);
        if (s > 9)
            singledigit(state, s);
    }
    if (state.personalityNo == 0)
        state.personalityNo = s;
    if (state.personalityNo == 0)
        state.personalityNo = state.nameTotal;
}

} // namespace engine
