// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

// The checks of a window and its controls against their design values, for
// the suites that hold a window against the window's tables.

#include <QFontDatabase>
#include <QFontInfo>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include "forms/colors.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/twips.h"

// One control's design values, as a row of a suite's table: where it
// stands in twips, its caption, its stored colours and the font it
// resolves to. A transparent label shows the window behind it and has no
// back colour of its own.
struct ControlDesign {
    QRect twips;
    QString caption;
    forms::OleColor foreColor = 0;
    bool opaque = false;
    Qt::Alignment alignment;
    QStringList families;
    int pixelSize = 0;
    bool bold = false;
    bool italic = false;
};
Q_DECLARE_METATYPE(ControlDesign)

// Whether the system's fonts are there to resolve to: Qt's offscreen
// platform on Windows has only those the program embeds.
inline bool systemFontsHere() { return QFontDatabase::families().size() > 2; }

inline void checkPlaceAndFont(const QWidget &control, const ControlDesign &design)
{
    const QRect twips(forms::toTwips(control.x()), forms::toTwips(control.y()),
                      forms::toTwips(control.width()), forms::toTwips(control.height()));
    QCOMPARE(twips, design.twips);
    QVERIFY(control.isVisible());
    const QFontInfo info(control.font());
    if (systemFontsHere() || design.families.contains(QStringLiteral("Vantrel Garamond")))
        QVERIFY2(design.families.contains(info.family()), qPrintable(info.family()));
    QCOMPARE(info.pixelSize(), design.pixelSize);
    QCOMPARE(info.bold(), design.bold);
    QCOMPARE(info.italic(), design.italic);
}

// A label checked against its row: place, font, caption, alignment, and the
// colours as stored and as drawn. Opaque labels fill with the window's colour.
inline void checkLabelDesign(const forms::Label &label, const ControlDesign &design,
                             forms::OleColor windowColor)
{
    checkPlaceAndFont(label, design);
    QCOMPARE(label.caption(), design.caption);
    QCOMPARE(label.alignment() & design.alignment, design.alignment);
    QCOMPARE(label.foreColor(), design.foreColor);
    QCOMPARE(label.palette().color(QPalette::WindowText), forms::toQColor(design.foreColor));
    QCOMPARE(label.autoFillBackground(), design.opaque);
    if (design.opaque)
        QCOMPARE(label.backColor(), windowColor);
}

// A window's design values: its client area in twips, its stored back
// colour, whether it has a title bar (a bare one: no button, no menu, the
// caption alone) or none at all, and whether it shows an icon.
struct WindowDesign {
    QSize twips;
    forms::OleColor backColor = 0;
    bool titleBar = false;
    bool icon = false;
};

// A shown window checked against its design values. A window without a
// title bar has no caption either.
inline void checkWindowDesign(const forms::Form &form, const WindowDesign &design)
{
    QVERIFY(form.isVisible());
    QCOMPARE(QSize(forms::toTwips(form.client()->width()), forms::toTwips(form.client()->height())),
             design.twips);
    QCOMPARE(form.backColor(), design.backColor);
    const Qt::WindowFlags flags = form.windowFlags();
    QCOMPARE(flags.testFlag(Qt::FramelessWindowHint), !design.titleBar);
    if (design.titleBar) {
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    } else {
        QVERIFY(form.windowTitle().isEmpty());
    }
    QCOMPARE(!form.windowIcon().isNull(), design.icon);
}

// A timer of the design, running from the window's load at its interval,
// precise as the design's timers tick.
inline void checkTimerDesign(const QTimer &timer, int interval)
{
    QCOMPARE(timer.interval(), interval);
    QVERIFY(timer.isActive());
    QCOMPARE(timer.timerType(), Qt::PreciseTimer);
}

// Font families as they resolve here: the embedded Garamond, and the
// stand-ins for the Windows fonts.
inline const QStringList garamondFamily{QStringLiteral("Vantrel Garamond")};
inline const QStringList sansFamilies{QStringLiteral("DejaVu Sans"),
                                      QStringLiteral("Liberation Sans")};
inline const QStringList monoFamilies{QStringLiteral("DejaVu Sans Mono"),
                                      QStringLiteral("Liberation Mono")};
