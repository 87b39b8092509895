// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "forms/colors.h"

class QPainter;
class QShortcut;

namespace forms {

// Text broken into lines at its spaces alone, each line as long as fits
// within width by advance; a word wider than that stands on a line of its
// own. Line breaks in the text stay.
QStringList breakAtSpaces(const QString &text, qreal width,
                          const std::function<qreal(const QString &)> &advance);

// A label as the forms toolkit has it: a caption in which "&" marks the
// access key, a stored text colour, opaque or transparent, and Click and
// MouseMove events. A wrapping caption breaks only at spaces, never after a
// hyphen as Qt's own word wrap does. Mouse moves stop here, as they would on a toolkit
// label, so the window's own MouseMove only sees its bare area.
class Label : public QLabel {
    Q_OBJECT

public:
    explicit Label(QWidget *parent);

    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }
    void setForeColor(OleColor color);
    OleColor foreColor() const { return m_foreColor; }
    void setBackColor(OleColor color);
    OleColor backColor() const { return m_backColor; }
    void setOpaque(bool opaque);
    // Drawn in these colours in place of the stored ones, which stay as set.
    void setContrastColors(const std::optional<ContrastColors> &colors);
    // Makes the caption's access key live: shown underlined, and with Alt it
    // moves the focus to target; it never runs the label's action. Unlike a
    // buddy, target is not told that this label names it.
    void setAccessKeyTarget(QWidget *target);
    bool hasAccessKey() const { return m_accessKey != nullptr; }
    // The caption's text as it is drawn, line by line.
    QStringList lines() const;

    int heightForWidth(int width) const override;

    std::function<void()> onClick;
    std::function<void()> onMouseMove;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Everything but the colour that decides how the caption is drawn.
    struct TextLook {
        QString text;
        QFont font;
        QSize size;
        qreal pixelRatio = 0;
        Qt::Alignment alignment;
        bool wordWrap = false;
        bool accessKeyShown = false;
        bool enabled = false;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QStyle *style = nullptr;

        bool operator==(const TextLook &other) const;
    };
    struct RenderedText {
        QRgb color;
        QRgb backColor;
        QImage image;
    };
    // The caption broken into lines for a width, and what it was broken
    // for: a caption is broken again only when one of them changes.
    struct BrokenLines {
        QString text;
        QFont font;
        int width = -1;
        bool wordWrap = false;
        QStringList lines;
    };
    QStringList linesFor(int width) const;
    TextLook currentLook() const;
    const QImage &renderedText();
    bool accessKeyShown() const;
    // The caption with its access key mark when the key is live.
    QString drawnText() const;
    void drawCaption(QPainter &painter) const;
    void updateAccessKey();

    QString m_caption;
    mutable BrokenLines m_brokenLines;
    TextLook m_renderedLook;
    QList<RenderedText> m_renderedTexts;
    QShortcut *m_accessKey = nullptr;
    QPointer<QWidget> m_accessKeyTarget;
    OleColor m_foreColor = 0;
    OleColor m_backColor = 0;
    bool m_backColorSet = false;
    std::optional<ContrastColors> m_contrastColors;
    bool m_pressed = false;
};

} // namespace forms
