#include "forms/form.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMoveEvent>
#include <QScreen>
#include <utility>

#include "desktop/x11.h"
#include "forms/clientarea.h"
#include "forms/host.h"
#include "forms/keycodes.h"
#include "forms/label.h"
#include "forms/shape.h"
#include "forms/titlebar.h"
#include "forms/twips.h"

namespace forms {

namespace {

// How often a window moved away is put back before the window manager's
// refusal is taken as final, and how long a move is waited out.
constexpr int maxPutBacks = 50;
constexpr int putBackDelayMs = 50;
// How long a frame the window manager did not announce is waited for.
constexpr int maxFrameWaits = 100;
constexpr int frameWaitMs = 10;

// The drawn border of a window without a title bar, outside its client area.
constexpr int borderWidth = 1;
const QColor borderColor(0x00, 0x00, 0x00);

} // namespace

Form::Form(Host &host, const FormDesign &design, const AccessibleDesign &accessible)
    : QWidget(nullptr, design.titleBar && host.titleBars() == desktop::TitleBars::WindowManager
                           ? Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           : Qt::Window | Qt::FramelessWindowHint),
      m_host(host), m_backColor(design.backColor), m_accessibleRole(accessible.role)
{
    // The program itself decides when to end: when no window is loaded.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_client = new ClientArea(this, handler([this] { Form_Click(); }),
                              handler([this] { Form_MouseMove(); }));
    QPalette clientPalette = m_client->palette();
    clientPalette.setColor(QPalette::Window, toQColor(design.backColor));
    m_client->setPalette(clientPalette);

    const bool drawnTitle = design.titleBar && host.titleBars() == desktop::TitleBars::Drawn;
    const int border = design.titleBar && !drawnTitle ? 0 : borderWidth;
    const int titleHeight = drawnTitle ? twips(DrawnTitleBar::heightTwips) : 0;
    const int width = twips(design.width);
    if (drawnTitle) {
        m_titleBar = new DrawnTitleBar(this);
        m_titleBar->setGeometry(border, border, width, titleHeight);
    }
    m_client->setGeometry(border, border + titleHeight, width, twips(design.height));
    setFixedSize(width + 2 * border, titleHeight + twips(design.height) + 2 * border);
    QPalette framePalette = palette();
    framePalette.setColor(QPalette::Window, borderColor);
    setPalette(framePalette);
    setAutoFillBackground(true);

    if (design.icon)
        setWindowIcon(host.icon());
    if (accessible.name)
        setAccessibleName(QString::fromUtf8(accessible.name));
    if (accessible.keysHint)
        m_client->setAccessibleDescription(QString::fromUtf8(accessible.keysHint));
    if (accessible.description)
        setAccessibleDescription(QString::fromUtf8(accessible.description));

    m_keepInPlace.setSingleShot(true);
    QObject::connect(&m_keepInPlace, &QTimer::timeout, this, [this] { keepInPlace(); });
}

void Form::setMousePointer(int pointer)
{
    if (pointer == m_mousePointer)
        return;
    m_mousePointer = pointer;
    m_client->setCursor(pointer == 3 ? Qt::IBeamCursor : Qt::ArrowCursor);
}

void Form::addTimer(QTimer &timer, int intervalMs, std::function<void()> body)
{
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(intervalMs);
    QObject::connect(&timer, &QTimer::timeout, this, handler(std::move(body)));
    m_timers.append(&timer);
}

void Form::addAnimation(QTimer &timer, int intervalMs, std::function<void()> body)
{
    addTimer(timer, intervalMs, std::move(body));
    m_animations.append(&timer);
}

std::function<void()> Form::handler(std::function<void()> body)
{
    return [this, body = std::move(body)] {
        if (live())
            body();
    };
}

bool Form::live() const { return !m_unloaded && !m_host.ended(); }

void Form::loadForm()
{
    for (Label *label : findChildren<Label *>())
        m_labelLooks.append({label, label->foreColor()});
    for (Shape *shape : shapes())
        m_shapeLooks.append({shape, shape->shape(), shape->backColor()});
    applyContrast();
    const bool still = m_host.motion() == desktop::Motion::Reduced;
    for (QTimer *timer : std::as_const(m_timers))
        if (!still || !m_animations.contains(timer))
            timer->start();
    Form_Load();
}

