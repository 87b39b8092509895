#pragma once

// What the engine suites share.

#include "engine/module1.h"

// The state as the main window's Load leaves it.
inline engine::Module1 freshState()
{
    engine::Module1 state;
    engine::reset(state);
    return state;
}
