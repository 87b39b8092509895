#pragma once

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QtTest>
#include <algorithm>

#include "engine/module1.h"
#include "windows/form1.h"
#include "windows/program.h"
#include "windows/toolkit.h"

// A random source that hands out a fixed script of values, then 0.
class ScriptedRandom : public forms::RandomSource {
public:
    double next() override { return m_next < m_values.size() ? m_values[m_next++] : 0.0; }
    void script(QList<double> values)
    {
        m_values = std::move(values);
        m_next = 0;
    }

private:
    QList<double> m_values;
    qsizetype m_next = 0;
};

// A whole program for one test: its own state, a scripted random source,
// a URL opener that records instead of opening, and an end that is noted.
struct TestProgram {
    engine::Module1 state;
    ScriptedRandom random;
    QList<QUrl> opened;
    int endCount = 0;
    forms::Program program{state, random,
                           [this](const QUrl &url) {
                               opened.append(url);
                               return false;
                           },
                           [this] { ++endCount; }};

    // Back in the event loop: pending unloads are destroyed and the check
    // for a program without windows runs.
    static void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The log as the main window's Load leaves it: every slot a space, logPos 0.
inline bool logIsReset(const engine::Module1 &state)
{
    return state.logPos == 0 && std::all_of(state.letterLog.begin(), state.letterLog.end(),
                                            [](char slot) { return slot == ' '; });
}

// The road back from any window to a fresh main window: Form1 alone is
// loaded, shown with an empty box and a reset log; the window left is
// destroyed once back in the event loop, and the program goes on.
template <class F>
void checkBackInFreshMainWindow(TestProgram &t, const QPointer<F> &left)
{
    QVERIFY(t.program.form1.isLoaded());
    Form1 &main = *t.program.form1.get();
    QVERIFY(main.isVisible());
    QVERIFY(main.Text1.text().isEmpty());
    QVERIFY(logIsReset(t.state));
    QCOMPARE(t.program.loadedCount(), 1);
    TestProgram::settle();
    QVERIFY(left.isNull());
    QCOMPARE(t.endCount, 0);
    QVERIFY(!t.program.ended());
    QVERIFY(t.program.form1.isLoaded());
    QVERIFY(t.opened.isEmpty());
}

// Ticks a flashing label through draws from 0 to just below 1: it must take
// palette entries 0 to lastEntry, every one of them, and no other.
template <class Tick>
void checkFlashesThroughPalette(TestProgram &t, const forms::Label &label, int lastEntry, Tick tick)
{
    QList<double> values;
    for (int i = 0; i < 1000; ++i)
        values.append(i / 1000.0);
    values.append(0.999999);
    t.random.script(values);

    QList<forms::OleColor> allowed;
    for (int n = 0; n <= lastEntry; ++n)
        allowed.append(forms::paletteColor(n));
    QSet<forms::OleColor> seen;
    for (const double value : std::as_const(values)) {
        tick();
        QVERIFY2(allowed.contains(label.foreColor()), qPrintable(QString::number(value)));
        seen.insert(label.foreColor());
    }
    QCOMPARE(seen.size(), allowed.size());
}
