// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/platform.h"

#include <QGuiApplication>
#include <utility>

namespace desktop {

TitleBars platformTitleBars()
{
    // A prefix match, so variants such as wayland-egl count as Wayland too; every other platform
    // leaves the bar to the window manager.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
               ? TitleBars::Drawn
               : TitleBars::WindowManager;
}

PlatformForStart::PlatformForStart(const QByteArray &platform)
{
    if (platform.isEmpty())
        return;
    qputenv("QT_QPA_PLATFORM", platform);
    m_set = true;
}

void PlatformForStart::restore()
{
    // Clears the flag as it reads it, so the destructor's call after an explicit restore() does
    // nothing.
    if (std::exchange(m_set, false))
        qunsetenv("QT_QPA_PLATFORM");
}

} // namespace desktop
