// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "engine/personalitytexts.h"
#include "forms/accessibility.h"
#include "forms/buttonlabel.h"
#include "forms/fonts.h"
#include "forms/image.h"
#include "forms/keycodes.h"
#include "forms/label.h"
#include "forms/linklabel.h"
#include "forms/shape.h"
#include "forms/textbox.h"
#include "forms/twips.h"
#include "tests/engine/enginetest.h"
#include "tests/windows/testhost.h"
#include "windows/form2.h"

// The result window shows every description at one fixed size in a label of
// fixed size, so each of the nine must fit it at the embedded Garamond: at
// the design's size and at every text size the desktop zooms it to.
class TestTextFit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { forms::registerFonts(); }
    void labelIsTheDesignedBoxAndFont();
    void everyTextFitsTheLabel_data();
    void everyTextFitsTheLabel();
};

namespace {

// Label1 of the result window: 6975 x 4095 twips.
constexpr int labelWidth = 465;
constexpr int labelHeight = 273;

} // namespace

void TestTextFit::labelIsTheDesignedBoxAndFont()
{
    TestHost host;
    Form2 result(host);
    result.loadForm();
    QCOMPARE(result.Label1.size(), QSize(labelWidth, labelHeight));
    QCOMPARE(forms::toTwips(result.Label1.width()), 6975);
    QCOMPARE(forms::toTwips(result.Label1.height()), 4095);
    QVERIFY(result.Label1.wordWrap());

    const QFontInfo info(result.Label1.font());
    QCOMPARE(info.family(), QStringLiteral("Vantrel Garamond"));
    QCOMPARE(info.pixelSize(), 16);
    QVERIFY(!info.bold());
    QVERIFY(!info.italic());
    QCOMPARE(QFontInfo(forms::font("Garamond", 12, false)).family(),
             QStringLiteral("Vantrel Garamond"));
}

void TestTextFit::everyTextFitsTheLabel_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<double>("scale");
    for (const double scale : {1.0, 1.25, 1.5, 2.0}) {
        for (int n = 1; n <= engine::personalityCount; ++n) {
            if (scale == 1.0)
                QTest::addRow("text %d", n) << n << scale;
            else
                QTest::addRow("text %d at %d %%", n, int(scale * 100)) << n << scale;
        }
    }
}

void TestTextFit::everyTextFitsTheLabel()
{
    QFETCH(int, number);
    QFETCH(double, scale);
    const QString text = textFor(number);
    const int boxWidth = forms::twips(6975, scale);
    const int boxHeight = forms::twips(4095, scale);

    // By the font's own metrics, breaking at spaces within the width.
    const QFontMetricsF metrics(forms::font("Garamond", 12, false, false, scale));
    const QStringList lines = forms::breakAtSpaces(text, boxWidth, [&metrics](const QString &line) {
        return metrics.horizontalAdvance(line);
    });
    qreal widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const QSize needed(int(std::ceil(widest)),
                       int(std::ceil(lines.size() * metrics.lineSpacing())));

    // And as the label itself lays it out, margins and all.
    TestHost host(desktop::Motion::Animated, scale);
    Form2 result(host);
    result.loadForm();
    QCOMPARE(result.Label1.size(), QSize(boxWidth, boxHeight));
    QCOMPARE(QFontInfo(result.Label1.font()).family(), QStringLiteral("Vantrel Garamond"));
    result.Label1.setCaption(text);
    QCOMPARE(result.Label1.text(), text);
    QCOMPARE(result.Label1.lines(), lines);
    const int labelNeeds = result.Label1.heightForWidth(result.Label1.width());

    // A hyphenated word stays whole on its line.
    static const QRegularExpression hyphenated(QStringLiteral("\\w+(-\\w+)+"));
    for (const QRegularExpressionMatch &word : hyphenated.globalMatch(text)) {
        QVERIFY2(
            std::any_of(lines.begin(), lines.end(),
                        [&word](const QString &line) { return line.contains(word.captured()); }),
            qPrintable(word.captured()));
    }

    qInfo("text %d at %g: %lld characters, %d px by the metrics, %d px in the label, of %d", number,
          scale, qlonglong(text.size()), needed.height(), labelNeeds, boxHeight);
    QVERIFY2(needed.width() <= boxWidth, qPrintable(QString::number(needed.width())));
    QVERIFY2(needed.height() <= boxHeight, qPrintable(QString::number(needed.height())));
    QVERIFY2(labelNeeds <= boxHeight, qPrintable(QString::number(labelNeeds)));
    QVERIFY(labelNeeds > boxHeight / 2); // a real layout, not an empty one
}

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
