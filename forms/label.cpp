// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "forms/label.h"

#include <QFontMetricsF>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <QStyleOption>
#include <cmath>

namespace forms {

namespace {

QString withoutAccessKey(QString caption)
{
    caption.replace(QLatin1String("&&"), QLatin1String("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}

} // namespace

QStringList breakAtSpaces(const QString &text, qreal width,
                          const std::function<qreal(const QString &)> &advance)
{
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        bool lineStarted = false;
        for (const QString &word : paragraph.split(QLatin1Char(' '))) {
            if (!lineStarted) {
                line = word;
                lineStarted = true;
                continue;
            }
            const QString longer = line + QLatin1Char(' ') + word;
            if (advance(longer) <= width) {
                line = longer;
            } else {
                // The space where the line breaks is not drawn.
                lines.append(line);
                line = word;
            }
        }
        lines.append(line);
    }
    return lines;
}

Label::Label(QWidget *parent) : QLabel(parent)
{
    setMouseTracking(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
}

void Label::setCaption(const QString &caption)
{
    m_caption = caption;
    updateAccessKey();
}

void Label::setAccessKeyTarget(QWidget *target)
{
    m_accessKeyTarget = target;
    if (!m_accessKey) {
        m_accessKey = new QShortcut(this);
        connect(m_accessKey, &QShortcut::activated, this, [this] {
            if (m_accessKeyTarget)
                m_accessKeyTarget->setFocus(Qt::ShortcutFocusReason);
        });
    }
    updateAccessKey();
}

void Label::updateAccessKey()
{
    // QLabel shows an access key only for a buddy; without one its text
    // leaves the marks out, so that its sizes are those of what is shown,
    // and drawCaption() draws the underline.
    const QString shown = withoutAccessKey(m_caption);
    setText(m_accessKey ? shown : m_caption);
    setAccessibleName(shown);
    if (m_accessKey)
        m_accessKey->setKey(QKeySequence::mnemonic(m_caption));
}

void Label::setForeColor(OleColor color)
{
    m_foreColor = color;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, m_contrastColors ? m_contrastColors->text : toQColor(color));
    setPalette(p);
}

void Label::setBackColor(OleColor color)
{
    m_backColor = color;
    m_backColorSet = true;
    QPalette p = palette();
    p.setColor(QPalette::Window, m_contrastColors ? m_contrastColors->back : toQColor(color));
    setPalette(p);
}

void Label::setContrastColors(const std::optional<ContrastColors> &colors)
{
    m_contrastColors = colors;
    setForeColor(m_foreColor);
    // A label without a colour of its own shows its window's.
    if (m_backColorSet)
        setBackColor(m_backColor);
}

void Label::setOpaque(bool opaque) { setAutoFillBackground(opaque); }

bool Label::accessKeyShown() const { return m_accessKey && m_caption.contains(QLatin1Char('&')); }

QString Label::drawnText() const { return accessKeyShown() ? m_caption : text(); }

QStringList Label::lines() const { return linesFor(width()); }

QStringList Label::linesFor(int width) const
{
    // Asked for at every first paint in a colour and by every layout, and
    // the same answer every time until the caption, font or width change.
    BrokenLines &cached = m_brokenLines;
    const QString text = drawnText();
    const bool accessKey = accessKeyShown();
    // A live access key changes the text drawn, so the text tells it too.
    if (cached.width == width && cached.wordWrap == wordWrap() && cached.text == text &&
        cached.font == font())
        return cached.lines;
    cached = {text, font(), width, wordWrap(), {}};
    if (!wordWrap()) {
        cached.lines = text.split(QLatin1Char('\n'));
        return cached.lines;
    }
    // An access key's "&" is not drawn, so it takes no room on its line.
    const QFontMetricsF metrics(font());
    cached.lines = breakAtSpaces(text, width, [&metrics, accessKey](const QString &line) {
        return metrics.horizontalAdvance(accessKey ? withoutAccessKey(line) : line);
    });
    return cached.lines;
}

int Label::heightForWidth(int width) const
{
    if (textFormat() != Qt::PlainText)
        return QLabel::heightForWidth(width);
    const QMargins margins = contentsMargins();
    const int lineCount =
        int(linesFor(width - margins.left() - margins.right() - 2 * margin()).size());
    return int(std::ceil(lineCount * QFontMetricsF(font()).lineSpacing())) + margins.top() +
           margins.bottom() + 2 * margin();
}

void Label::drawCaption(QPainter &painter) const
{
    // The label's own way with plain text, with the lines broken here:
    // the access key underlined when it has a live one.
    QStyleOption option;
    option.initFrom(this);
    const Qt::LayoutDirection direction =
        text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    int flags =
        int(QStyle::visualAlignment(direction, alignment())) |
        (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    if (accessKeyShown()) {
        flags |= Qt::TextShowMnemonic;
        if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
            flags |= Qt::TextHideMnemonic;
    }
    painter.setFont(font());
    painter.setLayoutDirection(layoutDirection());
    style()->drawItemText(&painter, rect(), flags, option.palette, isEnabled(),
                          lines().join(QLatin1Char('\n')), foregroundRole());
}

bool Label::TextLook::operator==(const TextLook &other) const
{
    return text == other.text && font == other.font && size == other.size &&
           pixelRatio == other.pixelRatio && alignment == other.alignment &&
           wordWrap == other.wordWrap && accessKeyShown == other.accessKeyShown &&
           enabled == other.enabled && direction == other.direction && style == other.style;
}

Label::TextLook Label::currentLook() const
{
    return {drawnText(), font(),           size(),      devicePixelRatioF(), alignment(),
            wordWrap(),  accessKeyShown(), isEnabled(), layoutDirection(),   style()};
}

const QImage &Label::renderedText()
{
    // A few colours per look: a flashing label cycles through the palette.
    constexpr qsizetype maxColors = 16;
    const TextLook &look = m_renderedLook;
    const QRgb color = palette().color(foregroundRole()).rgba();
    // On an opaque label the text is drawn onto its own background, as it
    // is without the cache: text is blended differently onto an opaque
    // surface than onto a transparent one.
    const QBrush &background = palette().brush(backgroundRole());
    const bool opaque =
        autoFillBackground() && background.style() == Qt::SolidPattern && background.isOpaque();
    const QRgb backColor = opaque ? background.color().rgba() : QRgb(0);
    for (const RenderedText &rendered : std::as_const(m_renderedTexts)) {
        if (rendered.color == color && rendered.backColor == backColor)
            return rendered.image;
    }
    if (m_renderedTexts.size() >= maxColors)
        m_renderedTexts.removeFirst();
    QImage image(size() * look.pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(look.pixelRatio);
    // The fonts are resolved for the label's resolution, not the image's.
    image.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    image.fill(opaque ? background.color() : QColor(Qt::transparent));
    QPainter painter(&image);
    drawCaption(painter);
    painter.end();
    m_renderedTexts.append({color, backColor, image});
    return m_renderedTexts.last().image;
}

void Label::paintEvent(QPaintEvent *event)
{
    // A label keeps no layout of its text between paints, and the labels
    // over an animated background are painted again ten times a second,
    // so the drawn text is kept instead. Only a plain text label that
    // fills its whole area with its text is drawn by the toolkit.
    if (textFormat() != Qt::PlainText || frameWidth() != 0 || margin() != 0 || indent() > 0 ||
        contentsRect() != rect() || textInteractionFlags() != Qt::LinksAccessibleByMouse ||
        !pixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    // A label painted only once, like most of them at start-up, is drawn
    // straight away: only a label painted again keeps its drawn text.
    const TextLook look = currentLook();
    if (!(look == m_renderedLook)) {
        m_renderedTexts.clear();
        m_renderedLook = look;
        QPainter painter(this);
        drawCaption(painter);
        return;
    }
    const QImage &text = renderedText();
    QPainter painter(this);
    painter.drawImage(QPoint(), text);
}

void Label::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (onMouseMove)
        onMouseMove();
}

void Label::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_pressed = event->button() == Qt::LeftButton;
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click && onClick)
        onClick();
}

} // namespace forms
