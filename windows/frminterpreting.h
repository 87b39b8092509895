// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QTimer>
#include <cstdint>

#include "forms/label.h"
#include "windows/windowhost.h"

namespace windows {

// The pause between Okay and the result: seven ticks of 250 ms.
class frminterpreting : public ProgramWindow {
public:
    explicit frminterpreting(WindowHost &program);

    void Form_Load() override;
    void Timer2_Timer();
    void Timer3_Timer();

    std::int16_t tickCount = 0; // ticks of Timer2 so far
    forms::Label Label1;        // "Interpreting......."
    QTimer Timer2;              // the pause's seven ticks
    QTimer Timer3;              // the label's colour
};

} // namespace windows
