// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "forms/titlebar.h"

#include <QIcon>
#include <QPainter>
#include <cmath>

#include "forms/colors.h"
#include "forms/twips.h"

namespace forms {

namespace {

// Paints a title bar within a window: a filled band, the window's icon if it has one, then its
// title in bold. Title and icon are not kept here; each paint reads them afresh, and the window's
// change signals merely ask for a repaint. Text scale and contrast colours are kept, and sizes are
// worked out from the scale at paint time.
constexpr int drawnTitleIconSize = 240; // twips
constexpr int drawnTitleGap = 90;
constexpr OleColor drawnTitleBackColor = COLOR_ACTIVECAPTION;
constexpr OleColor drawnTitleForeColor = 0x00FFFFFF; // white

} // namespace

DrawnTitleBar::DrawnTitleBar(QWidget *window, double textScale)
    : QWidget(window), m_textScale(textScale)
{
    QObject::connect(window, &QWidget::windowTitleChanged, this, [this] { update(); });
    QObject::connect(window, &QWidget::windowIconChanged, this, [this] { update(); });
}

void DrawnTitleBar::setTextScale(double textScale)
{
    m_textScale = textScale;
    update();
}

void DrawnTitleBar::setContrastColors(const std::optional<ContrastColors> &colors)
{
    m_contrastColors = colors;
    update();
}

void DrawnTitleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(),
                     m_contrastColors ? m_contrastColors->back : toQColor(drawnTitleBackColor));
    const int iconSize = twips(drawnTitleIconSize, m_textScale);
    const int gap = twips(drawnTitleGap, m_textScale);
    // Without an icon the title starts one gap in; with one, at gap + icon + gap.
    int left = gap;
    const QIcon icon = window()->windowIcon();
    if (!icon.isNull()) {
        icon.paint(&painter, QRect(left, (height() - iconSize) / 2, iconSize, iconSize));
        left += iconSize + gap;
    }
    QFont font = painter.font();
    font.setBold(true);
    // A QFont sized in points reports a pixel size of -1, so whichever unit is set gets scaled. 13
    // pixels at 1.5 make 19.5, rounded to 20.
    if (font.pixelSize() > 0)
        font.setPixelSize(int(std::lround(font.pixelSize() * m_textScale)));
    else
        font.setPointSizeF(font.pointSizeF() * m_textScale);
    // Set before the title is measured, so that the ellipsis is placed by the bold, scaled
    // letters.
    painter.setFont(font);
    painter.setPen(m_contrastColors ? m_contrastColors->text : toQColor(drawnTitleForeColor));
    const QRect captionArea = rect().adjusted(left, 0, -gap, 0);
    painter.drawText(captionArea, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight,
                                                      captionArea.width()));
}

} // namespace forms
