// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <utility>

#include "desktop/keptplacement.h"
#include "desktop/x11.h"

// The windows on X11 through a window manager, and on any display Qt
// drives (Wayland, offscreen) where the X calls find no connection and
// answer as Qt alone would.
namespace desktop {

namespace {

class X11WindowSystem final : public WindowSystem {
public:
    void setFixedWindowHints(QWidget &window, bool titleBar) override
    {
        desktop::setFixedWindowHints(window, titleBar);
    }
    std::optional<QMargins> frameBeforeMap(QWidget &window) override
    {
        return frameExtentsBeforeMap(window);
    }
    std::optional<QMargins> frame(QWidget &window) override { return frameExtents(window); }
    void setSeen(QWidget &window, bool seen) override { setSeenThroughCompositor(window, seen); }
    std::optional<QPoint> clientOrigin(QWidget &window) override
    {
        return desktop::clientOrigin(window);
    }
    bool moveClient(QWidget &window, QPoint origin) override
    {
        return desktop::moveClient(window, origin);
    }
    bool pointerButtonHeld() override { return desktop::pointerButtonHeld(); }
};

} // namespace

std::unique_ptr<Placement> makePlacement(QWidget &window, FrameMemory &memory,
                                         std::function<bool()> live)
{
    return std::make_unique<KeptPlacement>(window, memory, std::move(live),
                                           std::make_unique<X11WindowSystem>());
}

} // namespace desktop
