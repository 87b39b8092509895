#include "windows/controls.h"

#include "windows/form.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

namespace forms {

namespace {

// What a single-line box takes of a text pasted or dropped into it: up to
// the first line break or NUL. The rest would be in the box without being
// shown, and a NUL cuts the text short for whatever reads it out.
QString firstLine(const QString &text)
{
    const auto end = std::find_if(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.isNull();
    });
    return text.left(end - text.begin());
}

QString withoutAccessKey(QString caption)
{
    caption.replace(QLatin1String("&&"), QLatin1String("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}

class AccessibleButtonLabel : public QAccessibleWidget {
public:
    AccessibleButtonLabel(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role)
    {}

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString &actionName) override
    {
        auto *label = static_cast<ButtonLabel *>(widget());
        if (actionName == pressAction() && label->onClick)
            label->onClick();
    }
};

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    if (!object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("forms::ButtonLabel"))
        return new AccessibleButtonLabel(static_cast<QWidget *>(object), QAccessible::Button);
    if (className == QLatin1String("forms::LinkLabel"))
        return new AccessibleButtonLabel(static_cast<QWidget *>(object), QAccessible::Link);
    if (className == QLatin1String("forms::Form"))
        return new QAccessibleWidget(static_cast<QWidget *>(object),
                                     static_cast<Form *>(object)->accessibleRole());
    return nullptr;
}

} // namespace

QList<std::int16_t> keyCodes(const QKeyEvent &event)
{
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {13};
    case Qt::Key_Backspace:
        return {8};
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return {9};
    case Qt::Key_Escape:
        return {27};
    default:
        break;
    }
    if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier))
        return {};
    if ((modifiers & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return {std::int16_t(key - Qt::Key_A + 1)};
    // Keys beyond the character range (cursor, editing and function keys)
    // give no character, whatever text the platform attaches to them.
    if (key >= Qt::Key_Escape && key != Qt::Key_unknown)
        return {};

    QList<std::int16_t> codes;
    for (const QChar c : event.text())
        codes.append(c.unicode() <= 0x7FFF ? std::int16_t(c.unicode()) : std::int16_t(0x7FFF));
    return codes;
}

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
    p.setColor(QPalette::WindowText, toQColor(color));
    setPalette(p);
}

void Label::setBackColor(OleColor color)
{
    m_backColor = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(color));
    setPalette(p);
}

void Label::setOpaque(bool opaque) { setAutoFillBackground(opaque); }

bool Label::accessKeyShown() const { return m_accessKey && m_caption.contains(QLatin1Char('&')); }

QString Label::drawnText() const { return accessKeyShown() ? m_caption : text(); }

QStringList Label::lines() const { return linesFor(width()); }

QStringList Label::linesFor(int width) const
{
    if (!wordWrap())
        return drawnText().split(QLatin1Char('\n'));
    // An access key's "&" is not drawn, so it takes no room on its line.
    const QFontMetricsF metrics(font());
    const bool accessKey = accessKeyShown();
    return breakAtSpaces(drawnText(), width, [&metrics, accessKey](const QString &line) {
        return metrics.horizontalAdvance(accessKey ? withoutAccessKey(line) : line);
    });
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

void registerAccessibility() { QAccessible::installFactory(accessibleFactory); }

TextBox::TextBox(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    setAttribute(Qt::WA_NoMousePropagation);
}

bool TextBox::event(QEvent *event)
{
    // Tab would move the focus before keyPressEvent sees it; the box is the
    // only control that takes the focus, so it stays here as a key code.
    if (event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        if (keyEvent->key() == Qt::Key_Tab || keyEvent->key() == Qt::Key_Backtab) {
            keyPressEvent(keyEvent);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    for (std::int16_t code : keyCodes(*event)) {
        if (!onKeyPress)
            break;
        onKeyPress(code);
        if (!isVisible())
            return; // the handler closed the window; its box takes nothing more
    }
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        return;
    // An Alt chord is a command, not typing: it gives no key code, so the
    // box takes no character from it either, or a digit would slip past
    // the key filter.
    const Qt::KeyboardModifiers chord =
        event->modifiers() & (Qt::AltModifier | Qt::ControlModifier);
    if (chord == Qt::AltModifier && !event->text().isEmpty() && event->text().front().isPrint()) {
        event->ignore();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteFirstLine(QClipboard::Clipboard);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the selection, where the window system has one.
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        pasteFirstLine(QClipboard::Selection);
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TextBox::contextMenuEvent(QContextMenuEvent *event)
{
    // The standard menu, with its Paste action led to the first line. Qt
    // connects that action by the signal's name, without its argument.
    QMenu *menu = createStandardContextMenu();
    for (QAction *action : menu->actions()) {
        if (QObject::disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
            QObject::disconnect(action, &QAction::triggered, this, &QLineEdit::paste))
            connect(action, &QAction::triggered, this,
                    [this] { pasteFirstLine(QClipboard::Clipboard); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TextBox::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData line;
    line.setText(firstLine(event->mimeData()->text()));
    QDropEvent lineDrop(event->position(), event->possibleActions(), &line, event->buttons(),
                        event->modifiers(), event->type());
    lineDrop.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&lineDrop);
    event->setDropAction(lineDrop.dropAction());
    event->setAccepted(lineDrop.isAccepted());
}

void TextBox::pasteFirstLine(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    const QString line = firstLine(QGuiApplication::clipboard()->text(mode));
    if (!line.isEmpty() || hasSelectedText())
        insert(line);
}

Shape::Shape(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void Shape::setShape(int kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    update();
}

void Shape::setBackColor(OleColor color)
{
    if (color == m_backColor)
        return;
    m_backColor = color;
    update();
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_kind == 1 || m_kind == 3 || m_kind == 5) {
        const qreal side = std::min(box.width(), box.height());
        box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(toQColor(m_backColor));
    const qreal radius = std::min(box.width(), box.height()) / 6;
    switch (m_kind) {
    case 2:
    case 3:
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawEllipse(box);
        break;
    case 4:
    case 5:
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawRoundedRect(box, radius, radius);
        break;
    default:
        painter.drawRect(box);
    }
}

Image::Image(QWidget *parent) : QLabel(parent) { setScaledContents(true); }

void Image::mousePressEvent(QMouseEvent *event) { event->accept(); }
void Image::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }

} // namespace forms
