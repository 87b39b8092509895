#pragma once

#include <QWidget>
#include <optional>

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
    // Filled and outlined in these colours in place of the stored ones.
    void setContrastColors(const std::optional<ContrastColors> &colors);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_kind = 0;
    OleColor m_backColor = 0;
    std::optional<ContrastColors> m_contrastColors;
};

} // namespace forms
