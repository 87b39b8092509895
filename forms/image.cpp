// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "forms/image.h"

#include <QMouseEvent>

namespace forms {

// Scales its picture to the widget and accepts mouse presses and releases, so that neither reaches
// the parent widget.
Image::Image(QWidget *parent) : QLabel(parent) { setScaledContents(true); }

void Image::mousePressEvent(QMouseEvent *event) { event->accept(); }
void Image::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }

} // namespace forms
