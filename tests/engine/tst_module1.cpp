// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// The shared state and its reset, which the main window's Load runs.
#include <QtTest>

#include "engine/module1.h"

// Fills the shared state with values unlike its cleared ones, runs engine::reset and checks what
// was cleared, what was kept and that the personality texts are there.
class TestModule1 : public QObject {
    Q_OBJECT

private slots:
    void resetClearsEveryItemButPersonalityNo();
};

void TestModule1::resetClearsEveryItemButPersonalityNo()
{
    engine::Module1 state;
    state.letterLog.fill('F');
    state.letterValue.fill(8);
    state.logPos = 250;
    state.nameTotal = 2000;
    state.enteredName = u"FFF";
    // This value has to survive the reset; 7 tells a kept field from one set to 0.
    state.personalityNo = 7;

    engine::reset(state);

    QCOMPARE(state.logPos, 0);
    QCOMPARE(state.nameTotal, 0);
    QVERIFY(state.enteredName.empty());
    QCOMPARE(state.personalityNo, 7);
    for (std::size_t i = 0; i < engine::logSlots; ++i) {
        QCOMPARE(state.letterLog[i], ' ');
        QCOMPARE(state.letterValue[i], 0);
    }
    for (const std::string_view text : state.personalityText)
        QVERIFY(!text.empty());
}

QTEST_GUILESS_MAIN(TestModule1)
#include "tst_module1.moc"
