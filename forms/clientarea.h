// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QWidget>
#include <functional>

namespace forms {

// The window's own area: its clicks and mouse moves are the window's events.
class ClientArea : public QWidget {
public:
    ClientArea(QWidget *parent, std::function<void()> onClick, std::function<void()> onMove);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onClick;
    std::function<void()> m_onMove;
    bool m_pressed = false;
};

} // namespace forms
