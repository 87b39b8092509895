// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QTimer>
#include <cstdint>

#include "forms/buttonlabel.h"
#include "forms/label.h"
#include "windows/windowhost.h"

namespace windows {

// The notice for a name that cannot be used; Okay leads back to a fresh Form1.
class frmillegal : public ProgramWindow {
public:
    explicit frmillegal(WindowHost &program);

    void Form_KeyPress(std::int16_t &KeyAscii) override;
    void Label2_Click();
    void Timer1_Timer();

    forms::Label Label1;       // the message
    forms::ButtonLabel Label2; // Okay
    QTimer Timer1;             // Okay's colour
};

} // namespace windows
