// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <utility>
#include <windows.h>

#include "desktop/settingssources.h"
#include "desktop/windows/systemsettings.h"

// Windows keeps "Show animations in Windows" and high contrast itself, and
// tells every top-level window when a system-wide setting changes
// (WM_SETTINGCHANGE); both are read again then.
namespace desktop {

namespace {

class SystemSource : public SettingsSource, public QAbstractNativeEventFilter {
public:
    SystemSource()
    {
        read();
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~SystemSource() override
    {
        if (QCoreApplication *application = QCoreApplication::instance())
            application->removeNativeEventFilter(this);
    }

    std::optional<bool> animations() const override { return m_animations; }
    std::optional<bool> highContrast() const override { return m_highContrast; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType == "windows_generic_MSG" &&
            static_cast<const MSG *>(message)->message == WM_SETTINGCHANGE) {
            const auto before = std::pair(m_animations, m_highContrast);
            read();
            if (std::pair(m_animations, m_highContrast) != before)
                emit changed();
        }
        return false;
    }

private:
    void read()
    {
        m_animations = systemAnimations();
        m_highContrast = systemHighContrast();
    }

    std::optional<bool> m_animations;
    std::optional<bool> m_highContrast;
};

} // namespace

std::vector<std::unique_ptr<SettingsSource>> platformSources()
{
    std::vector<std::unique_ptr<SettingsSource>> sources;
    sources.push_back(std::make_unique<SystemSource>());
    return sources;
}

} // namespace desktop
