// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "forms/image.h"

#include <QMouseEvent>
#include <QPainter>

namespace forms {

// Scales its picture to the widget and accepts mouse presses and releases, so that neither reaches
// the parent widget.
Image::Image(QWidget *parent) : QLabel(parent) { setScaledContents(true); }

void Image::setIcon(const QIcon &icon)
{
    m_icon = icon;
    update();
}

QPixmap Image::picture(qreal devicePixelRatio) const
{
    // QIcon takes the smallest image at least that large and brings it
    // down; one smaller than the place is all there is, and is stretched
    // (at paint time) as the picture always was.
    return m_icon.pixmap(size(), devicePixelRatio);
}

void Image::paintEvent(QPaintEvent *event)
{
    if (m_icon.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), picture(devicePixelRatioF()));
}

void Image::mousePressEvent(QMouseEvent *event) { event->accept(); }
void Image::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }

} // namespace forms
