// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

// What the engine suites share.

#include <QString>

#include "engine/module1.h"
#include "engine/personalitytexts.h"

// The state as the main window's Load leaves it.
inline engine::Module1 freshState()
{
    engine::Module1 state;
    engine::reset(state);
    return state;
}

// The description for a personality number from 1 to 9.
inline QString textFor(int number)
{
    const std::string_view text = engine::personalityTexts[std::size_t(number - 1)];
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
