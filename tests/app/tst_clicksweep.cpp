// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QPointer>
#include <QRandomGenerator>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "tests/app/sweeps.h"
#include "tests/app/testprogram.h"

// Every pair of clicks, and random bursts of clicks, in every window: each
// click leads where it should, and a click on a window that went already
// changes nothing.

namespace {

// A click on one thing in a window. Label-buttons and labels with a click
// handler are clicked through it, as the toolkit's click reaches them; the
// rest get a real mouse click, so that the window's own click handler
// sees what it would see.
struct Target {
    QByteArray name;
    std::function<void()> click;
};

std::function<void()> mouseClickOn(QWidget *widget)
{
    QPointer<QWidget> guarded(widget);
    return [guarded] {
        if (guarded)
            QTest::mouseClick(guarded, Qt::LeftButton);
    };
}

std::function<void()> clickHandlerOf(forms::Label &label)
{
    return [&label] { label.onClick(); };
}

std::vector<Target> targetsOf(const app::Program &program, Window window)
{
    switch (window) {
    case Window::Main: {
        Form1 &f = *program.form1.get();
        return {{"Okay", clickHandlerOf(f.lblOkay)},      {"About", clickHandlerOf(f.Label3)},
                {"Exit", clickHandlerOf(f.Label4)},       {"title", mouseClickOn(&f.Label1)},
                {"prompt", mouseClickOn(&f.Label2)},      {"name box", mouseClickOn(&f.Text1)},
                {"background", mouseClickOn(f.client())}, {"shape", mouseClickOn(&f.Shape1)}};
    }
    case Window::Pause: {
        frminterpreting &f = *program.interpreting.get();
        return {{"label", mouseClickOn(&f.Label1)}, {"background", mouseClickOn(f.client())}};
    }
    case Window::Result: {
        Form2 &f = *program.form2.get();
        return {{"Again", clickHandlerOf(f.Label3)},
                {"Exit", clickHandlerOf(f.Label4)},
                {"number", mouseClickOn(&f.Label2)},
                {"description", mouseClickOn(&f.Label1)},
                {"background", mouseClickOn(f.client())}};
    }
    case Window::Notice: {
        frmillegal &f = *program.illegal.get();
        return {{"Okay", clickHandlerOf(f.Label2)},
                {"message", mouseClickOn(&f.Label1)},
                {"background", mouseClickOn(f.client())}};
    }
    case Window::About: {
        frmAbout &f = *program.about.get();
        return {{"about text", clickHandlerOf(f.lblAbout)},
                {"press any key", clickHandlerOf(f.Label1)},
                {"web link", clickHandlerOf(f.lblWebLink)},
                {"icon", mouseClickOn(&f.Image1)},
                {"background", mouseClickOn(f.client())}};
    }
    case Window::None:
        break;
    }
    return {};
}

// Where a click leads, for a main window whose box holds `box`.
Window afterClick(Window window, const QByteArray &target, const QString &box)
{
    switch (window) {
    case Window::Main:
        if (target == "Okay")
            return windowAfterOkay(box);
        if (target == "About")
            return Window::About;
        if (target == "Exit")
            return Window::None;
        return Window::Main;
    case Window::Pause:
        return Window::Pause;
    case Window::Result:
        if (target == "Again")
            return Window::Main;
        if (target == "Exit")
            return Window::None;
        return Window::Result;
    case Window::Notice:
        return target == "Okay" ? Window::Main : Window::Notice;
    case Window::About:
        return target == "icon" || target == "web link" ? Window::About : Window::Main;
    case Window::None:
        break;
    }
    return Window::None;
}

} // namespace

class TestClickSweep : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { forms::registerFonts(); }
    void clickPairsInEveryWindow_data();
    void clickPairsInEveryWindow();
    void randomClickSequences_data();
    void randomClickSequences();
};

