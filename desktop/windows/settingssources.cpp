// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <tuple>
#include <windows.h>

#include "desktop/settingssources.h"
#include "desktop/windows/systemsettings.h"

// Windows keeps "Show animations in Windows", high contrast and the text
// size itself, and tells every top-level window when a system-wide setting
// changes (WM_SETTINGCHANGE); all three are read again then.
namespace desktop {

namespace {

// Keeps the values last read from the system and, at each WM_SETTINGCHANGE, compares them with a
// fresh read, so that changed() goes out only when one of them differs. The message reaches the
// filter once per top-level window; the repeats find equal values and stay silent.
class SystemSource : public SettingsSource, public QAbstractNativeEventFilter {
public:
    SystemSource()
    {
        read();
        // The application object must exist before this source is made, as instance() is used
        // unchecked here.
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~SystemSource() override
    {
        // The application may already be gone, taking its filter list with it.
        if (QCoreApplication *application = QCoreApplication::instance())
            application->removeNativeEventFilter(this);
    }

    std::optional<bool> animations() const override { return m_animations; }
    std::optional<bool> highContrast() const override { return m_highContrast; }
    std::optional<double> textScale() const override { return m_textScale; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        // The message is an MSG only under this event type, so the type is tested before the cast.
        if (eventType == "windows_generic_MSG" &&
            static_cast<const MSG *>(message)->message == WM_SETTINGCHANGE) {
            const auto before = std::tuple(m_animations, m_highContrast, m_textScale);
            read();
            // Two empty optionals are equal, and an empty one differs from a value, so a setting
            // that becomes unreadable counts as a change.
            if (std::tuple(m_animations, m_highContrast, m_textScale) != before)
                emit changed();
        }
        // False lets Qt go on to handle the message itself.
        return false;
    }

private:
    void read()
    {
        m_animations = systemAnimations();
        m_highContrast = systemHighContrast();
        m_textScale = systemTextScale();
    }

    std::optional<bool> m_animations;
    std::optional<bool> m_highContrast;
    std::optional<double> m_textScale;
};

} // namespace

std::vector<std::unique_ptr<SettingsSource>> platformSources()
{
    std::vector<std::unique_ptr<SettingsSource>> sources;
    sources.push_back(std::make_unique<SystemSource>());
    return sources;
}

} // namespace desktop
