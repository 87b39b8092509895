// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// The design's fonts as they resolve, and the embedded Garamond.

#include <QFile>
#include <QFontDatabase>
#include <QtTest>

#include "forms/fonts.h"

// Asks forms::font for the design's fonts by their old names and reads the result through
// QFontInfo, which tells the font matched rather than the one requested. The embedded faces are
// registered once in initTestCase, and the tests that expect Vantrel Garamond rely on that. Beyond
// names and sizes, the figures' shapes are measured from their bounding boxes, and the font files
// are loaded straight from the resources to show that they are there and readable.
class TestFonts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { forms::registerFonts(); }
    void fontsResolveToRealFamilies_data();
    void fontsResolveToRealFamilies();
    void garamondBoldIsARealBoldFace();
    void garamondFiguresAreLining_data();
    void garamondFiguresAreLining();
    void resourcesAreEmbedded();
};

void TestFonts::fontsResolveToRealFamilies_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<double>("points");
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("fixedPitch");
    const QStringList garamond{QStringLiteral("Vantrel Garamond")};
    const QStringList sans{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
    const QStringList mono{QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")};
    // Sizes are points at 96 pixels to the inch, so pixels are points × 96 / 72: 12 gives 16,
    // 15.75 gives 21, 20.25 gives 27 and 8.25 gives 11.
    QTest::newRow("Garamond 12 is the embedded Garamond at 16 px")
        << "Garamond" << 12.0 << garamond << 16 << false;
    QTest::newRow("Garamond 15.75 is the embedded Garamond at 21 px")
        << "Garamond" << 15.75 << garamond << 21 << false;
    QTest::newRow("Verdana 20.25 is a sans at 27 px") << "Verdana" << 20.25 << sans << 27 << false;
    QTest::newRow("Lucida Console 12 is a monospace at 16 px")
        << "Lucida Console" << 12.0 << mono << 16 << true;
    QTest::newRow("MS Sans Serif 8.25 is a sans at 11 px")
        << "MS Sans Serif" << 8.25 << sans << 11 << false;
    QTest::newRow("MS Sans Serif 12 is a sans at 16 px")
        << "MS Sans Serif" << 12.0 << sans << 16 << false;
}

void TestFonts::fontsResolveToRealFamilies()
{
    QFETCH(QString, asked);
    QFETCH(double, points);
    QFETCH(QStringList, families);
    QFETCH(int, pixels);
    QFETCH(bool, fixedPitch);
    const QFont font = forms::font(asked, points, false);
    const QFontInfo info(font);
    // Qt's offscreen platform on Windows has only the embedded fonts.
    if (asked != QLatin1String("Garamond") && QFontDatabase::families().size() <= 2)
        QSKIP("no system fonts to resolve to on this platform");
    QVERIFY2(families.contains(info.family()), qPrintable(info.family()));
    QCOMPARE(info.pixelSize(), pixels);
    QCOMPARE(info.fixedPitch(), fixedPitch);

    // A plain QFont by the old name lands on the same family.
    QCOMPARE(QFontInfo(QFont(asked)).family(), info.family());
}

void TestFonts::garamondBoldIsARealBoldFace()
{
    // A bold face of its own, not one thickened by the renderer.
    const QStringList styles = QFontDatabase::styles(QStringLiteral("Vantrel Garamond"));
    QVERIFY2(!styles.filter(QStringLiteral("Bold")).isEmpty(), qPrintable(styles.join(u',')));
    const QFontInfo bold(forms::font("Garamond", 15.75, true));
    QCOMPARE(bold.family(), QStringLiteral("Vantrel Garamond"));
    QVERIFY(bold.bold());
    // The style name comes from the face matched, which backs up the weight reported above.
    QVERIFY2(bold.styleName().contains(QStringLiteral("Bold")), qPrintable(bold.styleName()));
    const QFontInfo regular(forms::font("Garamond", 12, false));
    QVERIFY(!regular.bold());
    QVERIFY(!regular.italic());

    // The fourth argument asks for italic; left out, as for the regular font above, it gives an
    // upright face.
    const QFontInfo boldItalic(forms::font("Lucida Console", 12, true, true));
    QVERIFY(boldItalic.bold());
    QVERIFY(boldItalic.italic());
}

void TestFonts::garamondFiguresAreLining_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addColumn<double>("points");
    QTest::addColumn<QChar>("digit");
    // Two rows a digit, one for each weight, so a failure names the very figure and face.
    for (char digit = '0'; digit <= '9'; ++digit) {
        QTest::addRow("regular %c", digit) << false << 12.0 << QChar::fromLatin1(digit);
        QTest::addRow("bold %c", digit) << true << 14.25 << QChar::fromLatin1(digit);
    }
}

void TestFonts::garamondFiguresAreLining()
{
    // Lining figures stand on the line and reach the height of a capital;
    // old-style ones are as high as an "x" or hang below the line.
    QFETCH(bool, bold);
    QFETCH(double, points);
    QFETCH(QChar, digit);
    const QFont font = forms::font("Garamond", points, bold);
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Vantrel Garamond"));
    const QFontMetricsF metrics(font);
    // The box is measured from the baseline with y growing downwards, so a top is negative and a
    // higher figure has the smaller top. An "H" is flat at both ends and gives the capital's
    // height without overshoot.
    const QRectF capital = metrics.tightBoundingRect(QStringLiteral("H"));
    const QRectF figure = metrics.tightBoundingRect(QString(digit));
    // Round figures pass a little over the flat ends of a capital. With an "H" 10 high, top at -10
    // and bottom at 0, a figure must reach at least -9 and hang no lower than 1; one of x-height,
    // its top near -6, fails.
    const qreal slack = capital.height() / 10;
    QVERIFY2(figure.top() <= capital.top() + slack,
             qPrintable(QStringLiteral("top %1, capital %2").arg(figure.top()).arg(capital.top())));
    QVERIFY2(
        figure.bottom() <= capital.bottom() + slack,
        qPrintable(
            QStringLiteral("bottom %1, capital %2").arg(figure.bottom()).arg(capital.bottom())));
}

void TestFonts::resourcesAreEmbedded()
{
    for (const char *path :
         {":/fonts/VantrelGaramond-Regular.otf", ":/fonts/VantrelGaramond-Bold.otf"}) {
        QFile file(QString::fromLatin1(path));
        QVERIFY2(file.open(QIODevice::ReadOnly), path);
        // Loaded from the bytes, apart from the registration in initTestCase; the id is -1 when
        // the data is no usable font.
        const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
        QVERIFY2(id >= 0, path);
        QVERIFY(QFontDatabase::applicationFontFamilies(id).contains(
            QStringLiteral("Vantrel Garamond")));
        // Takes back this load by its own id, so the extra copy does not stay in the application's
        // fonts.
        QFontDatabase::removeApplicationFont(id);
    }
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
