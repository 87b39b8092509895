// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "tests/app/screenscale.h"

#include <QWidget>
#include <windows.h>

QString nativePlatformName() { return QStringLiteral("windows"); }

// The client rectangle, which a program aware of each monitor's scale (as
// Qt makes every program) is given in the screen's pixels.
QSize nativeSize(const QWidget &window)
{
    RECT client{};
    if (!GetClientRect(reinterpret_cast<HWND>(window.winId()), &client))
        return {};
    return {int(client.right - client.left), int(client.bottom - client.top)};
}

ChildRun runOnAScreenOfItsOwn(int, const QStringList &, const QProcessEnvironment &,
                              QByteArray &output)
{
    output = "the screen's DPI is the Wine prefix's LogPixels, read as a process starts: "
             "each scale runs in a prefix of its own (the tst_screenscale.logpixels_* tests)";
    return ChildRun::NoScreen;
}
