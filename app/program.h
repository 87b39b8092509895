// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QIcon>
#include <QMargins>
#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>
#include <utility>

#include "app/formslot.h"
#include "desktop/motion.h"
#include "desktop/platform.h"
#include "engine/module1.h"
#include "forms/random.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/frmabout.h"
#include "windows/frmillegal.h"
#include "windows/frminterpreting.h"
#include "windows/windowhost.h"

namespace app {

using UrlOpener = std::function<bool(const QUrl &)>;

// What the windows share: the name state, the random source, the way to
// open a web page, whether they may move on their own, who draws their
// title bars, and the five windows. The program ends when a handler
// returns and no window is loaded, or at once through end().
class Program final : public windows::WindowHost {
public:
    // With reduced motion the text caret stands still too, for as long as
    // the program lives: the name box is the program's only text box.
    Program(engine::Module1 &state, forms::RandomSource &random, UrlOpener openUrl,
            std::function<void()> onEnd, desktop::Motion motion = desktop::Motion::Animated,
            desktop::TitleBars titleBars = desktop::TitleBars::WindowManager);
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    engine::Module1 &state() const override { return m_state; }
    forms::RandomSource &random() const override { return m_random; }
    bool openUrl(const QUrl &url) const override { return m_openUrl(url); }
    desktop::Motion motion() const override { return m_motion; }
    desktop::Contrast contrast() const override { return m_contrast; }
    // The desktop's settings as they change: every loaded window follows
    // at once, and every window loaded after. High contrast holds the
    // windows still as well: no random colour, no flashing.
    void setLooks(desktop::Motion motion, desktop::Contrast contrast);
    // The desktop's text size: every window is drawn at it, whole, the
    // loaded ones at once and every window loaded after.
    double textScale() const override { return m_textScale; }
    void setTextScale(double scale);
    // F2: held still from now on, as reduced motion holds them, whatever
    // the desktop's settings say after.
    void holdStill() override;
    // The program icon, decoded once: every window shows this one, so the
    // scaled copies Qt keeps for the window system are made once too.
    const QIcon &icon() const override { return m_icon; }
    desktop::TitleBars titleBars() const override { return m_titleBars; }
    std::optional<QMargins> lastTitleFrame() const override { return m_lastTitleFrame; }
    void setLastTitleFrame(const QMargins &frame) override { m_lastTitleFrame = frame; }

    // Ends the program at once: every window goes and no handler runs after.
    void end() override;
    bool ended() const override { return m_ended; }
    int loadedCount() const;

    // Called by every unload: once the running handler has returned, a
    // program without a loaded window ends.
    void formUnloaded(forms::Form &form) override;

    void showForm1() override { form1.show(); }
    void showInterpreting() override { interpreting.show(); }
    void showForm2(const QString &numberCaption, const QString &description) override;
    void showIllegal() override { illegal.show(); }
    void showAbout() override { about.show(); }

    FormSlot<windows::Form1> form1{*this};
    FormSlot<windows::frminterpreting> interpreting{*this};
    FormSlot<windows::Form2> form2{*this};
    FormSlot<windows::frmillegal> illegal{*this};
    FormSlot<windows::frmAbout> about{*this};

private:
    // The five windows' slots, in the one order every walk over them takes.
    template <class Self, class Each>
    static void forEachSlot(Self &self, Each each)
    {
        each(self.form1);
        each(self.interpreting);
        each(self.form2);
        each(self.illegal);
        each(self.about);
    }

    void unloadAll();
    void steadyCaret(bool steady);

    engine::Module1 &m_state;
    forms::RandomSource &m_random;
    UrlOpener m_openUrl;
    std::function<void()> m_onEnd;
    // What the windows show, and what the desktop and the options ask.
    desktop::Motion m_motion = desktop::Motion::Animated;
    desktop::Motion m_askedMotion = desktop::Motion::Animated;
    desktop::Contrast m_contrast = desktop::Contrast::Design;
    bool m_heldStill = false;
    double m_textScale = 1.0;
    desktop::TitleBars m_titleBars;
    QIcon m_icon;
    std::optional<int> m_cursorFlashTimeBefore;
    QObject m_context;
    bool m_ended = false;
    std::optional<QMargins> m_lastTitleFrame;
};

} // namespace app
