// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QWidget>
#include <optional>

#include "forms/colors.h"

namespace forms {

// A title bar the toolkit draws itself, between the border and the client
// area: the caption in the active caption colour, the icon before it, and
// nothing to press or drag.
class DrawnTitleBar : public QWidget {
public:
    static constexpr int heightTwips = 360;

    // At the window's text size: its icon, gaps and caption.
    DrawnTitleBar(QWidget *window, double textScale);
    void setTextScale(double textScale);

    // Drawn in these colours in place of the active caption's.
    void setContrastColors(const std::optional<ContrastColors> &colors);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_textScale;
    std::optional<ContrastColors> m_contrastColors;
};

} // namespace forms
