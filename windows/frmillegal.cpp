#include "windows/frmillegal.h"

#include "windows/form1.h"
#include "windows/program.h"

using namespace forms;

namespace {

constexpr OleColor navy = 0x00400000;
constexpr OleColor cyan = 0x00FFFF00;

constexpr FormDesign design{4680, 2295, navy, /*titleBar=*/false, /*icon=*/false};
constexpr AccessibleDesign accessible{QAccessible::AlertMessage, "Please Enter a Valid Name !",
                                      "Press Enter to go back"};

} // namespace

frmillegal::frmillegal(Program &program)
    : Form(program, design, accessible), Label1(client()), Label2(client())
{
    Label1.setGeometry(twipsRect(960, 480, 3135, 375));
    Label1.setCaption(QStringLiteral("Please Enter a Valid Name !"));
    Label1.setForeColor(cyan);
    Label1.setBackColor(navy);
    Label1.setOpaque(true);
    Label1.setFont(forms::font("Garamond", 14.25, false));

    Label2.setGeometry(twipsRect(1920, 1440, 735, 375));
    Label2.setCaption(QStringLiteral("&Okay"));
    Label2.setForeColor(cyan);
    Label2.setBackColor(navy);
    Label2.setOpaque(true);
    Label2.setFont(forms::font("Garamond", 15.75, true));
    Label2.setAccessKeyTarget(client());
    Label2.onClick = handler([this] { Label2_Click(); });

    addAnimation(Timer1, 100, [this] { Timer1_Timer(); });
}

void frmillegal::Form_KeyPress(std::int16_t &KeyAscii)
{
    if (KeyAscii == 13)
        Label2_Click();
}

void frmillegal::Label2_Click()
{
    program().illegal.unload();
    program().form1.show();
}

void frmillegal::Timer1_Timer()
{
    Label2.setForeColor(paletteColor(drawIndex(program().random(), 10)));
}
