// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QAccessible>
#include <QPointer>
#include <QtTest>

#include "tests/app/moves.h"
#include "tests/app/testprogram.h"
#include "tests/forms/designchecks.h"
#include "tests/forms/readingchecks.h"
#include "windows/form1.h"
#include "windows/frmabout.h"

namespace {

using namespace theme;

// About is opened after part of a name was typed, so that the way back
// can show that it starts over.
const QString partOfAName = QStringLiteral("Mary");

} // namespace

// Drives the About window from outside. A test that needs the window builds its own TestProgram,
// lets reach() open About and then checks the look, the text, the ways to close it, the web link
// or what a screen reader is told. As no program is shared, no data row depends on the one before
// it. Qt Test first calls the slot that has a test's name with _data added, then runs that test
// once for each row the slot made.
class TestFrmAbout : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so fonts and accessibility support are in
    // place before a window is built or queried.
    void initTestCase()
    {
        forms::registerFonts();
        forms::registerAccessibility();
    }
    void designValuesWhenShown();
    void labelDesignValues_data();
    void labelDesignValues();
    void iconSuitsTheScale_data();
    void iconSuitsTheScale();
    void iconLiesInFrontOfText();
    void runtimeInfoUntilActivated();
    void aboutTextOnEveryShowing();
    void anyKeyCloses_data();
    void anyKeyCloses();
    void everyWayBackCloses_data();
    void everyWayBackCloses();
    void clickOnIconLeavesItShown();
    void webLinkAsksOpenerOnEveryClick();
    void onlyWebAddressesAreOpened_data();
    void onlyWebAddressesAreOpened();
    void screenReaderReadsTheAboutWindow_data();
    void screenReaderReadsTheAboutWindow();
};

void TestFrmAbout::designValuesWhenShown()
{
    TestProgram t;
    frmAbout *about = reach<frmAbout>(t, partOfAName);
    QVERIFY(about);
    frmAbout &form = *about;

    // The size is in twips, 15 to a pixel at 100 %: 6060 by 3630 come to 404 by 242 pixels.
    checkWindowDesign(form, {{6060, 3630}, navy, false, true});
    // About takes the place of the main window instead of lying over it; a count of 2 would mean
    // that another form was left loaded behind it.
    QVERIFY(!t.program.form1.isLoaded());
    QCOMPARE(t.program.loadedCount(), 1);
    QCOMPARE(t.endCount, 0);

    QCOMPARE(form.Image1.geometry(), forms::twipsRect(840, 600, 840, 840));
    QVERIFY(form.Image1.hasScaledContents());
    QList<QSize> sizes = form.Image1.icon().availableSizes();
    // QIcon promises no order for its sizes, so they are sorted by width before the comparison
    // with the ascending list.
    std::sort(sizes.begin(), sizes.end(),
              [](const QSize &a, const QSize &b) { return a.width() < b.width(); });
    QCOMPARE(
        sizes,
        (QList<QSize>{
            {16, 16}, {20, 20}, {24, 24}, {32, 32}, {40, 40}, {48, 48}, {64, 64}, {256, 256}}));

    // Only the scheme and the presence of a host are fixed here, so the page may change while the
    // link must still announce the host of whatever address is set.
    const QUrl address(webPageAddress());
    QCOMPARE(address.scheme(), QStringLiteral("https"));
    QVERIFY(!address.host().isEmpty());
    QCOMPARE(form.lblWebLink.cursor().shape(), Qt::PointingHandCursor);
    // The query gives null when no interface can be made for the widget, hence the check before
    // role and name are read.
    QAccessibleInterface *linkReader = QAccessible::queryAccessibleInterface(&form.lblWebLink);
    QVERIFY(linkReader);
    QCOMPARE(linkReader->role(), QAccessible::Link);
    QCOMPARE(linkReader->text(QAccessible::Name), address.host());
}

void TestFrmAbout::iconSuitsTheScale_data()
{
    QTest::addColumn<qreal>("scale");
    // 840 twips are 56 pixels at 100 %: the 64-pixel image brought down,
    // and above 114 % the 256-pixel one; never the 32 stretched up.
    QTest::newRow("100 %") << 1.0;
    // 56 x 1.25 is 70 pixels, already more than 64. The rows below need 84, 112 and 196, so even
    // at 350 % the 256-pixel image is brought down.
    QTest::newRow("125 %") << 1.25;
    QTest::newRow("150 %") << 1.5;
    QTest::newRow("200 %") << 2.0;
    QTest::newRow("350 %") << 3.5;
}

