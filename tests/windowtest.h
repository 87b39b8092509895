#pragma once

#include <QCoreApplication>
#include <QList>
#include <QUrl>

#include "engine/module1.h"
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
