// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QIcon>
#include <QMargins>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

#include "engine/module1.h"
#include "forms/form.h"
#include "tests/forms/scriptedrandom.h"
#include "windows/windowhost.h"

// The suites speak of the windows by their names, as the design does.
using namespace windows;

// The host of one window tried out without the program: its own state and
// scripted random source. What the window asks of the program (a web page,
// the next window, the end) is noted in `asked` and nothing more happens.
class TestHost final : public WindowHost {
public:
    explicit TestHost(desktop::Motion motion = desktop::Motion::Animated, double textScale = 1.0)
        : m_motion(motion), m_textScale(textScale)
    {}

    engine::Module1 &state() const override { return m_state; }
    forms::RandomSource &random() const override { return m_random; }
    bool openUrl(const QUrl &url) const override
    {
        asked.append(url.toString());
        return false;
    }
    desktop::Motion motion() const override { return m_motion; }
    desktop::Contrast contrast() const override { return desktop::Contrast::Design; }
    double textScale() const override { return m_textScale; }
    void holdStill() override { asked.append(QStringLiteral("hold still")); }
    desktop::TitleBars titleBars() const override { return desktop::TitleBars::WindowManager; }
    const QIcon &icon() const override { return m_icon; }
    std::optional<QMargins> lastTitleFrame() const override { return m_lastTitleFrame; }
    void setLastTitleFrame(const QMargins &frame) override { m_lastTitleFrame = frame; }

    void end() override
    {
        asked.append(QStringLiteral("end"));
        m_ended = true;
    }
    bool ended() const override { return m_ended; }
    void formUnloaded(forms::Form &) override { asked.append(QStringLiteral("unloaded")); }

    void showForm1() override { asked.append(QStringLiteral("Form1")); }
    void showInterpreting() override { asked.append(QStringLiteral("frminterpreting")); }
    void showForm2(const QString &numberCaption, const QString &description) override
    {
        asked.append(QStringLiteral("Form2 ") + numberCaption + QLatin1Char(' ') + description);
    }
    void showIllegal() override { asked.append(QStringLiteral("frmillegal")); }
    void showAbout() override { asked.append(QStringLiteral("frmAbout")); }

    mutable QStringList asked;

private:
    mutable engine::Module1 m_state;
    mutable ScriptedRandom m_random;
    desktop::Motion m_motion;
    double m_textScale;
    QIcon m_icon;
    bool m_ended = false;
    std::optional<QMargins> m_lastTitleFrame;
};
