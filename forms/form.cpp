// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "forms/form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMoveEvent>
#include <algorithm>
#include <utility>

#include "forms/clientarea.h"
#include "forms/fonts.h"
#include "forms/host.h"
#include "forms/keycodes.h"
#include "forms/label.h"
#include "forms/shape.h"
#include "forms/titlebar.h"
#include "forms/twips.h"

namespace forms {

namespace {

// The drawn border of a window without a title bar, outside its client area.
constexpr int borderWidth = 1;
// Painted as the frame's own background: the client area and any drawn title bar cover everything
// except the strip of borderWidth around them, so what is left uncovered is the border.
const QColor borderColor(0x00, 0x00, 0x00);

// Every window takes F2, so every window says so.
const char *const holdStillHint = "Press F2 to stop the colours changing";

} // namespace

// Builds the frame, the client area and, where the host asks for one, the drawn title bar.
// Controls and timers come later through place(), setDesignFont() and addTimer(), and no timer
// runs before loadForm().
Form::Form(Host &host, const FormDesign &design, const AccessibleDesign &accessible)
    : QWidget(nullptr, design.titleBar && host.titleBars() == desktop::TitleBars::WindowManager
                           ? Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           : Qt::Window | Qt::FramelessWindowHint),
      m_host(host), m_textScale(host.textScale()), m_designSize(design.width, design.height),
      m_backColor(design.backColor), m_accessibleRole(accessible.role)
{
    // The program itself decides when to end: when no window is loaded.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The lambdas call virtual methods, but only when an event arrives, so a derived window's
    // overrides run although this constructor knows nothing of them.
    m_client = new ClientArea(this, handler([this] { Form_Click(); }),
                              handler([this] { Form_MouseMove(); }));
    QPalette clientPalette = m_client->palette();
    clientPalette.setColor(QPalette::Window, toQColor(design.backColor));
    m_client->setPalette(clientPalette);

    const bool drawnTitle = design.titleBar && host.titleBars() == desktop::TitleBars::Drawn;
    // Only a title bar from the window manager leaves the border at 0. A drawn title bar, or none
    // at all, gives 1 pixel on each side.
    m_border = design.titleBar && !drawnTitle ? 0 : borderWidth;
    if (drawnTitle)
        m_titleBar = new DrawnTitleBar(this, m_textScale);
    setFixedSize(layOut());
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
    const QString holdStill = QString::fromUtf8(holdStillHint);
    setAccessibleDescription(accessible.description ? QString::fromUtf8(accessible.description) +
                                                          QStringLiteral(". ") + holdStill
                                                    : holdStill);

    // Made last, once the window has its size and flags. Until then m_placement is null, which is
    // why moveEvent() and changeEvent() test it.
    m_placement = desktop::makePlacement(*this, host, [this] { return live(); });
}

// Records the twips and applies them at the present scale. The record holds a plain pointer that
// layOut() follows unchecked, so the control must live as long as the window can be laid out.
void Form::place(QWidget &control, int left, int top, int width, int height)
{
    const QRect designTwips(left, top, width, height);
    // One record for each control: placing it a second time replaces the first, so a later zoom
    // can't bring back the old place.
    const auto kept =
        std::find_if(m_designPlaces.begin(), m_designPlaces.end(),
                     [&control](const DesignPlace &p) { return p.control == &control; });
    if (kept != m_designPlaces.end())
        kept->twips = designTwips;
    else
        m_designPlaces.append({&control, designTwips});
    control.setGeometry(twipsRect(left, top, width, height, m_textScale));
}

void Form::setDesignFont(QWidget &control, const QString &family, double points, bool bold,
                         bool italic)
{
    const DesignFont design{&control, family, points, bold, italic};
    const auto kept =
        std::find_if(m_designFonts.begin(), m_designFonts.end(),
                     [&control](const DesignFont &f) { return f.control == &control; });
    if (kept != m_designFonts.end())
        *kept = design;
    else
        m_designFonts.append(design);
    // The point size is scaled and rounded to whole pixels: 12 points at scale 1.5 is 12 * 96 / 72
    // * 1.5 = 24 pixels.
    control.setFont(forms::font(family, points, bold, italic, m_textScale));
}

// Moves and sizes what is inside the window but not the window itself; the caller applies the
// returned size, the constructor as a fixed size and setTextScale() through the placement.
QSize Form::layOut()
{
    const int titleHeight = m_titleBar ? twips(DrawnTitleBar::heightTwips, m_textScale) : 0;
    const int width = twips(m_designSize.width(), m_textScale);
    const int height = twips(m_designSize.height(), m_textScale);
    if (m_titleBar)
        m_titleBar->setGeometry(m_border, m_border, width, titleHeight);
    m_client->setGeometry(m_border, m_border + titleHeight, width, height);
    // Each from the design, never from the size before: a window zoomed
    // and zoomed back is the design again to the pixel.
    for (const DesignFont &design : std::as_const(m_designFonts))
        design.control->setFont(
            forms::font(design.family, design.points, design.bold, design.italic, m_textScale));
    for (const DesignPlace &design : std::as_const(m_designPlaces)) {
        const QRect &t = design.twips;
        design.control->setGeometry(twipsRect(t.x(), t.y(), t.width(), t.height(), m_textScale));
    }
    // The border counts twice in each direction: with a border of 1, a 300 by 200 client area and
    // no drawn title bar give 302 by 202.
    return {width + 2 * m_border, titleHeight + height + 2 * m_border};
}

void Form::setTextScale(double scale)
{
    if (scale == m_textScale || !live())
        return;
    // Stored before layOut(), which reads m_textScale for every size and font it makes.
    m_textScale = scale;
    // Painted once, at the new size, rather than at each control's step.
    setUpdatesEnabled(false);
    if (m_titleBar)
        m_titleBar->setTextScale(scale);
    const QSize size = layOut();
    m_placement->resize(size);
    setUpdatesEnabled(true);
}

void Form::setMousePointer(int pointer)
{
    if (pointer == m_mousePointer)
        return;
    m_mousePointer = pointer;
    m_client->setCursor(pointer == IBeamPointer ? Qt::IBeamCursor : Qt::ArrowCursor);
}

// Only sets the timer up. loadForm() starts those registered by then, so a timer has to be added
// before the load.
void Form::addTimer(QTimer &timer, int intervalMs, std::function<void()> body)
{
    timer.setParent(this); // one of the window's own, among its children
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(intervalMs);
    QObject::connect(&timer, &QTimer::timeout, this, handler(std::move(body)));
    m_timers.append(&timer);
}

void Form::addAnimation(QTimer &timer, int intervalMs, std::function<void()> body)
{
    addTimer(timer, intervalMs, std::move(body));
    // The timer is now in both lists: m_timers, so that the unload stops it, and m_animations, so
    // that reduced motion and a hidden window do.
    m_animations.add(timer);
}

// The test is made at each call, not when wrapping, so an event or tick that arrives after the
// unload or the program's end does nothing.
std::function<void()> Form::handler(std::function<void()> body)
{
    return [this, body = std::move(body)] {
        if (live())
            body();
    };
}

bool Form::live() const { return !m_unloaded && !m_host.ended(); }

// The looks are recorded before high contrast and Form_Load() can touch them. A colour that
// Form_Load() sets is therefore not part of what showLoadedLooks() brings back.
void Form::loadForm()
{
    for (Label *label : findChildren<Label *>())
        m_labelLooks.append({label, label->foreColor()});
    for (Shape *shape : shapes())
        m_shapeLooks.append({shape, shape->shape(), shape->backColor()});
    applyContrast();
    const bool still = m_host.motion() == desktop::Motion::Reduced;
    // Starting the timers ahead of Form_Load() is harmless to its order: a tick is delivered only
    // by the event loop, not by start().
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

// Timers that are not animations keep running whatever the motion setting, since only m_animations
// is told to hold still.
void Form::looksChanged()
{
    if (!live())
        return;
    applyContrast();
    const bool still = m_host.motion() == desktop::Motion::Reduced;
    m_animations.setStill(still);
    if (still)
        showLoadedLooks();
}

void Form::showLoadedLooks()
{
    // The pointers turn null when a control is destroyed, and such a look is skipped.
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
    // m_highContrast starts false, so a load at normal contrast changes nothing, and no palette is
    // saved twice.
    if (high == m_highContrast)
        return;
    m_highContrast = high;
    // Empty at normal contrast; the code past the early return below reads it only when high is
    // true.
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
        // Emptied so that the next switch to high contrast saves afresh.
        m_designPalettes.clear();
        return;
    }
    // The border, drawn by the toolkit in the design's black, is seen on
    // the window's own back only in the text's colour.
    m_designPalettes.append({this, palette()});
    QPalette frame = palette();
    frame.setColor(QPalette::Window, colors->text);
    setPalette(frame);
    // The window's own area and its text box: background, text, caret and
    // selection.
    QList<QWidget *> areas{m_client};
    for (QLineEdit *box : findChildren<QLineEdit *>())
        areas.append(box);
    for (QWidget *area : std::as_const(areas)) {
        // Saved before the change. Selection swaps the pair: with white text on black, selected
        // text is black on white.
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

// Also serves a window already on the screen: it isn't shown again, but is activated, focused and
// gets Form_Activate() once more. The focus is set first, so Form_Activate() can still move it.
void Form::showForm()
{
    if (!live())
        return;
    if (!isVisible())
        m_placement->show();
    activateWindow();
    if (QWidget *target = focusTarget())
        target->setFocus(Qt::ActiveWindowFocusReason);
    Form_Activate();
}

void Form::unloadForm()
{
    if (m_unloaded)
        return;
    // Set before anything else, so handlers set off by the steps below find the window no longer
    // live, and a nested call returns at once. The host is thus told once.
    m_unloaded = true;
    for (QTimer *timer : std::as_const(m_timers))
        timer->stop();
    hide();
    // The handler that unloads goes on to its end, and may still use the
    // window's members, so it is destroyed only back in the event loop.
    deleteLater();
    m_host.formUnloaded(*this);
}

void Form::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (m_placement)
        m_placement->moved();
}

void Form::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && m_placement)
        m_placement->stateChanged();
}

void Form::keyPressEvent(QKeyEvent *event)
{
    // Help and hold-still keys end here even when the window is no longer live, and never reach
    // Form_KeyPress().
    if (isHelpKey(*event)) {
        if (live())
            Form_HelpKey();
        return;
    }
    if (isHoldStillKey(*event)) {
        if (live()) {
            // The host acts first, so Form_HoldStillKey() runs with the change already made.
            m_host.holdStill();
            Form_HoldStillKey();
        }
        return;
    }
    // One key event can yield several codes. Each is tested anew, because the handler for one may
    // unload the window or end the program. The handler gets a copy by reference, so changing it
    // affects nothing here.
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
    // An unloaded window may still exist until the event loop deletes it; a close reaching it then
    // must not end the program.
    if (!m_unloaded)
        m_host.end();
}

} // namespace forms
