// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// The floor for the terminal path: a program that loads the libraries the
// program loads (Qt Widgets, Gui and Core, xcb and fontconfig) and
// returns from main at once. One function of each is referenced, so that no linker drops one.
#include <QApplication>
#include <fontconfig/fontconfig.h>
#include <xcb/xcb.h>

int main(int argc, char **)
{
    if (argc < 0) { // never: only keeps the references
        QApplication::exec();
        QGuiApplication::exec();
        QCoreApplication::exec();
        xcb_connect(nullptr, nullptr);
        FcInit();
    }
    return 0;
}
