// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QPointer>
#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <cstdint>
#include <memory>

#include "forms/accessibility.h"
#include "forms/buttonlabel.h"
#include "forms/image.h"
#include "forms/keycodes.h"
#include "forms/label.h"
#include "forms/linklabel.h"
#include "forms/shape.h"
#include "forms/textbox.h"
#include "tests/app/sweeps.h"
#include "tests/app/testprogram.h"

// Every key code, and random whole key events, in every window: the window
// goes where the key leads and nowhere else, and nothing breaks on the way.

class TestKeySweep : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { forms::registerFonts(); }
    void everyKeyCodeInEveryWindow_data();
    void everyKeyCodeInEveryWindow();
    void randomKeyEventsInEveryWindow_data();
    void randomKeyEventsInEveryWindow();
};

void TestKeySweep::everyKeyCodeInEveryWindow_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("typed");

    QTest::newRow("main window with an empty box") << Window::Main << QString();
    QTest::newRow("main window with a name typed") << Window::Main << QStringLiteral("Ann");
    QTest::newRow("main window with a full log") << Window::Main << QString(250, QLatin1Char('p'));
    for (Window window : {Window::Pause, Window::Result, Window::Notice, Window::About})
        QTest::newRow(nameOf(window)) << window << QString();
}

void TestKeySweep::everyKeyCodeInEveryWindow()
{
    QFETCH(Window, window);
    QFETCH(QString, typed);

    // A window is used for as many codes as leave it in place; a fresh
    // program takes over only after a code that moved on.
    std::unique_ptr<TestProgram> t;
    for (int code = -32768; code <= 32767; ++code) {
        if (t && window == Window::About && t->program.form1.isLoaded()) {
            // Any key leads back to the main window, and About is one click away.
            t->program.form1.get()->Label3.onClick();
            QVERIFY_SETTLED_ON(*t, window, QByteArray("back to About"));
        }
        if (!t || !formOf(t->program, window) || t->program.ended()) {
            t.reset();
            TestProgram::settle();
            t = programAt(window, typed);
            QVERIFY_SETTLED_ON(*t, window, QByteArray("bringing up the window"));
        }
        // Exposing tens of thousands of windows one by one would paint each;
        // their queued exposures are handled in batches instead.
        if (code % 1024 == 0)
            drainWindowSystem();
        const QByteArray context = "key code " + QByteArray::number(code);
        auto keyCode = std::int16_t(code);
        Window expected = window;
        int logPos = t->state.logPos;

        switch (window) {
        case Window::Main: {
            Form1 &form = *t->program.form1.get();
            if (code == 13)
                expected = form.Text1.text().isEmpty() ? Window::Notice : Window::Pause;
            else if (code == 27)
                expected = Window::None;
            else if (outcomeOf(code) == engine::KeyOutcome::Invalid)
                expected = Window::Notice;
            else if (isLetterOrSpace(code))
                logPos = std::min(logPos + 1, 250);
            else if (code == 8)
                logPos = std::max(logPos - 1, 0);
            form.Text1_KeyPress(keyCode);
            break;
        }
        case Window::Pause:
            t->program.interpreting.get()->Form_KeyPress(keyCode);
            break;
        case Window::Result:
            if (code == 13)
                expected = Window::Main;
            t->program.form2.get()->Form_KeyPress(keyCode);
            break;
        case Window::Notice:
            if (code == 13)
                expected = Window::Main;
            t->program.illegal.get()->Form_KeyPress(keyCode);
            break;
        case Window::About:
            expected = Window::Main;
            t->program.about.get()->Form_KeyPress(keyCode);
            break;
        case Window::None:
            break;
        }

        QCOMPARE(keyCode, std::int16_t(code)); // no handler changes the key
        QVERIFY_SETTLED_ON(*t, expected, context);
        if (expected == window && window == Window::Main)
            QCOMPARE(t->state.logPos, logPos);
        if (expected == Window::Main && window != Window::Main) {
            QVERIFY2(logIsReset(t->state), context);
            QVERIFY2(t->program.form1.get()->Text1.text().isEmpty(), context);
            QCOMPARE(t->state.personalityNo, 0);
        }
        if (expected == Window::Pause)
            QCOMPARE(t->state.personalityNo, 2); // Ann and 250 P's alike
    }
}

void TestKeySweep::randomKeyEventsInEveryWindow_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<quint32>("seed");
    for (Window window : everyWindow) {
        for (quint32 seed = 1; seed <= 3; ++seed)
            QTest::addRow("%s, seed %u", nameOf(window), seed) << window << seed;
    }
}

