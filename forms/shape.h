#pragma once

#include <QWidget>

#include "forms/colors.h"

namespace forms {

// The background shape: kinds 0 rectangle, 1 square, 2 oval, 3 circle,
// 4 rounded rectangle and 5 rounded square, filled with its back colour.
// It takes no mouse events.
class Shape : public QWidget {
public:
    explicit Shape(QWidget *parent);

    void setShape(int kind);
    int shape() const { return m_kind; }
    void setBackColor(OleColor color);
    OleColor backColor() const { return m_backColor; }
    // What the shape of a kind covers: a change repaints what the shape
    // covered and what it covers now, and no more.
    QRect drawnArea(int kind) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF outline(int kind) const;

    int m_kind = 0;
    OleColor m_backColor = 0;
};

} // namespace forms