void TestFrmAbout::iconSuitsTheScale()
{
    QFETCH(qreal, scale);
    TestProgram t;
    frmAbout *about = reach<frmAbout>(t, partOfAName);
    QVERIFY(about);
    const QSize place = about->Image1.size();
    // These are logical pixels, 840 / 15. The scale goes to picture() alone and leaves the
    // widget's size as it is.
    QCOMPARE(place, QSize(56, 56));

    const QPixmap picture = about->Image1.picture(scale);
    QVERIFY(!picture.isNull());
    // Every device pixel it covers has a pixel of the picture of its own.
    QCOMPARE(picture.size(), place * scale);
    QCOMPARE(picture.devicePixelRatio(), scale);
    // Dividing by the ratio must give the place back, as in 196 / 3.5 = 56; otherwise the picture
    // would not fill its place exactly.
    QCOMPARE(picture.deviceIndependentSize(), QSizeF(place));
    // And it is the icon: the galaxy's warm core in the middle, the navy
    // night in the corner.
    const QImage image = picture.toImage();
    const QColor core = image.pixelColor(image.width() / 2, image.height() / 2);
    // One pixel in from the left and bottom edges: (1, 54) in the 56-pixel picture, whose core is
    // read at (28, 28).
    const QColor corner = image.pixelColor(1, image.height() - 2);
    QVERIFY2(core.lightness() > 180, qPrintable(core.name()));
    // Darkness alone is not enough: black and grey have equal blue and red and fail the second
    // half.
    QVERIFY2(corner.lightness() < 40 && corner.blue() > corner.red(), qPrintable(corner.name()));
}

void TestFrmAbout::labelDesignValues_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<ControlDesign>("design");
    const QStringList sans{QStringLiteral("Liberation Sans")};
    // Font heights are given in pixels: 12 points x 96 / 72 = 16. In the same way 9.75 points give
    // 13 and 8.25 give 11.
    QTest::newRow("lblAbout, the text, Garamond 12 bold, centred")
        << "lblAbout"
        << ControlDesign{{720, 600, 4935, 1935}, aboutText(), white, true, Qt::AlignHCenter,
                         garamondFamily,         16,          true,  false};
    QTest::newRow("Label1, Press any key, MS Sans Serif 9.75")
        << "Label1" << ControlDesign{{3360, 3240, 2655, 375},
                                     pressAnyKeyText(),
                                     white,
                                     true,
                                     Qt::AlignLeft,
                                     sans,
                                     13,
                                     false,
                                     false};
    // The expected caption is derived from the address, so it is the host alone, without scheme or
    // path.
    QTest::newRow("lblWebLink, the web page's host, MS Sans Serif 8.25 bold, centred")
        << "lblWebLink"
        << ControlDesign{{1080, 2640, 4335, 255},
                         QUrl(webPageAddress()).host(),
                         white,
                         true,
                         Qt::AlignHCenter,
                         sans,
                         11,
                         true,
                         false};
}

void TestFrmAbout::labelDesignValues()
{
    QFETCH(QString, label);
    QFETCH(ControlDesign, design);
    TestProgram t;
    frmAbout *about = reach<frmAbout>(t, partOfAName);
    QVERIFY(about);
    // A name other than the first two ends at the link, so a row for a further label needs a
    // branch of its own here.
    const forms::Label *const control = label == "lblAbout" ? &about->lblAbout
                                        : label == "Label1" ? &about->Label1
                                                            : &about->lblWebLink;
    checkLabelDesign(*control, design, navy);
}

// The icon lies wholly inside the label's rectangle, so geometry alone cannot tell which one is
// seen. childAt() returns the topmost child at a point, which settles the stacking order.
void TestFrmAbout::iconLiesInFrontOfText()
{
    TestProgram t;
    frmAbout *about = reach<frmAbout>(t, partOfAName);
    QVERIFY(about);
    QVERIFY(about->lblAbout.geometry().contains(about->Image1.geometry()));
    QCOMPARE(about->client()->childAt(about->Image1.geometry().center()), &about->Image1);
    QCOMPARE(about->client()->childAt(about->Image1.geometry().topLeft()), &about->Image1);
    // topRight() of a QRect is its last pixel, x = 56 + 56 - 1 = 111, so this point is (121, 40):
    // past the icon but still within the label, which covers x 48 to 376.
    const QPoint besideIcon = about->Image1.geometry().topRight() + QPoint(10, 0);
    QCOMPARE(about->client()->childAt(besideIcon), &about->lblAbout);
}

