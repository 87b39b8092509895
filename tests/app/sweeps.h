// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

// What the sweeps over every key and every click expect of the program.

#include <QString>
#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/keyfilter.h"
#include "engine/module1.h"
#include "tests/app/testprogram.h"

// What the engine's key filter makes of one key code, on a log with room.
inline engine::KeyOutcome outcomeOf(int code)
{
    engine::Module1 scratch;
    return engine::filterKey(scratch, std::int16_t(code));
}

// The key codes that the name's log records.
inline bool isLetterOrSpace(int code) { return outcomeOf(code) == engine::KeyOutcome::Recorded; }

// Where Okay leads for what the box holds: a name is usable when each of
// its characters, taken as a key, would have been logged or passed by.
// Backspace, Enter and Escape make it invalid, since in a text they are no
// longer keys.
inline Window windowAfterOkay(const QString &box)
{
    const bool usable = !box.isEmpty() && std::all_of(box.begin(), box.end(), [](QChar c) {
        const engine::KeyOutcome outcome = outcomeOf(engine::keyCodeOf(c.unicode()));
        return outcome == engine::KeyOutcome::Recorded || outcome == engine::KeyOutcome::Ignored;
    });
    return usable ? Window::Pause : Window::Notice;
}

// A fresh program brought to the window as reach() does; on the heap, so
// that a sweep can replace it when a key or click has ended it.
inline std::unique_ptr<TestProgram> programAt(Window window, const QString &typed = {})
{
    auto t = std::make_unique<TestProgram>();
    reach(*t, window, typed);
    return t;
}
