// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "windows/form1.h"

#include "engine/keyfilter.h"
#include "engine/nametotal.h"
#include "forms/colors.h"
#include "forms/fonts.h"
#include "forms/random.h"
#include "forms/twips.h"
#include "windows/theme.h"

namespace windows {

using namespace theme;
using namespace forms;

namespace {

constexpr FormDesign design{7815, 3420, navy, /*titleBar=*/false, /*icon=*/true};
constexpr AccessibleDesign accessible{QAccessible::Window, "Vantrel Dedadaveve", nullptr,
                                      "Press F1 for About"};

} // namespace

Form1::Form1(WindowHost &program)
    : ProgramWindow(program, design, accessible), Shape1(client()), Label1(client()),
      Label2(client()), lblOkay(client()), Label3(client()), Label4(client()), Text1(client())
{
    setDesignFont(*this, "Garamond", 15.75, true);
    setMousePointer(IBeamPointer);

    place(Shape1, 0, 0, 7815, 3495);
    Shape1.setShape(Shape::Rectangle);
    Shape1.setBackColor(navy);

    place(Label1, 1080, 480, 6135, 495);
    Label1.setCaption(QStringLiteral("VANTREL  DEDADAVEVE"));
    Label1.setForeColor(COLOR_GRAYTEXT);
    setDesignFont(Label1, "Verdana", 20.25, true);

    place(Label2, 480, 1560, 2775, 615);
    Label2.setCaption(QStringLiteral("Please Enter Full Name at your Birth :"));
    Label2.setForeColor(cyan);
    setDesignFont(Label2, "Garamond", 12, true);

    place(lblOkay, 1680, 2520, 735, 375);
    lblOkay.setCaption(QStringLiteral("&Okay"));
    lblOkay.setForeColor(cyan);

    place(Label3, 3600, 2520, 855, 375);
    Label3.setCaption(QStringLiteral("&About"));
    Label3.setForeColor(cyan);

    place(Label4, 5520, 2520, 735, 375);
    Label4.setCaption(QStringLiteral("&Exit"));
    Label4.setForeColor(cyan);

    place(Text1, 3480, 1560, 4095, 375);
    setDesignFont(Text1, "Lucida Console", 12, true, true);
    QPalette textPalette = Text1.palette();
    textPalette.setColor(QPalette::Text, toQColor(teal));
    textPalette.setColor(QPalette::Base, toQColor(navy));
    textPalette.setColor(QPalette::Highlight, toQColor(teal));
    textPalette.setColor(QPalette::HighlightedText, toQColor(navy));
    Text1.setPalette(textPalette);
    Label2.setBuddy(&Text1); // the prompt is what a screen reader names the box by

    for (ButtonLabel *button : {&lblOkay, &Label3, &Label4}) {
        button->setAccessKeyTarget(&Text1);
        button->onMouseMove = handler([this] { Label_MouseMove(); });
    }
    lblOkay.onClick = handler([this] { lblOkay_Click(); });
    Label3.onClick = handler([this] { Label3_Click(); });
    Label4.onClick = handler([this] { Label4_Click(); });
    Text1.onKeyPress = [this](std::int16_t &KeyAscii) {
        if (!isUnloaded() && !this->program().ended())
            Text1_KeyPress(KeyAscii);
    };

    addAnimation(Timer3, 100, [this] { Timer3_Timer(); });
    addAnimation(Timer2, 100, [this] { Timer2_Timer(); });
    addAnimation(Timer1, 1000, [this] { Timer1_Timer(); });
}

// Each newly loaded Form1 starts from a reset name state. The reset leaves personalityNo alone,
// which is why Form2::again() clears it itself.
void Form1::Form_Load() { engine::reset(program().state()); }

void Form1::Form_MouseMove() { setMousePointer(IBeamPointer); }

void Form1::Label_MouseMove() { setMousePointer(DefaultPointer); }

// The keyboard's way to About, which the design reaches by the mouse alone.
void Form1::Form_HelpKey() { Label3_Click(); }

void Form1::Text1_KeyPress(std::int16_t &KeyAscii)
{
    switch (engine::filterKey(program().state(), KeyAscii)) {
    case engine::KeyOutcome::Okay:
        lblOkay_Click();
        break;
    case engine::KeyOutcome::End:
        program().end();
        break;
    case engine::KeyOutcome::Invalid:
        // The notice comes up before this window goes, unlike every other move.
        program().showIllegal();
        unloadForm();
        break;
    // Nothing more to do for these. They are listed without a default so that a compiler checking
    // enum switches can report an outcome added later.
    case engine::KeyOutcome::Recorded:
    case engine::KeyOutcome::SteppedBack:
    case engine::KeyOutcome::Ignored:
        break;
    }
}

void Form1::lblOkay_Click()
{
    // Computed does not promise a number from 1 to 9: frminterpreting checks that when its pause
    // is over, and shows the notice if there is none.
    const engine::OkayResult result =
        engine::okayComputation(program().state(), Text1.text().toStdU16String());
    // For a moment no window is loaded. The program looks for that only after the running handler
    // has returned, so the next window must be shown before this method ends.
    unloadForm();
    if (result == engine::OkayResult::Computed)
        program().showInterpreting();
    else
        program().showIllegal();
}

// Also reached through Form_HelpKey(). The typed name is lost, since About leads back to a newly
// built Form1.
void Form1::Label3_Click()
{
    unloadForm();
    program().showAbout();
}

void Form1::Label4_Click() { program().end(); }

void Form1::Timer1_Timer()
{
    // Compares the stored value: the design colour is neither reference,
    // so the first tick always sets the active-caption colour.
    Label1.setForeColor(Label1.foreColor() == COLOR_ACTIVECAPTION ? COLOR_DESKTOP
                                                                  : COLOR_ACTIVECAPTION);
}

void Form1::Timer2_Timer()
{
    // Two values are drawn from the shared source on each tick, shape first; swapping the lines
    // would change what every later draw gets.
    Shape1.setShape(drawIndex(program().random(), Shape::RoundedSquare)); // any kind
    // Picks from palette entries 0 to 5, both ends included: a draw of 0.5 gives 2.5 and so entry
    // 2, and 0.95 gives 4.75 and so entry 5.
    Shape1.setBackColor(paletteColor(drawIndex(program().random(), 5)));
}

void Form1::Timer3_Timer()
{
    lblOkay.setForeColor(paletteColor(drawIndex(program().random(), 10)));
}

} // namespace windows
