// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "app/program.h"

#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QResource>
#include <QStyleHints>

namespace app {

namespace {

// The program's own messages: what it could not load at start.
Q_LOGGING_CATEGORY(lcApp, "vantrel.app")

// The pixels come ready in the resource, made from icon.png at build time:
// decoding the PNG was the larger part of the icon's cost at every start.
QIcon programIcon()
{
    constexpr int side = 32;
    const QResource pixels(QStringLiteral(":/icon.argb32"));
    if (!pixels.isValid() || pixels.size() != side * side * 4 ||
        pixels.compressionAlgorithm() != QResource::NoCompression) {
        qCWarning(lcApp) << "The program icon did not load: its pixels are not in the resources";
        return {};
    }
    // The image only looks at the resource's bytes; the pixmap copies them.
    const QImage image(pixels.data(), side, side, QImage::Format_ARGB32_Premultiplied);
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

Program::Program(engine::Module1 &state, forms::RandomSource &random, UrlOpener openUrl,
                 std::function<void()> onEnd, desktop::Motion motion, desktop::TitleBars titleBars)
    : m_state(state), m_random(random), m_openUrl(std::move(openUrl)), m_onEnd(std::move(onEnd)),
      m_motion(motion), m_askedMotion(motion), m_titleBars(titleBars), m_icon(programIcon())
{
    steadyCaret(m_motion == desktop::Motion::Reduced);
}

Program::~Program()
{
    m_ended = true;
    unloadAll();
    steadyCaret(false);
}

void Program::steadyCaret(bool steady)
{
    // A flash time of 0 is how desktops with the caret blink off ask for a
    // steady caret.
    QStyleHints &hints = *QGuiApplication::styleHints();
    if (steady && !m_cursorFlashTimeBefore) {
        m_cursorFlashTimeBefore = hints.cursorFlashTime();
        hints.setCursorFlashTime(0);
    } else if (!steady && m_cursorFlashTimeBefore) {
        hints.setCursorFlashTime(*std::exchange(m_cursorFlashTimeBefore, std::nullopt));
    }
}

void Program::setLooks(desktop::Motion motion, desktop::Contrast contrast)
{
    m_askedMotion = motion;
    const desktop::Motion shown =
        contrast == desktop::Contrast::High || m_heldStill ? desktop::Motion::Reduced : motion;
    if (shown == m_motion && contrast == m_contrast)
        return;
    m_motion = shown;
    m_contrast = contrast;
    steadyCaret(m_motion == desktop::Motion::Reduced);
    forEachSlot(*this, [](auto &slot) {
        if (forms::Form *form = slot.get())
            form->looksChanged();
    });
}

void Program::setTextScale(double scale)
{
    if (scale == m_textScale)
        return;
    m_textScale = scale;
    forEachSlot(*this, [scale](auto &slot) {
        if (forms::Form *form = slot.get())
            form->setTextScale(scale);
    });
}

void Program::holdStill()
{
    m_heldStill = true;
    setLooks(m_askedMotion, m_contrast);
}

int Program::loadedCount() const
{
    int count = 0;
    forEachSlot(*this, [&count](const auto &slot) { count += int(slot.isLoaded()); });
    return count;
}

void Program::end()
{
    if (m_ended)
        return;
    m_ended = true;
    unloadAll();
    if (m_onEnd)
        m_onEnd();
}

void Program::showForm2(const QString &numberCaption, const QString &description)
{
    form2.load().setResult(numberCaption, description);
    form2.show();
}

void Program::formUnloaded(forms::Form &form)
{
    forEachSlot(*this, [&form](auto &slot) { slot.forget(form); });
    QMetaObject::invokeMethod(
        &m_context,
        [this] {
            if (loadedCount() == 0)
                end();
        },
        Qt::QueuedConnection);
}

void Program::unloadAll()
{
    forEachSlot(*this, [](auto &slot) { slot.unload(); });
}

} // namespace app