void TestClickSweep::clickPairsInEveryWindow_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("oneBurst");

    for (Window window : everyWindow) {
        const std::unique_ptr<TestProgram> t = programAt(window);
        const std::vector<Target> targets = targetsOf(t->program, window);
        for (std::size_t a = 0; a < targets.size(); ++a) {
            for (std::size_t b = 0; b < targets.size(); ++b) {
                for (bool burst : {true, false}) {
                    QTest::addRow("%s: %s then %s%s", nameOf(window), targets[a].name.constData(),
                                  targets[b].name.constData(),
                                  burst ? " in one burst" : ", events handled between")
                        << window << int(a) << int(b) << burst;
                }
            }
        }
    }
}

void TestClickSweep::clickPairsInEveryWindow()
{
    QFETCH(Window, window);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, oneBurst);

    const std::unique_ptr<TestProgram> t = programAt(window);
    const QPointer<forms::Form> form = formOf(t->program, window);
    const std::vector<Target> targets = targetsOf(t->program, window);
    const QString box;

    targets[std::size_t(first)].click();
    Window expected = afterClick(window, targets[std::size_t(first)].name, box);
    if (!oneBurst) {
        QVERIFY_SETTLED_ON(*t, expected, QByteArray("after the first click"));
        // A window that went is gone; its controls take no more clicks.
        if (expected != window) {
            QVERIFY(form.isNull());
            return;
        }
    } else {
        QCOMPARE(t->program.loadedCount(), expected == Window::None ? 0 : 1);
    }

    // In one burst the second click reaches a window that may have gone
    // already: then it must change nothing.
    targets[std::size_t(second)].click();
    if (expected == window)
        expected = afterClick(window, targets[std::size_t(second)].name, box);
    QVERIFY_SETTLED_ON(*t, expected, QByteArray("after the second click"));
}

void TestClickSweep::randomClickSequences_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 8; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

void TestClickSweep::randomClickSequences()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    const QString names[] = {QString(), QStringLiteral("Ann"), QStringLiteral("   "),
                             QStringLiteral("J0hn")};

    auto t = programAt(Window::Main);
    Window window = Window::Main;
    QString box;
    for (int action = 0; action < 600; ++action) {
        drainWindowSystem();
        const QByteArray context = "seed " + QByteArray::number(seed) + ", action " +
                                   QByteArray::number(action) + " in " + nameOf(window);
        if (window == Window::None) {
            t.reset();
            TestProgram::settle();
            t = programAt(Window::Main);
            window = Window::Main;
            box.clear();
        }

        // Now and then a name goes into the box, or the pause runs out, so
        // that every window comes up in turn.
        const int pick = random.bounded(10);
        if (window == Window::Main && pick == 0) {
            box = names[random.bounded(4)];
            t->program.form1.get()->Text1.setText(box);
            continue;
        }
        if (window == Window::Pause && pick < 5) {
            for (int tick = 0; tick < 7; ++tick)
                t->program.interpreting.get()->Timer2_Timer();
            // A name of spaces has no number and gives the notice.
            window = box.trimmed().isEmpty() ? Window::Notice : Window::Result;
            QVERIFY_SETTLED_ON(*t, window, context);
            continue;
        }

        // A burst of one to three clicks on the window as it stands, with no
        // return to the event loop between them.
        const std::vector<Target> targets = targetsOf(t->program, window);
        const Window burstWindow = window;
        const int clicks = 1 + int(random.bounded(3));
        for (int n = 0; n < clicks; ++n) {
            const Target &target = targets[random.bounded(quint32(targets.size()))];
            target.click();
            if (window == burstWindow)
                window = afterClick(window, target.name, box);
            QCOMPARE(t->program.loadedCount(), window == Window::None ? 0 : 1);
        }
        if (window == Window::Main && burstWindow != Window::Main)
            box.clear();
        QVERIFY_SETTLED_ON(*t, window, context);
    }
}

QTEST_MAIN(TestClickSweep)
#include "tst_clicksweep.moc"
