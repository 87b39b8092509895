#pragma once

#include <QMargins>
#include <optional>

#include "desktop/motion.h"
#include "desktop/platform.h"
#include "desktop/settings.h"

class QIcon;

namespace forms {

class Form;

// What a window asks of the program it belongs to. The toolkit knows the
// program only through this; the program implements it.
class Host {
public:
    virtual ~Host() = default;

    // Whether the windows may move on their own.
    virtual desktop::Motion motion() const = 0;
    // Whether they draw in fixed colours of high contrast.
    virtual desktop::Contrast contrast() const = 0;
    // Who draws the title bars.
    virtual desktop::TitleBars titleBars() const = 0;
    // The program icon, which every window with an icon shows.
    virtual const QIcon &icon() const = 0;

    // Ends the program at once: every window goes and no handler runs after.
    virtual void end() = 0;
    virtual bool ended() const = 0;
    // Told by every unload, once the window is hidden.
    virtual void formUnloaded(Form &form) = 0;

    // The frame the window manager last put around a window with a title
    // bar: the best guess for the next where the manager does not tell it
    // beforehand.
    virtual std::optional<QMargins> lastTitleFrame() const = 0;
    virtual void setLastTitleFrame(const QMargins &frame) = 0;
};

} // namespace forms