QList<Shape *> Form::shapes() const
{
    // A shape has no meta-object of its own to be found by.
    QList<Shape *> found;
    for (QWidget *widget : findChildren<QWidget *>())
        if (auto *shape = dynamic_cast<Shape *>(widget))
            found.append(shape);
    return found;
}

void Form::looksChanged()
{
    if (!live())
        return;
    applyContrast();
    const bool still = m_host.motion() == desktop::Motion::Reduced;
    for (QTimer *timer : std::as_const(m_animations)) {
        if (still)
            timer->stop();
        else if (!timer->isActive())
            timer->start();
    }
    if (still)
        showLoadedLooks();
}

void Form::showLoadedLooks()
{
    for (const LabelLook &look : std::as_const(m_labelLooks))
        if (look.label)
            look.label->setForeColor(look.foreColor);
    for (const ShapeLook &look : std::as_const(m_shapeLooks)) {
        if (look.shape) {
            look.shape->setShape(look.kind);
            look.shape->setBackColor(look.backColor);
        }
    }
}

void Form::applyContrast()
{
    const bool high = m_host.contrast() == desktop::Contrast::High;
    if (high == m_highContrast)
        return;
    m_highContrast = high;
    const std::optional<ContrastColors> colors =
        high ? std::optional(highContrastColors(QGuiApplication::palette())) : std::nullopt;
    for (Label *label : findChildren<Label *>())
        label->setContrastColors(colors);
    for (Shape *shape : shapes())
        shape->setContrastColors(colors);
    if (m_titleBar)
        m_titleBar->setContrastColors(colors);
    if (!high) {
        for (const auto &[widget, palette] : std::as_const(m_designPalettes))
            if (widget)
                widget->setPalette(palette);
        m_designPalettes.clear();
        return;
    }
    // The window's own area and its text box: background, text, caret and
    // selection.
    QList<QWidget *> areas{m_client};
    for (QLineEdit *box : findChildren<QLineEdit *>())
        areas.append(box);
    for (QWidget *area : std::as_const(areas)) {
        m_designPalettes.append({area, area->palette()});
        QPalette palette = area->palette();
        for (const QPalette::ColorRole role :
             {QPalette::Window, QPalette::Base, QPalette::HighlightedText})
            palette.setColor(role, colors->back);
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::Highlight})
            palette.setColor(role, colors->text);
        area->setPalette(palette);
    }
}

void Form::showForm()
{
    if (!live())
        return;
    if (!isVisible()) {
        // Placed before its native window exists, which Qt then creates
        // there: moved again between its creation and its mapping, a
        // frameless window was at times still told to assistive technology
        // at the place it was created at.
        centreOnScreen(QMargins());
        winId(); // the native window must exist for its window manager hints
        const bool titleBar = !(windowFlags() & Qt::FramelessWindowHint);
        desktop::setFixedWindowHints(*this, titleBar);
        // A window without a title bar asks for no frame and gets none.
        const std::optional<QMargins> frame =
            titleBar ? desktop::frameExtentsBeforeMap(*this) : std::optional(QMargins());
        m_frameKnown = frame.has_value();
        if (titleBar && frame)
            m_host.setLastTitleFrame(*frame);
        // Where the manager would not say, the frame it gave the last
        // window with a title bar is the best guess, checked once mapped.
        const QMargins expected = frame ? *frame : m_host.lastTitleFrame().value_or(QMargins());
        if (!expected.isNull())
            centreOnScreen(expected);
        // Mapped where the guess puts it, which may be off by the frame:
        // unseen until the manager has told the frame and it is in place.
        m_unseen = !m_frameKnown;
        if (m_unseen)
            desktop::setSeenThroughCompositor(*this, false);
        show();
        if (!m_frameKnown)
            m_keepInPlace.start(frameWaitMs);
    }
    activateWindow();
    if (QWidget *target = focusTarget())
        target->setFocus(Qt::ActiveWindowFocusReason);
    Form_Activate();
}

void Form::unloadForm()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    for (QTimer *timer : std::as_const(m_timers))
        timer->stop();
    hide();
    // The handler that unloads goes on to its end, and may still use the
    // window's members, so it is destroyed only back in the event loop.
    deleteLater();
    m_host.formUnloaded(*this);
}

