// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QObject>
#include <memory>
#include <optional>
#include <vector>

namespace desktop {

// One place where the desktop keeps its accessibility settings, followed
// while the program runs. Each platform has its sources in its backend's
// folder; the program only combines what they say.
class SettingsSource : public QObject {
    Q_OBJECT

public:
    // Whether the desktop lets things move; nothing when this source does
    // not say, or cannot be read.
    virtual std::optional<bool> animations() const = 0;
    // Whether the desktop asks for high contrast; nothing likewise.
    virtual std::optional<bool> highContrast() const = 0;
    // How much larger than designed the desktop asks text to be (1.5 for
    // 150 %), where that does not reach Qt as a DPI of its own; nothing
    // likewise, and nothing from a source that has no such setting.
    virtual std::optional<double> textScale() const { return std::nullopt; }

signals:
    // What the source says may have changed.
    void changed();
};

// The sources of the platform the program runs on, each read once here and
// followed from the event loop on: defined by the platform's backend, which
// CMake picks.
std::vector<std::unique_ptr<SettingsSource>> platformSources();

} // namespace desktop
