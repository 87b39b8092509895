// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

// What the screen-scale suite asks of the platform's window system: a
// screen of a given DPI for a child of the suite, and the size a window has
// there, in the screen's own pixels.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

// The platform plugin the windows are on while the suite measures them.
QString nativePlatformName();

// The window's area as the window system holds it (an X window's geometry,
// a Win32 window's client rectangle): the whole of what Qt draws, in the
// screen's pixels; empty when the window system does not tell.
QSize nativeSize(const QWidget &window);

// How a child on a screen of its own ended.
enum class ChildRun { Passed, Failed, NoScreen };

// Runs this suite's `arguments` in a child on a screen of its own that says
// `dpi` (an Xvfb whose X resources give Xft.dpi), with `environment` added;
// what it wrote, or why it could not run, in `output`. NoScreen where the
// platform gives a child no such screen (Wine's DPI is its prefix's, set
// before the suite starts).
ChildRun runOnAScreenOfItsOwn(int dpi, const QStringList &arguments,
                              const QProcessEnvironment &environment, QByteArray &output);
