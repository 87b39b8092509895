// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// The label: its lines broken at spaces, what it draws, and its access key.

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <cmath>
#include <functional>

#include "forms/fonts.h"
#include "forms/label.h"

using LabelChange = std::function<void(forms::Label &, QWidget &buddy)>;
// Checks how forms::Label breaks its caption into lines, how high it says it is, and which pixels
// it paints. The line tests read lines() and heightForWidth() of a label sized from font metrics,
// or call forms::breakAtSpaces directly with a simple measure. The drawing tests grab the widget
// into an image and either look for ink in certain areas or compare it with a plain QLabel set up
// alike. Lines and drawn text may be kept between calls, so several tests ask twice, before and
// after a change or on two paints.
Q_DECLARE_METATYPE(LabelChange)

class TestLabel : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so the fonts are registered before any label
    // is measured.
    void initTestCase() { forms::registerFonts(); }
    void labelLinesBreakOnlyAtSpaces_data();
    void labelLinesBreakOnlyAtSpaces();
    void labelBreaksAgainWhatChanged_data();
    void labelBreaksAgainWhatChanged();
    void linesFillUpToTheWidth_data();
    void linesFillUpToTheWidth();
    void labelDrawsItsLines();
    void accessKeyIsDrawnAsABuddyDrawsIt_data();
    void accessKeyIsDrawnAsABuddyDrawsIt();
};

void TestLabel::labelLinesBreakOnlyAtSpaces_data()
{
    QTest::addColumn<QString>("caption");
    // The label is made as wide as this text in its own font, so a row gives its width in
    // characters and does not depend on pixel counts.
    QTest::addColumn<QString>("widest");
    QTest::addColumn<bool>("accessKey");
    QTest::addColumn<QStringList>("lines");
    // The width has room for "self-", so a break after the hyphen would show as a first line
    // ending there.
    QTest::newRow("a hyphenated word stays whole")
        << "at a lack of self-confidence"
        << "at a lack of self-" << false << QStringList{"at a lack of", "self-confidence"};
    QTest::newRow("a line as wide as the label stays one")
        << "honest and loyal"
        << "honest and loyal" << false << QStringList{"honest and loyal"};
    QTest::newRow("each space can break")
        << "one two three"
        << "one tw" << false << QStringList{"one", "two", "three"};
    // Such a word is neither cut nor dropped; it overflows its own line.
    QTest::newRow("a word wider than the label stands alone")
        << "an unbreakable-self-centredness here"
        << "an unbreak" << false << QStringList{"an", "unbreakable-self-centredness", "here"};
    QTest::newRow("a line break in the caption stays")
        << "first\nsecond line"
        << "first second line" << false << QStringList{"first", "second line"};
    // The ampersand stays in the text of the line but is not measured: "&Again now" must fit the
    // width of "Again now".
    QTest::newRow("an access key takes no room")
        << "&Again now"
        << "Again now" << true << QStringList{"&Again now"};
}

void TestLabel::labelLinesBreakOnlyAtSpaces()
{
    QFETCH(QString, caption);
    QFETCH(QString, widest);
    QFETCH(bool, accessKey);
    QFETCH(QStringList, lines);
    // Declared before its children, so they are destroyed first and the parent never deletes an
    // object on the stack.
    QWidget parent;
    QWidget buddy(&parent);
    forms::Label label(&parent);
    label.setFont(forms::font("Garamond", 12, false));
    label.setCaption(caption);
    if (accessKey)
        label.setAccessKeyTarget(&buddy);
    // Rounded up because advances are fractions; cutting the fraction off would leave "honest and
    // loyal" wider than its label and break it.
    const int width = int(std::ceil(QFontMetricsF(label.font()).horizontalAdvance(widest)));
    label.resize(width, 200);
    QCOMPARE(label.lines(), lines);
    const qreal lineSpacing = QFontMetricsF(label.font()).lineSpacing();
    // The sum is rounded up once, not line by line: three lines of 17.3 give 51.9 and so 52, where
    // rounding each would give 54.
    QCOMPARE(label.heightForWidth(width), int(std::ceil(lines.size() * lineSpacing)));
}

