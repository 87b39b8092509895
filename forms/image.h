// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QIcon>
#include <QLabel>

namespace forms {

// A picture stretched to its size. It keeps its clicks to itself.
//
// Given an icon, it draws the icon's image that suits the size it covers in
// device pixels at the window's scale: the smallest as large as that,
// brought down to it, so that a picture is never stretched up and blurred
// while a larger one is there.
class Image : public QLabel {
public:
    explicit Image(QWidget *parent);

    void setIcon(const QIcon &icon);
    const QIcon &icon() const { return m_icon; }
    // What is drawn at that device pixel ratio: as many device pixels as
    // the picture covers, no more.
    QPixmap picture(qreal devicePixelRatio) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QIcon m_icon;
};

} // namespace forms
