// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QWidget>
#include <optional>

#include "forms/colors.h"

namespace forms {

// The background shape, of one of six kinds, filled with its back colour.
// It takes no mouse events.
class Shape : public QWidget {
public:
    // The kinds by the toolkit's numbers, which a window may also draw at
    // random; a square, a circle and a rounded square take the shorter side
    // of the box, centred in it.
    enum Kind {
        Rectangle = 0,
        Square = 1,
        Oval = 2,
        Circle = 3,
        RoundedRectangle = 4,
        RoundedSquare = 5,
    };

    explicit Shape(QWidget *parent);

    void setShape(int kind);
    int shape() const { return m_kind; }
    void setBackColor(OleColor color);
    OleColor backColor() const { return m_backColor; }
    // What the shape of a kind covers: a change repaints what the shape
    // covered and what it covers now, and no more.
    QRect drawnArea(int kind) const;
    // Filled and outlined in these colours in place of the stored ones.
    void setContrastColors(const std::optional<ContrastColors> &colors);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF outline(int kind) const;

    int m_kind = Rectangle;
    OleColor m_backColor = 0;
    std::optional<ContrastColors> m_contrastColors;
};

} // namespace forms
