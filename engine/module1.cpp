// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "engine/module1.h"

#include "engine/personalitytexts.h"

namespace engine {

// Puts the shared state back to its starting values, either the log alone or together with the
// name, its values and the texts.
void resetLog(Module1 &state) noexcept
{
    state.logPos = 0;
    state.letterLog.fill(' ');
}

void reset(Module1 &state)
{
    state.logPos = 0;
    for (std::size_t n = 0; n < personalityTexts.size(); ++n)
        state.personalityText[n] = personalityTexts[n];
    state.nameTotal = 0;
    state.enteredName.clear();
    state.letterLog.fill(' ');
    // valueLetters overwrites only the current name's positions, so older values beyond them stay
    // until here.
    state.letterValue.fill(0);
}

} // namespace engine
