// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QList>
#include <cstdint>

class QKeyEvent;

namespace forms {

// The key codes a key press stands for: the character's code for ASCII
// (Enter 13, Backspace 8, Tab 9, Escape 27, Ctrl with a letter 1 to 26),
// a code above 127 for any other character, nothing for keys that give no
// character (arrows, Home, End, Delete, function keys) or for Alt chords.
QList<std::int16_t> keyCodes(const QKeyEvent &event);

// F1 alone, the key that brings up help or About in desktop programs. It
// gives no key code, so no KeyPress handler ever sees it; with Shift, Ctrl,
// Alt or Meta it is some other command and is left alone.
bool isHelpKey(const QKeyEvent &event);

// F2 alone, which holds every window still for the rest of the run, for a
// user the flashing troubles who has not asked the desktop for reduced
// motion. Like F1 it gives no key code and is left alone with a modifier.
bool isHoldStillKey(const QKeyEvent &event);

} // namespace forms
