// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "windows/form2.h"

#include "engine/keyfilter.h"
#include "forms/fonts.h"
#include "forms/random.h"
#include "forms/twips.h"
#include "windows/theme.h"

namespace windows {

using namespace theme;
using namespace forms;

namespace {

// Shows the number and description for the typed name, then offers another round or the end of the
// program. The constructor lays out the labels, Form_Load puts the name in the title, and
// setResult fills in the texts before the window is shown. Enter and Again both run again(), which
// replaces this window with Form1.
constexpr FormDesign design{8460, 6240, navy, /*titleBar=*/true, /*icon=*/true};
constexpr AccessibleDesign accessible{QAccessible::Dialog, nullptr, "Press Enter for Again"};

} // namespace

Form2::Form2(WindowHost &program)
    : ProgramWindow(program, design, accessible), Label2(client()), Label1(client()),
      Label3(client()), Label4(client())
{
    setWindowTitle(QStringLiteral("INTERPRETATION RESULT - "));

    place(Label2, 2760, 480, 3615, 495);
    opaque(Label2, cyan);
    setDesignFont(Label2, "Garamond", 14.25, true);

    place(Label1, 840, 1200, 6975, 4095);
    opaque(Label1, white);
    setDesignFont(Label1, "Garamond", 12, false);

    place(Label3, 3000, 5520, 975, 495);
    Label3.setCaption(QStringLiteral("&Again"));
    opaque(Label3, cyan);
    setDesignFont(Label3, "Garamond", 15.75, true);

    place(Label4, 4800, 5520, 735, 495);
    Label4.setCaption(QStringLiteral("E&xit"));
    opaque(Label4, cyan);
    setDesignFont(Label4, "Garamond", 15.75, true);

    for (ButtonLabel *button : {&Label3, &Label4})
        button->setAccessKeyTarget(client());
    Label3.onClick = handler([this] { Label3_Click(); });
    Label4.onClick = handler([this] { Label4_Click(); });

    addAnimation(Timer1, 100, [this] { Timer1_Timer(); });
}

// The name must be in the shared state before the window loads: Ann gives INTERPRETATION RESULT -
// 'Ann'.
void Form2::Form_Load()
{
    // The units as they are: read as UTF-16 text, a leading U+FEFF or U+FFFE
    // would be taken for a byte order mark.
    setWindowTitle(QStringLiteral("INTERPRETATION RESULT - '") +
                   QStringView(program().state().enteredName).toString() + QStringLiteral("'"));
}

void Form2::Form_KeyPress(std::int16_t &KeyAscii)
{
    if (KeyAscii == engine::keyCode::enter)
        again();
}

void Form2::setResult(const QString &numberCaption, const QString &description)
{
    Label1.setCaption(description);
    Label2.setCaption(numberCaption);
}

void Form2::Label3_Click() { again(); }

void Form2::Label4_Click() { program().end(); }

// A number left at 4 would pass the pause's check for 1 to 9 if the next name set none, and the
// old result would come up again.
void Form2::again()
{
    // The window is destroyed only once the running handler has returned, so program() can still
    // be used below.
    unloadForm();
    program().showForm1();
    // Form1's Load leaves the number alone; it must be 0 before the next name.
    program().state().personalityNo = 0;
}

// The draw times 10 is rounded with halves to even, so 0.25 picks entry 2 and 0.97 picks entry 10.
void Form2::Timer1_Timer() { Label3.setForeColor(paletteColor(drawIndex(program().random(), 10))); }

} // namespace windows
