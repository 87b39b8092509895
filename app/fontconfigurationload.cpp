// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "app/fontconfigurationload.h"

#include <new>
#include <system_error>

#include "forms/fonts.h"

namespace app {

FontConfigurationLoad::FontConfigurationLoad()
    : FontConfigurationLoad(forms::loadFontConfiguration,
                            [](std::function<void()> work) { return std::thread(std::move(work)); })
{}

FontConfigurationLoad::FontConfigurationLoad(std::function<void()> load, ThreadStarter startThread)
    : m_load(std::move(load)), m_startThread(std::move(startThread))
{}

void FontConfigurationLoad::start()
{
    if (m_how != How::NotStarted)
        return;
    try {
        m_thread = m_startThread(m_load);
        m_how = How::OnThread;
        return;
    } catch (const std::system_error &) {
        // No room for another thread (a limit on threads, or on the address
        // space that leaves none for its stack).
    } catch (const std::bad_alloc &) {
    }
    // The start waits for the probe's child now anyway, and Qt would load
    // the configuration at its first font otherwise.
    m_how = How::AtOnce;
    m_load();
}

void FontConfigurationLoad::wait()
{
    if (!m_thread.joinable())
        return;
    const auto waiting = std::chrono::steady_clock::now();
    m_thread.join();
    m_waitTook = std::chrono::steady_clock::now() - waiting;
    m_waited = true;
}

} // namespace app
