// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// The bare floor for the start-up figures: the least a Qt Widgets program does to
// put a window of Form1's size on the screen, a frameless window with one
// label, built with the same flags as the program.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "bench/firstpaint.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    // Form1's client area of 521 x 228 pixels and its 1-pixel border.
    window.setFixedSize(523, 230);
    QLabel label(QStringLiteral("VANTREL  DEDADAVEVE"), &window);
    label.setGeometry(72, 32, 409, 33);
    new FirstPaintExit(&window);
    window.show();
    return QApplication::exec();
}
