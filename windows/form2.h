#pragma once

#include <QTimer>
#include <cstdint>

#include "windows/controls.h"
#include "windows/form.h"

// The result: the name in the caption, the number and its description.
class Form2 : public forms::Form {
public:
    explicit Form2(forms::Program &program);

    void Form_Load() override;
    void Form_KeyPress(std::int16_t &KeyAscii) override;
    void Label3_Click();
    void Label4_Click();
    void Timer1_Timer();

    forms::Label Label2;
    forms::Label Label1;
    forms::ButtonLabel Label3;
    forms::ButtonLabel Label4;
    QTimer Timer1;

private:
    void again();
};
