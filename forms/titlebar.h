// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QWidget>

namespace forms {

// A title bar the toolkit draws itself, between the border and the client
// area: the caption in the active caption colour, the icon before it, and
// nothing to press or drag.
class DrawnTitleBar : public QWidget {
public:
    static constexpr int heightTwips = 360;

    explicit DrawnTitleBar(QWidget *window);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace forms
