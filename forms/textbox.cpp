// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "forms/textbox.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <algorithm>

#include "forms/keycodes.h"

namespace forms {

namespace {

// What a single-line box takes of a text pasted or dropped into it: up to
// the first line break or NUL. The rest would be in the box without being
// shown, and a NUL cuts the text short for whatever reads it out.
QString firstLine(const QString &text)
{
    const auto end = std::find_if(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.isNull();
    });
    return text.left(end - text.begin());
}

} // namespace

TextBox::TextBox(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    setAttribute(Qt::WA_NoMousePropagation);
}

bool TextBox::event(QEvent *event)
{
    // Tab would move the focus before keyPressEvent sees it; the box is the
    // only control that takes the focus, so it stays here as a key code.
    if (event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        if (keyEvent->key() == Qt::Key_Tab || keyEvent->key() == Qt::Key_Backtab) {
            keyPressEvent(keyEvent);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    for (std::int16_t code : keyCodes(*event)) {
        if (!onKeyPress)
            break;
        onKeyPress(code);
        if (!isVisible())
            return; // the handler closed the window; its box takes nothing more
    }
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        return;
    // The window's, whatever text the platform attaches to them.
    if (isHelpKey(*event) || isHoldStillKey(*event)) {
        event->ignore();
        return;
    }
    // An Alt chord is a command, not typing: it gives no key code, so the
    // box takes no character from it either, or a digit would slip past
    // the key filter.
    const Qt::KeyboardModifiers chord =
        event->modifiers() & (Qt::AltModifier | Qt::ControlModifier);
    if (chord == Qt::AltModifier && !event->text().isEmpty() && event->text().front().isPrint()) {
        event->ignore();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteFirstLine(QClipboard::Clipboard);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the selection, where the window system has one.
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        pasteFirstLine(QClipboard::Selection);
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TextBox::contextMenuEvent(QContextMenuEvent *event)
{
    // The standard menu, with its Paste action led to the first line. Qt
    // connects that action by the signal's name, without its argument.
    QMenu *menu = createStandardContextMenu();
    for (QAction *action : menu->actions()) {
        if (QObject::disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
            QObject::disconnect(action, &QAction::triggered, this, &QLineEdit::paste))
            connect(action, &QAction::triggered, this,
                    [this] { pasteFirstLine(QClipboard::Clipboard); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TextBox::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData line;
    line.setText(firstLine(event->mimeData()->text()));
    QDropEvent lineDrop(event->position(), event->possibleActions(), &line, event->buttons(),
                        event->modifiers(), event->type());
    lineDrop.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&lineDrop);
    event->setDropAction(lineDrop.dropAction());
    event->setAccepted(lineDrop.isAccepted());
}

void TextBox::pasteFirstLine(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    const QString line = firstLine(QGuiApplication::clipboard()->text(mode));
    if (!line.isEmpty() || hasSelectedText())
        insert(line);
}

} // namespace forms