void Form::centreOnScreen(const QMargins &frame)
{
    // The pointer's place costs a round trip to the X server, and only
    // tells something where there is more than one screen to choose from.
    QScreen *screen =
        QGuiApplication::screens().size() > 1 ? QGuiApplication::screenAt(QCursor::pos()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize outer = size().grownBy(frame);
    const QPoint frameOrigin = area.topLeft() + QPoint((area.width() - outer.width()) / 2,
                                                       (area.height() - outer.height()) / 2);
    // Placed by its client area, which the window manager keeps where it is
    // asked for (static gravity) and frames around it.
    m_place = frameOrigin + QPoint(frame.left(), frame.top());
    if (!isVisible())
        setGeometry(QRect(*m_place, size()));
    else if (desktop::clientOrigin(*this).value_or(geometry().topLeft()) != *m_place)
        putBack();
}

void Form::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (m_place && isVisible() && !m_keepInPlace.isActive())
        m_keepInPlace.start(putBackDelayMs);
}

void Form::keepInPlace()
{
    if (!live() || !isVisible() || !m_place)
        return;
    if (!m_frameKnown) {
        // A manager that would not tell the frame beforehand tells it once
        // it has framed the window, which is then centred again at once.
        if (const std::optional<QMargins> frame = desktop::frameExtents(*this)) {
            m_frameKnown = true;
            m_host.setLastTitleFrame(*frame);
            // Seen once the X server has it in place: at once where the
            // guess was right, else when the put-back is seen through.
            centreOnScreen(*frame);
            if (desktop::clientOrigin(*this).value_or(geometry().topLeft()) == *m_place)
                beSeen();
        } else if (++m_frameWaits < maxFrameWaits) {
            m_keepInPlace.start(frameWaitMs);
        } else {
            beSeen(); // better off centre than never seen
        }
        return;
    }
    if (desktop::clientOrigin(*this).value_or(geometry().topLeft()) == *m_place) {
        m_putBacks = 0;
        beSeen();
        return;
    }
    // While the manager moves the window by the pointer it would ignore a
    // put-back, or fight it; the window goes back when the button is let go.
    if (desktop::pointerButtonHeld()) {
        m_keepInPlace.start(putBackDelayMs);
        return;
    }
    putBack();
}

void Form::putBack()
{
    // A manager that keeps refusing to put it back has the last word.
    if (++m_putBacks > maxPutBacks) {
        beSeen();
        return;
    }
    // Asked of the X server straight: Qt takes its own earlier request as
    // done, and a manager may have dropped it while busy with another move.
    if (!desktop::moveClient(*this, *m_place))
        setGeometry(QRect(*m_place, size()));
    // And seen through: the manager's answer is checked again.
    m_keepInPlace.start(putBackDelayMs);
}

void Form::beSeen()
{
    if (std::exchange(m_unseen, false))
        desktop::setSeenThroughCompositor(*this, true);
}

void Form::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && windowState() != Qt::WindowNoState)
        QTimer::singleShot(0, this, [this] { keepShown(); });
}

void Form::keepShown()
{
    // Minimised, with no taskbar entry to bring it back, the window would be
    // lost while the program runs on; maximised or full screen it would
    // lose its design. Shown again as it was, it also takes the keys again.
    if (!live() || !isVisible() || windowState() == Qt::WindowNoState)
        return;
    const bool wasMinimised = windowState() & Qt::WindowMinimized;
    setWindowState(Qt::WindowNoState);
    if (wasMinimised) {
        raise();
        activateWindow();
    }
}

void Form::keyPressEvent(QKeyEvent *event)
{
    if (isHelpKey(*event)) {
        if (live())
            Form_HelpKey();
        return;
    }
    for (std::int16_t code : keyCodes(*event)) {
        if (!live())
            break;
        Form_KeyPress(code);
    }
}

void Form::closeEvent(QCloseEvent *event)
{
    // Only the system closes a window this way (Alt+F4, the window
    // manager); the program's own unload hides it. Either way the user
    // asked to leave, so the program ends as Exit ends it.
    event->ignore();
    if (!m_unloaded)
        m_host.end();
}

} // namespace forms
