// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "forms/keycodes.h"

#include <QKeyEvent>

#include "engine/keyfilter.h"

namespace forms {

// Turns a key press into the codes a KeyPress handler gets, and recognises two function keys
// pressed alone. The order of the tests matters: named keys come first, so Enter or Escape gives
// its code even with Alt or Ctrl held. Chords come next, and only what is left is read from the
// event's text.
QList<std::int16_t> keyCodes(const QKeyEvent &event)
{
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {engine::keyCode::enter};
    case Qt::Key_Backspace:
        return {engine::keyCode::backspace};
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return {engine::keyCode::tab};
    case Qt::Key_Escape:
        return {engine::keyCode::escape};
    default:
        break;
    }
    // Ctrl and Alt together pass on, since Windows reports AltGr that way and AltGr types
    // characters.
    if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier))
        return {};
    // Ctrl+C gives 'C' - 'A' + 1 = 3, with or without Shift.
    if ((modifiers & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return {std::int16_t(key - Qt::Key_A + 1)};
    // Keys beyond the character range (cursor, editing and function keys)
    // give no character, whatever text the platform attaches to them.
    if (key >= Qt::Key_Escape && key != Qt::Key_unknown)
        return {};

    QList<std::int16_t> codes;
    // One code per UTF-16 unit; empty text gives an empty list.
    for (const QChar c : event.text())
        codes.append(engine::keyCodeOf(c.unicode()));
    return codes;
}

namespace {

bool isAlone(const QKeyEvent &event, Qt::Key key)
{
    constexpr Qt::KeyboardModifiers commands =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return event.key() == key && !(event.modifiers() & commands);
}

} // namespace

bool isHelpKey(const QKeyEvent &event) { return isAlone(event, Qt::Key_F1); }

bool isHoldStillKey(const QKeyEvent &event) { return isAlone(event, Qt::Key_F2); }

} // namespace forms
