// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "windows/frminterpreting.h"

#include "forms/fonts.h"
#include "forms/random.h"
#include "forms/twips.h"
#include "windows/theme.h"

namespace windows {

using namespace theme;
using namespace forms;

namespace {

constexpr FormDesign design{4680, 2490, navy, /*titleBar=*/false, /*icon=*/true};
// A screen reader skips a one-word label in a dialog, so the name says it.
constexpr AccessibleDesign accessible{QAccessible::Dialog, "Interpreting"};
// Timer2's ticks before the result.
constexpr std::int16_t pauseTicks = 7;

} // namespace

frminterpreting::frminterpreting(WindowHost &program)
    : ProgramWindow(program, design, accessible), Label1(client())
{
    place(Label1, 1440, 960, 2055, 375);
    Label1.setCaption(QStringLiteral("Interpreting......."));
    opaque(Label1, teal);
    setDesignFont(Label1, "MS Sans Serif", 12, true);

    addTimer(Timer2, 250, [this] { Timer2_Timer(); });
    addAnimation(Timer3, 100, [this] { Timer3_Timer(); });
}

void frminterpreting::Form_Load() { tickCount = 0; }

void frminterpreting::Timer2_Timer()
{
    // The pause is counted in ticks, not measured.
    ++tickCount;
    if (tickCount != pauseTicks)
        return;

    const std::int16_t number = program().state().personalityNo;
    if (number >= 1 && number <= 9) {
        const std::string_view text = program().state().personalityText[std::size_t(number - 1)];
        program().showForm2(QStringLiteral("Your Personality is No. ") + QString::number(number),
                            QString::fromUtf8(text.data(), qsizetype(text.size())));
    } else {
        // A name of spaces only has no number; rather than end the program
        // without a word, tell the user and let the name be typed again.
        program().showIllegal();
    }
    unloadForm();
}

void frminterpreting::Timer3_Timer()
{
    Label1.setForeColor(paletteColor(drawIndex(program().random(), 5)));
}

} // namespace windows
