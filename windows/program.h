#pragma once

#include <QIcon>
#include <QMargins>
#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>
#include <utility>

#include "engine/module1.h"
#include "windows/motion.h"
#include "windows/platform.h"
#include "windows/toolkit.h"

class Form1;
class frminterpreting;
class Form2;
class frmillegal;
class frmAbout;

namespace forms {

class Program;

// The one place a window of type F lives: not loaded, loaded and hidden,
// or shown. Unloading hides it at once and destroys it once the running
// handler has returned; the next load builds it from its design values.
template <class F>
class FormSlot {
public:
    explicit FormSlot(Program &program) : m_program(program) {}
    FormSlot(const FormSlot &) = delete;
    FormSlot &operator=(const FormSlot &) = delete;

    bool isLoaded() const { return m_form != nullptr; }
    F *get() const { return m_form; }

    F &load()
    {
        if (!m_form) {
            m_form = new F(m_program);
            m_form->loadForm();
        }
        return *m_form;
    }

    F &show()
    {
        F &form = load();
        form.showForm();
        return form;
    }

    void unload()
    {
        if (F *form = std::exchange(m_form, nullptr))
            form->unloadForm();
    }

private:
    Program &m_program;
    F *m_form = nullptr;
};

using UrlOpener = std::function<bool(const QUrl &)>;

// What the windows share: the name state, the random source, the way to
// open a web page, whether they may move on their own, who draws their
// title bars, and the five windows. The program ends when a handler
// returns and no window is loaded, or at once through end().
class Program {
public:
    // With reduced motion the text caret stands still too, for as long as
    // the program lives: the name box is the program's only text box.
    Program(engine::Module1 &state, RandomSource &random, UrlOpener openUrl,
            std::function<void()> onEnd, Motion motion = Motion::Animated,
            TitleBars titleBars = TitleBars::WindowManager);
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    engine::Module1 &state() const { return m_state; }
    RandomSource &random() const { return m_random; }
    bool openUrl(const QUrl &url) const { return m_openUrl(url); }
    Motion motion() const { return m_motion; }
    // The program icon, decoded once: every window shows this one, so the
    // scaled copies Qt keeps for the window system are made once too.
    const QIcon &icon() const { return m_icon; }
    TitleBars titleBars() const { return m_titleBars; }
    // The frame the window manager last put around a window with a title
    // bar: the best guess for the next where the manager does not tell it
    // beforehand.
    std::optional<QMargins> lastTitleFrame() const { return m_lastTitleFrame; }
    void setLastTitleFrame(const QMargins &frame) { m_lastTitleFrame = frame; }

    // Ends the program at once: every window goes and no handler runs after.
    void end();
    bool ended() const { return m_ended; }
    int loadedCount() const;

    // Called by every unload: once the running handler has returned, a
    // program without a loaded window ends.
    void formUnloaded();

    FormSlot<Form1> form1{*this};
    FormSlot<frminterpreting> interpreting{*this};
    FormSlot<Form2> form2{*this};
    FormSlot<frmillegal> illegal{*this};
    FormSlot<frmAbout> about{*this};

private:
    void unloadAll();

    engine::Module1 &m_state;
    RandomSource &m_random;
    UrlOpener m_openUrl;
    std::function<void()> m_onEnd;
    Motion m_motion;
    TitleBars m_titleBars;
    QIcon m_icon;
    int m_cursorFlashTimeBefore = 0;
    QObject m_context;
    bool m_ended = false;
    std::optional<QMargins> m_lastTitleFrame;
};

} // namespace forms
