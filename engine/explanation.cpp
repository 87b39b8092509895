// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "engine/explanation.h"

#include <algorithm>

#include "engine/module1.h"

namespace engine {

Explanation explainName(std::u16string_view text)
{
    Explanation explanation;
    // Every character but the ignored ones is logged, up to the log's size;
    // room made once spares the vectors their growth.
    const std::size_t logged = std::min(text.size(), std::size_t(logSlots));
    std::vector<std::size_t> loggedIndexes;
    loggedIndexes.reserve(logged);
    explanation.letters.reserve(logged);
    // The computation starts the log afresh and values every logged slot;
    // the texts a full reset would copy are not needed here.
    Module1 state;
    explanation.result = okayComputation(state, text, [&](std::size_t index, KeyOutcome outcome) {
        if (outcome == KeyOutcome::Recorded)
            loggedIndexes.push_back(index);
        else if (outcome == KeyOutcome::Ignored)
            explanation.ignored.push_back(index);
        else
            explanation.refusedIndex = index;
    });
    if (explanation.result != OkayResult::Computed)
        return explanation;

    // The log is written front to back from a fresh start, so slot j holds
    // the j-th recorded character.
    for (std::size_t slot = 0; slot < loggedIndexes.size(); ++slot)
        explanation.letters.push_back(
            {loggedIndexes[slot], state.letterLog[slot], state.letterValue[slot]});
    explanation.nameTotal = state.nameTotal;
    explanation.steps = reductionSteps(state.nameTotal);
    explanation.personalityNo = state.personalityNo;
    return explanation;
}

} // namespace engine
