// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QTimer>
#include <cstdint>

#include "forms/buttonlabel.h"
#include "forms/label.h"
#include "forms/shape.h"
#include "forms/textbox.h"
#include "windows/windowhost.h"

namespace windows {

// The main window: the name is typed into Text1, then Okay, About or Exit.
class Form1 : public ProgramWindow {
public:
    explicit Form1(WindowHost &program);

    void Form_Load() override;
    void Form_MouseMove() override;
    void Form_HelpKey() override;
    void Text1_KeyPress(std::int16_t &KeyAscii);
    void lblOkay_Click();
    void Label3_Click();
    void Label4_Click();
    void Label_MouseMove();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();

    // Back to front, as they are stacked.
    forms::Shape Shape1;        // the background shape
    forms::Label Label1;        // the title
    forms::Label Label2;        // the prompt
    forms::ButtonLabel lblOkay; // Okay
    forms::ButtonLabel Label3;  // About
    forms::ButtonLabel Label4;  // Exit
    forms::TextBox Text1;       // the name box
    QTimer Timer1;              // the title's colour
    QTimer Timer2;              // the background shape
    QTimer Timer3;              // Okay's colour

protected:
    QWidget *focusTarget() override { return &Text1; }
};

} // namespace windows
