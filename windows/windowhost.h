// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QString>

#include "engine/module1.h"
#include "forms/form.h"
#include "forms/host.h"
#include "forms/random.h"

class QUrl;

namespace windows {

// What a window asks of the program beyond what every form asks: the
// shared state, the random source, the way to open a web page, and which
// window comes next. A window unloads itself; the program shows the next.
class WindowHost : public forms::Host {
public:
    virtual engine::Module1 &state() const = 0;
    virtual forms::RandomSource &random() const = 0;
    virtual bool openUrl(const QUrl &url) const = 0;

    virtual void showForm1() = 0;
    virtual void showInterpreting() = 0;
    // Form2 loaded, its number and description captions set, then shown:
    // the hand-over at the end of the pause.
    virtual void showForm2(const QString &numberCaption, const QString &description) = 0;
    virtual void showIllegal() = 0;
    virtual void showAbout() = 0;
};

// One of the program's windows: a form whose handlers reach the program.
class ProgramWindow : public forms::Form {
public:
    ProgramWindow(WindowHost &program, const forms::FormDesign &design,
                  const forms::AccessibleDesign &accessible)
        : Form(program, design, accessible), m_program(program)
    {}

    WindowHost &program() const { return m_program; }

private:
    WindowHost &m_program;
};

} // namespace windows
