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
    // What the old shape covered is the window's again, and what the new
    // one covers is the new shape's: nothing else changes.
    const QRect before = drawnArea(m_kind);
    m_kind = kind;
    update(before.united(drawnArea(kind)));
}

void Shape::setBackColor(OleColor color)
{
    if (color == m_backColor)
        return;
    m_backColor = color;
    update(drawnArea(m_kind));
}

QRectF Shape::outline(int kind) const
{
    // The middle of the one-pixel outline; the square kinds take the
    // shorter side, centred.
    QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (kind == Square || kind == Circle || kind == RoundedSquare) {
        const qreal side = std::min(box.width(), box.height());
        box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    }
    return box;
}

QRect Shape::drawnArea(int kind) const
{
    // Every pixel the outline's antialiasing can touch.
    return outline(kind).adjusted(-1, -1, 1, 1).toAlignedRect() & rect();
}

void Shape::setContrastColors(const std::optional<ContrastColors> &colors)
{
    m_contrastColors = colors;
    update();
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF box = outline(m_kind);
    painter.setPen(QPen(m_contrastColors ? m_contrastColors->text : QColor(Qt::black), 1));
    painter.setBrush(m_contrastColors ? m_contrastColors->back : toQColor(m_backColor));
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
