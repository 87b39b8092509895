// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/settings.h"

#include <algorithm>
#include <utility>

namespace desktop {

DesktopSettings::DesktopSettings(LookOptions options,
                                 std::vector<std::unique_ptr<SettingsSource>> sources)
    : m_options(options), m_sources(std::move(sources))
{
    // A change in one source has all of them asked again, as each setting is worked out from their
    // answers together.
    for (const std::unique_ptr<SettingsSource> &source : m_sources)
        QObject::connect(source.get(), &SettingsSource::changed, this, [this] { update(); });
    update();
}

DesktopSettings::DesktopSettings(LookOptions options) : DesktopSettings(options, platformSources())
{}

DesktopSettings::~DesktopSettings() = default;

void DesktopSettings::update()
{
    // question points to a SettingsSource method, so one search serves both settings; it stops at
    // the first source giving that answer.
    const auto says = [this](auto question, bool answer) {
        return std::any_of(m_sources.begin(), m_sources.end(),
                           [&](const std::unique_ptr<SettingsSource> &source) {
                               return ((*source).*question)() == answer;
                           });
    };
    // One source without animations is enough, whatever the others say; the option can only reduce
    // motion, never bring it back.
    const Motion motion = m_options.reduceMotion || says(&SettingsSource::animations, false)
                              ? Motion::Reduced
                              : Motion::Animated;
    const Contrast contrast = m_options.highContrast || says(&SettingsSource::highContrast, true)
                                  ? Contrast::High
                                  : Contrast::Design;
    double textScale = 1.0;
    bool textScaleSaid = false;
    for (const std::unique_ptr<SettingsSource> &source : m_sources) {
        const std::optional<double> said = source->textScale();
        // Written so that a value that is not a number fails too.
        if (!said || !(*said >= smallestTextScale && *said <= largestTextScale))
            continue;
        // The first usable scale replaces the default instead of competing with it: 0.9 alone, if
        // within the limits, gives 0.9, while 0.9 and 1.25 give 1.25.
        textScale = textScaleSaid ? std::max(textScale, *said) : *said;
        textScaleSaid = true;
    }
    if (motion == m_motion && contrast == m_contrast && textScale == m_textScale)
        return;
    m_motion = motion;
    m_contrast = contrast;
    m_textScale = textScale;
    // Sent after all three fields are stored, so that a slot reading them finds the new values
    // together.
    emit changed();
}

} // namespace desktop
