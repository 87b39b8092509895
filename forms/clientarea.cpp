// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "forms/clientarea.h"

#include <QMouseEvent>
#include <utility>

namespace forms {

// Turns raw mouse events into the two callbacks: each move is passed on, a press only once its
// release completes a click.
ClientArea::ClientArea(QWidget *parent, std::function<void()> onClick, std::function<void()> onMove)
    : QWidget(parent), m_onClick(std::move(onClick)), m_onMove(std::move(onMove))
{
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
    setAutoFillBackground(true);
}

void ClientArea::mouseMoveEvent(QMouseEvent *) { m_onMove(); }

void ClientArea::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void ClientArea::mouseReleaseEvent(QMouseEvent *event)
{
    // The exchange ends the press on any release, even one that is no click.
    if (std::exchange(m_pressed, false) && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        m_onClick();
}

} // namespace forms
