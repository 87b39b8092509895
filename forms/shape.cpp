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

void Shape::setContrastColors(const std::optional<ContrastColors> &colors)
{
    m_contrastColors = colors;
    update();
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_kind == 1 || m_kind == 3 || m_kind == 5) {
        const qreal side = std::min(box.width(), box.height());
        box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    }
    painter.setPen(QPen(m_contrastColors ? m_contrastColors->text : QColor(Qt::black), 1));
    painter.setBrush(m_contrastColors ? m_contrastColors->back : toQColor(m_backColor));
    const qreal radius = std::min(box.width(), box.height()) / 6;
    switch (m_kind) {
    case 2:
    case 3:
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawEllipse(box);
        break;
    case 4:
    case 5:
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawRoundedRect(box, radius, radius);
        break;
    default:
        painter.drawRect(box);
    }
}

} // namespace forms
