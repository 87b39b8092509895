// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <cstdint>
#include <functional>

namespace forms {

// The single-line entry box. Its KeyPress runs before the box takes the
// character; the box then takes every character as typed. Of text pasted
// or dropped it takes the first line alone, as single-line boxes on the
// desktops do.
class TextBox : public QLineEdit {
public:
    explicit TextBox(QWidget *parent);

    std::function<void(std::int16_t &keyCode)> onKeyPress;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void pasteFirstLine(QClipboard::Mode mode);
};

} // namespace forms
