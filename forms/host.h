// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include "desktop/motion.h"
#include "desktop/placement.h"
#include "desktop/platform.h"
#include "desktop/settings.h"

class QIcon;

namespace forms {

class Form;

// What a window asks of the program it belongs to. The toolkit knows the
// program only through this; the program implements it. It keeps the frame
// of the last window with a title bar for the next window's placement.
class Host : public desktop::FrameMemory {
public:
    virtual ~Host() = default;

    // Whether the windows may move on their own.
    virtual desktop::Motion motion() const = 0;
    // Whether they draw in fixed colours of high contrast.
    virtual desktop::Contrast contrast() const = 0;
    // How much larger than designed the windows are drawn, as the desktop's
    // text size asks; each window takes it as it loads.
    virtual double textScale() const { return 1.0; }
    // Asked by F2 in any window: every window holds still from now on, as
    // with reduced motion, whatever the desktop says after.
    virtual void holdStill() = 0;
    // Who draws the title bars.
    virtual desktop::TitleBars titleBars() const = 0;
    // The program icon, which every window with an icon shows.
    virtual const QIcon &icon() const = 0;

    // Ends the program at once: every window goes and no handler runs after.
    virtual void end() = 0;
    virtual bool ended() const = 0;
    // Told by every unload, once the window is hidden.
    virtual void formUnloaded(Form &form) = 0;
};

} // namespace forms