// A label broken once and then changed breaks as a label made with the
// change from the start does.
void TestLabel::labelBreaksAgainWhatChanged_data()
{
    using Change = LabelChange;
    QTest::addColumn<Change>("change");
    QTest::newRow("a new caption") << Change([](forms::Label &label, QWidget &) {
        label.setCaption(QStringLiteral("honest loyal and kind to the last"));
    });
    // Works from the current width, so the 90 pixels set beforehand become 45 here and 180 in the
    // next row.
    QTest::newRow("a narrower label")
        << Change([](forms::Label &label, QWidget &) { label.resize(label.width() / 2, 200); });
    QTest::newRow("a wider label")
        << Change([](forms::Label &label, QWidget &) { label.resize(label.width() * 2, 200); });
    QTest::newRow("a larger font") << Change(
        [](forms::Label &label, QWidget &) { label.setFont(forms::font("Garamond", 20, true)); });
    // Caption, font and size stay the same, so the wrap setting alone has to make the label break
    // its text anew.
    QTest::newRow("no wrapping") << Change(
        [](forms::Label &label, QWidget &) { label.setWordWrap(false); });
    QTest::newRow("a live access key") << Change([](forms::Label &label, QWidget &buddy) {
        label.setCaption(QStringLiteral("&Again and again and &&again"));
        label.setAccessKeyTarget(&buddy);
    });
}

void TestLabel::labelBreaksAgainWhatChanged()
{
    QFETCH(LabelChange, change);
    QWidget parent;
    QWidget buddy(&parent);
    const auto made = [&](forms::Label &label) {
        label.setFont(forms::font("Garamond", 12, false));
        label.setCaption(QStringLiteral("a caption of several words, broken at spaces"));
        label.resize(90, 200);
    };
    forms::Label changed(&parent);
    made(changed);
    // Asking for the lines now makes the label work them out before the change; without this,
    // stale lines could not show up below.
    const QStringList before = changed.lines();
    QVERIFY(before.size() > 1);
    change(changed, buddy);

    // The reference gets the same change, but its lines are first asked for afterwards.
    forms::Label fresh(&parent);
    made(fresh);
    change(fresh, buddy);
    QCOMPARE(changed.lines(), fresh.lines());
    // Guards the test itself: a change that left the lines as they were would make the comparison
    // above pass for nothing.
    QVERIFY(changed.lines() != before);
    QCOMPARE(changed.heightForWidth(changed.width()), fresh.heightForWidth(fresh.width()));
}

void TestLabel::linesFillUpToTheWidth_data()
{
    // A font's advances are fractions of a pixel, so no label width is
    // ever met exactly; here every character is one unit wide.
    QTest::addColumn<QString>("text");
    // Cells are written 7.0 and not 7, as an int would not match the qreal column.
    QTest::addColumn<qreal>("width");
    QTest::addColumn<QStringList>("lines");
    // Seven characters in a width of 7 fit, so the limit is inclusive; at 6 the same text breaks.
    QTest::newRow("a line exactly as wide as the width stays one")
        << "abc def" << 7.0 << QStringList{"abc def"};
    QTest::newRow("a line one unit too wide breaks")
        << "abc def" << 6.0 << QStringList{"abc", "def"};
    // "ab cd" takes 5 of 5 units, space included, while adding " ef" would need 8.
    QTest::newRow("a word that fills the line exactly joins it")
        << "ab cd ef" << 5.0 << QStringList{"ab cd", "ef"};
}

void TestLabel::linesFillUpToTheWidth()
{
    QFETCH(QString, text);
    QFETCH(qreal, width);
    QFETCH(QStringList, lines);
    QCOMPARE(
        forms::breakAtSpaces(text, width, [](const QString &line) { return qreal(line.size()); }),
        lines);
}

