#pragma once

#include <QTimer>
#include <cstdint>

#include "windows/controls.h"
#include "windows/form.h"

// The main window: the name is typed into Text1, then Okay, About or Exit.
class Form1 : public forms::Form {
public:
    explicit Form1(forms::Program &program);

    void Form_Load() override;
    void Form_MouseMove() override;
    void Text1_KeyPress(std::int16_t &KeyAscii);
    void lblOkay_Click();
    void Label3_Click();
    void Label4_Click();
    void Label_MouseMove();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();

    // Back to front, as they are stacked.
    forms::Shape Shape1;
    forms::Label Label1;
    forms::Label Label2;
    forms::ButtonLabel lblOkay;
    forms::ButtonLabel Label3;
    forms::ButtonLabel Label4;
    forms::TextBox Text1;
    QTimer Timer1;
    QTimer Timer2;
    QTimer Timer3;

protected:
    QWidget *focusTarget() override { return &Text1; }
};
