// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "windows/frmillegal.h"

#include "engine/keyfilter.h"
#include "forms/fonts.h"
#include "forms/random.h"
#include "forms/twips.h"
#include "windows/theme.h"

namespace windows {

using namespace theme;
using namespace forms;

namespace {

// Tells the user that the name cannot be used and leads back to Form1. Enter and a click on Okay
// both end in Label2_Click, while a timer keeps giving Okay a new palette colour.
constexpr FormDesign design{4680, 2295, navy, /*titleBar=*/false, /*icon=*/false};
constexpr AccessibleDesign accessible{QAccessible::AlertMessage, "Please Enter a Valid Name !",
                                      "Press Enter to go back"};

} // namespace

frmillegal::frmillegal(WindowHost &program)
    : ProgramWindow(program, design, accessible), Label1(client()), Label2(client())
{
    place(Label1, 960, 480, 3135, 375);
    Label1.setCaption(QStringLiteral("Please Enter a Valid Name !"));
    opaque(Label1, cyan);
    setDesignFont(Label1, "Garamond", 14.25, false);

    place(Label2, 1920, 1440, 735, 375);
    Label2.setCaption(QStringLiteral("&Okay"));
    opaque(Label2, cyan);
    setDesignFont(Label2, "Garamond", 15.75, true);
    Label2.setAccessKeyTarget(client());
    Label2.onClick = handler([this] { Label2_Click(); });

    addAnimation(Timer1, 100, [this] { Timer1_Timer(); });
}

void frmillegal::Form_KeyPress(std::int16_t &KeyAscii)
{
    if (KeyAscii == engine::keyCode::enter)
        Label2_Click();
}

// Leaves personalityNo alone, unlike Form2's again(): the pause opens this notice only for a
// number outside 1 to 9.
void frmillegal::Label2_Click()
{
    unloadForm();
    program().showForm1();
}

void frmillegal::Timer1_Timer()
{
    // The index runs from 0 to 10 with the two ends half as likely: draws up to 0.05 give 0, those
    // from there to 0.15 give 1.
    Label2.setForeColor(paletteColor(drawIndex(program().random(), 10)));
}

} // namespace windows