// Loading without showing leaves the placeholder caption in place; the real text arrives with the
// showing. The caption must therefore be read once before show() and once after it.
void TestFrmAbout::runtimeInfoUntilActivated()
{
    TestProgram t;
    frmAbout &form = t.program.about.load();
    QVERIFY(!form.isVisible());
    QCOMPARE(form.lblAbout.caption(), QStringLiteral("Runtime Info"));
    t.program.about.show();
    QCOMPARE(form.lblAbout.caption(), aboutText());
}

// Goes round from the main window to About and back three times in one program, so that text which
// is right only on the first showing, or grows with each one, is found out.
void TestFrmAbout::aboutTextOnEveryShowing()
{
    TestProgram t;
    for (int showing = 1; showing <= 3; ++showing) {
        frmAbout *about = reach<frmAbout>(t, partOfAName);
        QVERIFY(about);
        const QString caption = about->lblAbout.caption();
        QCOMPARE(caption, aboutText());
        QVERIFY(!caption.contains(QLatin1Char('\r')));
        const QStringList lines = caption.split(QLatin1Char('\n'));
        // Seven line breaks make eight parts; the empty last part means that the text ends with a
        // break.
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines[4], QStringLiteral("Freeware"));
        QVERIFY(lines[5].isEmpty());
        QCOMPARE(lines[6], QStringLiteral("For more freewares visit:"));
        QVERIFY(lines[7].isEmpty());
        QCOMPARE(about->lblAbout.accessibleName(), aboutText());
        // The handler is called directly, as the clicks themselves are tested in
        // everyWayBackCloses(). The main window must be loaded again before the next round can
        // start.
        about->Label1_Click();
        TestProgram::settle();
        QVERIFY(t.program.form1.isLoaded());
    }
}

void TestFrmAbout::anyKeyCloses_data()
{
    // Keys and modifiers travel as plain int and are cast back to the Qt types in the test. An
    // empty text means an ordinary key click.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    const int none = int(Qt::NoModifier);
    QTest::newRow("letter a") << int(Qt::Key_A) << none << QString();
    QTest::newRow("letter Z with shift") << int(Qt::Key_Z) << int(Qt::ShiftModifier) << QString();
    QTest::newRow("digit 0") << int(Qt::Key_0) << none << QString();
    QTest::newRow("digit 7") << int(Qt::Key_7) << none << QString();
    QTest::newRow("space") << int(Qt::Key_Space) << none << QString();
    QTest::newRow("Enter") << int(Qt::Key_Return) << none << QString();
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << QString();
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << QString();
    QTest::newRow("Tab") << int(Qt::Key_Tab) << none << QString();
    QTest::newRow("Escape returns instead of ending") << int(Qt::Key_Escape) << none << QString();
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << QString();
    // This row brings its own text, which sends it through sendKeyEvent() with the character
    // attached to the key.
    QTest::newRow("a character outside ASCII")
        << int(Qt::Key_Eacute) << none << QStringLiteral("\u00e9");
}

