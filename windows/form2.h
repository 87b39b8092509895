// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QString>
#include <QTimer>
#include <cstdint>

#include "forms/buttonlabel.h"
#include "forms/label.h"
#include "windows/windowhost.h"

namespace windows {

// The result: the name in the caption, the number and its description.
class Form2 : public ProgramWindow {
public:
    explicit Form2(WindowHost &program);

    void Form_Load() override;
    void Form_KeyPress(std::int16_t &KeyAscii) override;
    // The number's line and its description, as the pause hands them on.
    void setResult(const QString &numberCaption, const QString &description);
    void Label3_Click();
    void Label4_Click();
    void Timer1_Timer();

    forms::Label Label2;       // the number
    forms::Label Label1;       // the description
    forms::ButtonLabel Label3; // Again
    forms::ButtonLabel Label4; // Exit
    QTimer Timer1;             // Again's colour

private:
    void again();
};

} // namespace windows
