#pragma once

#include <QClipboard>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "windows/toolkit.h"

class QKeyEvent;
class QPainter;
class QShortcut;

namespace forms {

// The key codes a key press stands for: the character's code for ASCII
// (Enter 13, Backspace 8, Tab 9, Escape 27, Ctrl with a letter 1 to 26),
// a code above 127 for any other character, nothing for keys that give no
// character (arrows, Home, End, Delete, function keys) or for Alt chords.
QList<std::int16_t> keyCodes(const QKeyEvent &event);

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
    QStringList linesFor(int width) const;
    TextLook currentLook() const;
    const QImage &renderedText();
    bool accessKeyShown() const;
    // The caption with its access key mark when the key is live.
    QString drawnText() const;
    void drawCaption(QPainter &painter) const;
    void updateAccessKey();

    QString m_caption;
    TextLook m_renderedLook;
    QList<RenderedText> m_renderedTexts;
    QShortcut *m_accessKey = nullptr;
    QPointer<QWidget> m_accessKeyTarget;
    OleColor m_foreColor = 0;
    OleColor m_backColor = 0;
    bool m_pressed = false;
};

// A label that serves as a button: assistive technology sees a button
// with the caption as its name and a press action.
class ButtonLabel : public Label {
    Q_OBJECT

public:
    using Label::Label;
};

// A label that serves as a web link: read out as a link, pressed as a button.
class LinkLabel : public ButtonLabel {
    Q_OBJECT

public:
    using ButtonLabel::ButtonLabel;
};

// Tells assistive technology what the program's own widgets are: a
// ButtonLabel a button with a press action, a LinkLabel a link, a Form the
// window, dialog or alert its design names.
void registerAccessibility();

// The single-line entry box. Its KeyPress runs before the box takes the
// character; the box then takes every character as typed. Of text pasted
// or dropped it takes the first line alone, as single-line boxes on the
// desktops do.
class TextBox : public QLineEdit {
public:
    explicit TextBox(QWidget *parent);

    std::function<void(std::int16_t &keyCode)> onKeyPress;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void pasteFirstLine(QClipboard::Mode mode);
};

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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_kind = 0;
    OleColor m_backColor = 0;
};

// A picture stretched to its size. It keeps its clicks to itself.
class Image : public QLabel {
public:
    explicit Image(QWidget *parent);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace forms
