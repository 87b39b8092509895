// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace app {

// Loading the font configuration is the longest single step of the start
// and needs neither the display nor Qt. While a probe's child connects to
// the display it runs on a thread of its own, on through Qt's own start
// (which touches no font), and is waited for before the first font is
// asked for. Where no probe runs it is left to Qt's first font: beside Qt's
// start alone the two only slow each other (they share one address space's
// page faults and mappings).
class FontConfigurationLoad {
public:
    // Starts a thread that runs `work`, or throws as std::thread's
    // constructor does where no thread can start.
    using ThreadStarter = std::function<std::thread(std::function<void()> work)>;

    FontConfigurationLoad();
    FontConfigurationLoad(std::function<void()> load, ThreadStarter startThread);
    FontConfigurationLoad(const FontConfigurationLoad &) = delete;
    FontConfigurationLoad &operator=(const FontConfigurationLoad &) = delete;
    ~FontConfigurationLoad() { wait(); }

    // Once: on a thread of its own where one starts, else at once on the
    // caller's.
    void start();
    void wait();

    enum class How { NotStarted, OnThread, AtOnce };
    How how() const { return m_how; }
    // Whether the configuration is loaded by now: at once, or on its
    // thread and waited for.
    bool loaded() const { return m_how == How::AtOnce || m_waited; }
    // How long the first wait for the thread kept its caller.
    std::chrono::nanoseconds waitTook() const { return m_waitTook; }

private:
    std::function<void()> m_load;
    ThreadStarter m_startThread;
    How m_how = How::NotStarted;
    std::thread m_thread;
    bool m_waited = false;
    std::chrono::nanoseconds m_waitTook{0};
};

} // namespace app