// Whole key events as a keyboard, an input method or a confused platform
// may deliver them: any key with any modifiers and any text, lone
// surrogates and control characters included. Each goes through the
// window's own key path, so the key codes are those the toolkit gives.
void TestKeySweep::randomKeyEventsInEveryWindow()
{
    QFETCH(Window, window);
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);

    const int keys[] = {Qt::Key_A,          Qt::Key_J,       Qt::Key_Z,       Qt::Key_0,
                        Qt::Key_5,          Qt::Key_Space,   Qt::Key_Minus,   Qt::Key_Apostrophe,
                        Qt::Key_Return,     Qt::Key_Enter,   Qt::Key_Escape,  Qt::Key_Backspace,
                        Qt::Key_Tab,        Qt::Key_Backtab, Qt::Key_Delete,  Qt::Key_Left,
                        Qt::Key_Home,       Qt::Key_F1,      Qt::Key_F2,      Qt::Key_Eacute,
                        Qt::Key_Dead_Acute, Qt::Key_Shift,   Qt::Key_unknown, 0};
    const Qt::KeyboardModifier modifiers[] = {Qt::ShiftModifier, Qt::ControlModifier,
                                              Qt::AltModifier, Qt::MetaModifier,
                                              Qt::KeypadModifier};
    const char16_t units[] = {u'a',    u'Q',   u' ',   u'0',    u'-',    u'\'',   u'\r',
                              u'\x1b', u'\b',  u'\t',  u'\x01', u'\x16', u'\x7f', 0x00E9,
                              0xD83D,  0xDE00, 0xDC00, 0x7FFF,  0x8000,  0xFFFF,  0};

    std::unique_ptr<TestProgram> t;
    for (int n = 0; n < 1500; ++n) {
        if (!t || !formOf(t->program, window) || t->program.ended()) {
            t.reset();
            TestProgram::settle();
            t = programAt(window);
            QVERIFY_SETTLED_ON(*t, window, QByteArray("bringing up the window"));
        }
        if (n % 256 == 0)
            drainWindowSystem();

        const int key = keys[random.bounded(int(std::size(keys)))];
        Qt::KeyboardModifiers held;
        for (Qt::KeyboardModifier modifier : modifiers) {
            if (random.bounded(4) == 0)
                held |= modifier;
        }
        QString text;
        for (int length = int(random.bounded(4)); length > 0; --length)
            text += QChar(units[random.bounded(int(std::size(units)))]);
        QKeyEvent press(QEvent::KeyPress, key, held, text);
        QKeyEvent release(QEvent::KeyRelease, key, held, text);
        const QByteArray context = "event " + QByteArray::number(n) + ": key " +
                                   QByteArray::number(key, 16) + ", modifiers " +
                                   QByteArray::number(int(held), 16) + ", text " +
                                   text.toUtf8().toPercentEncoding();

        // The first code that leaves the window decides where it goes; the
        // window hears nothing after that. F1 and F2 give none: F1 in the
        // main window leads to About, F2 in About back to the main window.
        Window expected = window;
        if (window == Window::Main && forms::isHelpKey(press))
            expected = Window::About;
        if (window == Window::About && forms::isHoldStillKey(press))
            expected = Window::Main;
        for (const std::int16_t code : forms::keyCodes(press)) {
            switch (window) {
            case Window::Main: {
                const QString box = t->program.form1.get()->Text1.text();
                if (code == 13)
                    expected = windowAfterOkay(box);
                else if (code == 27)
                    expected = Window::None;
                else if (outcomeOf(code) == engine::KeyOutcome::Invalid)
                    expected = Window::Notice;
                break;
            }
            case Window::Result:
            case Window::Notice:
                if (code == 13)
                    expected = Window::Main;
                break;
            case Window::About:
                expected = Window::Main;
                break;
            case Window::Pause:
            case Window::None:
                break;
            }
            if (expected != window)
                break;
        }

        QWidget *target = window == Window::Main
                              ? static_cast<QWidget *>(&t->program.form1.get()->Text1)
                              : formOf(t->program, window);
        const QPointer<QWidget> guarded(target);
        QCoreApplication::sendEvent(target, &press);
        if (guarded)
            QCoreApplication::sendEvent(target, &release);
        QVERIFY_SETTLED_ON(*t, expected, context);
    }
}

QTEST_MAIN(TestKeySweep)
#include "tst_keysweep.moc"