void TestLabel::labelDrawsItsLines()
{
    // Qt's own word wrap would end the first line with "self-"; the label
    // leaves the whole word for the next line, so nothing is drawn past
    // "of" on the first line, on the first paint or on a kept one.
    QWidget parent;
    forms::Label label(&parent);
    label.setFont(forms::font("Garamond", 12, false));
    // White on black, filled in by the opaque background, lets the pixel loop tell ink from ground
    // by brightness alone.
    label.setForeColor(0x00FFFFFF);
    label.setBackColor(0x00000000);
    label.setOpaque(true);
    label.setCaption(QStringLiteral("at a lack of self-confidence"));
    const QFontMetricsF metrics(label.font());
    // A little room past the hyphen, which Qt's wrap needs to end a line there.
    const int width =
        int(std::ceil(metrics.horizontalAdvance(QStringLiteral("at a lack of self-"))));
    label.resize(width + 4, int(std::ceil(2 * metrics.lineSpacing())));
    // One pixel is added for rounding and soft edges, so the end of "of" does not count as ink
    // past the line.
    const int firstLineEnds =
        int(std::ceil(metrics.horizontalAdvance(QStringLiteral("at a lack of")))) + 1;
    // Only rows above the first baseline are searched, which keeps the second line's ink out of
    // the count.
    const int firstLineBottom = int(metrics.ascent());
    for (const char *paint : {"first paint", "kept paint"}) {
        const QImage image = label.grab().toImage();
        int inkPastFirstLine = 0;
        int inkOnSecondLine = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 128)
                    continue;
                if (y < firstLineBottom && x > firstLineEnds)
                    ++inkPastFirstLine;
                if (y > metrics.lineSpacing())
                    ++inkOnSecondLine;
            }
        }
        QVERIFY2(inkPastFirstLine == 0, paint);
        // A label that painted nothing would pass the check above, so the moved word must also
        // leave ink below.
        QVERIFY2(inkOnSecondLine > 0, paint);
    }
}

void TestLabel::accessKeyIsDrawnAsABuddyDrawsIt_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("opaque");
    QTest::newRow("access key first, transparent") << "&Okay" << false;
    QTest::newRow("access key inside, opaque") << "E&xit" << true;
    // The doubled ampersand shows as one, and the key is the R of "Roll".
    QTest::newRow("doubled ampersand before the key") << "Rock && &Roll" << true;
}

void TestLabel::accessKeyIsDrawnAsABuddyDrawsIt()
{
    QFETCH(QString, caption);
    QFETCH(bool, opaque);
    QWidget window;
    QLineEdit target(&window);
    forms::Label label(&window);
    QLabel buddied(&window);
    const QFont font = forms::font("Garamond", 15.75, true);
    // The cast gives both list entries the type QLabel *, which the braced list needs to have a
    // single element type.
    for (QLabel *each : {static_cast<QLabel *>(&label), &buddied}) {
        each->setGeometry(0, 0, 120, 30);
        each->setFont(font);
    }
    label.setCaption(caption);
    label.setForeColor(0x00FFFF00);
    label.setBackColor(0x00400000);
    label.setOpaque(opaque);
    label.setAccessKeyTarget(&target);
    // What the label was before it had access keys of its own: a QLabel
    // whose buddy makes its access key shown.
    buddied.setText(caption);
    // Copied after the label's colours are set, so both widgets paint with the same ones.
    buddied.setPalette(label.palette());
    buddied.setAutoFillBackground(opaque);
    buddied.setWordWrap(true);
    buddied.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    buddied.setTextFormat(Qt::PlainText);
    buddied.setBuddy(&target);

    // The caption comes back as it was set, ampersands included.
    QCOMPARE(label.caption(), caption);
    QCOMPARE(label.sizeHint(), buddied.sizeHint());
    const QImage expected = buddied.grab().toImage();
    // The first paint draws the text, later ones the kept image of it,
    // which only an opaque label blends exactly as drawn text.
    QCOMPARE(label.grab().toImage(), expected);
    if (opaque)
        QCOMPARE(label.grab().toImage(), expected);
}

QTEST_MAIN(TestLabel)
#include "tst_label.moc"
