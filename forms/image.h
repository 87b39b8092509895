// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QLabel>

namespace forms {

// A picture stretched to its size. It keeps its clicks to itself.
class Image : public QLabel {
public:
    explicit Image(QWidget *parent);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace forms
