#include "windows/frminterpreting.h"

#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/frmillegal.h"
#include "windows/program.h"

using namespace forms;

namespace {

constexpr OleColor navy = 0x00400000;
constexpr OleColor teal = 0x00C0C000;

constexpr FormDesign design{4680, 2490, navy, /*titleBar=*/false, /*icon=*/true};
// A screen reader skips a one-word label in a dialog, so the name says it.
constexpr AccessibleDesign accessible{QAccessible::Dialog, "Interpreting"};

} // namespace

frminterpreting::frminterpreting(Program &program)
    : Form(program, design, accessible), Label1(client())
{
    Label1.setGeometry(twipsRect(1440, 960, 2055, 375));
    Label1.setCaption(QStringLiteral("Interpreting......."));
    Label1.setForeColor(teal);
    Label1.setBackColor(navy);
    Label1.setOpaque(true);
    Label1.setFont(forms::font("MS Sans Serif", 12, true));

    addTimer(Timer2, 250, [this] { Timer2_Timer(); });
    addAnimation(Timer3, 100, [this] { Timer3_Timer(); });
}

void frminterpreting::Form_Load() { tickCount = 0; }

void frminterpreting::Timer2_Timer()
{
    // The pause is counted in ticks, not measured.
    ++tickCount;
    if (tickCount != 7)
        return;

    const std::int16_t number = program().state().personalityNo;
    if (number >= 1 && number <= 9) {
        Form2 &result = program().form2.load();
        result.Label1.setCaption(
            QString::fromStdString(program().state().personalityText[std::size_t(number - 1)]));
        result.Label2.setCaption(QStringLiteral("Your Personality is No. ") +
                                 QString::number(number));
        program().form1.unload();
        program().form2.show();
    } else {
        // A name of spaces only has no number; rather than end the program
        // without a word, tell the user and let the name be typed again.
        program().illegal.show();
    }
    program().interpreting.unload();
}

void frminterpreting::Timer3_Timer()
{
    Label1.setForeColor(paletteColor(drawIndex(program().random(), 5)));
}
