// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "forms/shape.h"

#include <QPainter>
#include <algorithm>

namespace forms {

Shape::Shape(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void Shape::setShape(int kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    update();
}

void Shape::setBackColor(OleColor color)
{
    if (color == m_backColor)
        return;
    m_backColor = color;
    update();
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_kind == Square || m_kind == Circle || m_kind == RoundedSquare) {
        const qreal side = std::min(box.width(), box.height());
        box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(toQColor(m_backColor));
    const qreal radius = std::min(box.width(), box.height()) / 6;
    switch (m_kind) {
    case Oval:
    case Circle:
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawEllipse(box);
        break;
    case RoundedRectangle:
    case RoundedSquare:
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawRoundedRect(box, radius, radius);
        break;
    default:
        painter.drawRect(box);
    }
}

} // namespace forms
