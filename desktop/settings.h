// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QObject>
#include <memory>
#include <vector>

#include "desktop/motion.h"
#include "desktop/settingssources.h"

namespace desktop {

// Whether the windows keep their design colours, or draw their texts and
// shapes in fixed colours of high contrast for a user who cannot read the
// design's (cyan and random colours on navy).
enum class Contrast { Design, High };

// What the command line asked for.
struct LookOptions {
    bool reduceMotion = false;
    bool highContrast = false;
};

// What the options and the desktop ask of the windows' looks: the options
// win; otherwise a single source that turns animations off, or asks for high
// contrast, is enough, as each desktop program of that desktop would do. The
// text size is the largest any source asks, within what a desktop offers.
class DesktopSettings : public QObject {
    Q_OBJECT

public:
    DesktopSettings(LookOptions options, std::vector<std::unique_ptr<SettingsSource>> sources);
    explicit DesktopSettings(LookOptions options);
    ~DesktopSettings() override;

    Motion motion() const { return m_motion; }
    Contrast contrast() const { return m_contrast; }
    // How much larger than designed the windows are drawn: 1 unless the
    // desktop asks for larger (or smaller) text.
    double textScale() const { return m_textScale; }

    // The text sizes followed: a value outside them, or none that is a
    // number, is no setting any desktop makes, and is left out.
    static constexpr double smallestTextScale = 0.5;
    static constexpr double largestTextScale = 3.0;

signals:
    // motion(), contrast() or textScale() is no longer what it was.
    void changed();

private:
    void update();

    LookOptions m_options;
    std::vector<std::unique_ptr<SettingsSource>> m_sources;
    Motion m_motion = Motion::Animated;
    Contrast m_contrast = Contrast::Design;
    double m_textScale = 1.0;
};

} // namespace desktop