void TestFrmAbout::anyKeyCloses()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    TestProgram t;
    // Closing destroys the form. A QPointer then turns null, where a plain pointer would be left
    // dangling.
    QPointer<frmAbout> about = reach<frmAbout>(t, partOfAName);
    QVERIFY(about);
    // The four letters of "Mary" are still in the log, so the reset made by a fresh main window
    // has something to clear.
    QCOMPARE(t.state.logPos, 4);

    if (text.isEmpty())
        QTest::keyClick(about.data(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    else
        QTest::sendKeyEvent(QTest::Click, about.data(), Qt::Key(key), text,
                            Qt::KeyboardModifiers(modifiers));

    checkBackInFreshMainWindow(t, about);
}

// The clicks that close it, and a key as a user's way back among them.
void TestFrmAbout::everyWayBackCloses_data() { addMoveRows(Window::About, Window::Main); }

// Each row carries a Move, an action that is run on the open window. A new way back added to the
// shared table is tested here without a change to this method.
void TestFrmAbout::everyWayBackCloses()
{
    QFETCH(Move, move);
    TestProgram t;
    QPointer<frmAbout> about = reach<frmAbout>(t, partOfAName);
    QVERIFY(about);

    move.make(*about);

    checkBackInFreshMainWindow(t, about);
}

// The icon covers part of lblAbout, so a click there must neither close the window nor reach the
// link's opener.
void TestFrmAbout::clickOnIconLeavesItShown()
{
    TestProgram t;
    frmAbout *about = reach<frmAbout>(t, partOfAName);
    QVERIFY(about);

    QTest::mouseClick(&about->Image1, Qt::LeftButton);
    TestProgram::settle();

    // Comparing the pointer shows that it is still the same form, not one closed and opened again.
    QCOMPARE(t.program.about.get(), about);
    QVERIFY(about->isVisible());
    QCOMPARE(about->lblAbout.caption(), aboutText());
    QVERIFY(!t.program.form1.isLoaded());
    QCOMPARE(t.endCount, 0);
    QVERIFY(t.opened.isEmpty());
}

// The link must keep the window open and ask again on each click, so the list of opened addresses
// has to grow by exactly one per round.
void TestFrmAbout::webLinkAsksOpenerOnEveryClick()
{
    TestProgram t;
    frmAbout *about = reach<frmAbout>(t, partOfAName);
    QVERIFY(about);
    const QUrl address(webPageAddress());

    for (int click = 1; click <= 3; ++click) {
        QTest::mouseClick(&about->lblWebLink, Qt::LeftButton);
        // The stand-in opener reports a failure, as without a browser;
        // nothing shows it and nothing changes.
        QCOMPARE(t.opened.size(), click);
        QCOMPARE(t.opened.last(), address);
        QCOMPARE(t.opened.last().scheme(), QStringLiteral("https"));
        // Settling first lets queued work run, so a close that was only posted by the click would
        // show up here.
        QVERIFY_SETTLED_ON(t, Window::About, QByteArray("after a click on the link"));
        QCOMPARE(t.program.about.get(), about);
        QCOMPARE(about->lblAbout.caption(), aboutText());
        QCOMPARE(about->lblWebLink.caption(), address.host());
    }
}

void TestFrmAbout::onlyWebAddressesAreOpened_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https with a host") << QStringLiteral("https://vantrel.example.org/") << true;
    QTest::newRow("http with a host and path")
        << QStringLiteral("http://example.org/perrow/index.html") << true;
    // QUrl turns the scheme into lower case when it parses, so capitals count as https.
    QTest::newRow("scheme in capitals") << QStringLiteral("HTTPS://EXAMPLE.ORG/") << true;
    QTest::newRow("a local file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("a script") << QStringLiteral("javascript:alert(1)") << false;
    QTest::newRow("a mail address") << QStringLiteral("mailto:perrow@example.org") << false;
    QTest::newRow("ftp") << QStringLiteral("ftp://example.org/") << false;
    // Without a colon the whole string is parsed as a relative path, leaving both scheme and host
    // empty.
    QTest::newRow("a host without scheme") << QStringLiteral("vantrel.example.org") << false;
    // Without the two slashes, what follows the colon is a path, so the scheme is right but the
    // host is empty.
    QTest::newRow("https without a host") << QStringLiteral("https:vantrel") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestFrmAbout::onlyWebAddressesAreOpened()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);
    // Strict parsing makes a malformed address invalid instead of mending it, so the check judges
    // the text as written. No window is needed.
    QCOMPARE(isWebAddress(QUrl(address, QUrl::StrictMode)), opened);
}

void TestFrmAbout::screenReaderReadsTheAboutWindow_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<Reading>("reading");
    const QString pressAnyKey = pressAnyKeyText();
    QTest::newRow("a dialog named About")
        << "window" << Reading{QAccessible::Dialog, QStringLiteral("About"), holdStillHint()};
    // The area has no name of its own, so the hint about the keys is given as the third value.
    QTest::newRow("the focused area says what the keys do")
        << "focus" << Reading{QAccessible::Client, {}, pressAnyKey};
    QTest::newRow("the About text, once activated")
        << "lblAbout" << Reading{QAccessible::StaticText, aboutText()};
    QTest::newRow("Press any key") << "Label1" << Reading{QAccessible::StaticText, pressAnyKey};
    QTest::newRow("the web link") << "lblWebLink"
                                  << Reading{QAccessible::Link, QUrl(webPageAddress()).host()};
}

void TestFrmAbout::screenReaderReadsTheAboutWindow()
{
    QFETCH(QString, part);
    QFETCH(Reading, reading);
    TestProgram t;
    frmAbout &about = *reach<frmAbout>(t);
    // The focus lies on the window's own area and not on a label, which is why the "focus" row
    // expects the Client role.
    QCOMPARE(about.focusWidget(), about.client());
    // "window" and "focus" are not in this map, as they are not controls; a row for another
    // control needs its name added here.
    checkReading(about, part, reading,
                 controlsNamed({{"lblAbout", &about.lblAbout},
                                {"Label1", &about.Label1},
                                {"lblWebLink", &about.lblWebLink}}));
}

// Supplies main() with a QApplication. The .moc include has to follow, because the Q_OBJECT class
// is declared in a .cpp file.
QTEST_MAIN(TestFrmAbout)
#include "tst_frmabout.moc"
