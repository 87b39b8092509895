/*
 * Drives the main window in a new program for each test. One test reads the size, colour, font and
 * focus the window opens with; the other types a name, confirms it with Return and expects the
 * pause window to take over with a number worked out.
 */
#include <QtTest>

#include "windows/form1.h"
#include "windows/frminterpreting.h"
#include "windows/frmillegal.h"
#include "windowtest.h"

class TestForm1 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { forms::registerFonts(); }
    void designValuesAtStart();
    void typedNameGoesToThePause();
};

void TestForm1::designValuesAtStart()
{
    TestProgram t;
    Form1 &form = t.program.form1.show();
    QCOMPARE(form.client()->size(), QSize(521, 228));
    QCOMPARE(forms::toTwips(form.Text1.width()), 4095);
    QCOMPARE(form.Label1.foreColor(), forms::COLOR_GRAYTEXT);
    QCOMPARE(QFontInfo(form.lblOkay.font()).family(), QStringLiteral("EB Garamond"));
    QCOMPARE(form.focusWidget(), &form.Text1);
}

void TestForm1::typedNameGoesToThePause()
{
    TestProgram t;
    Form1 &form = t.program.form1.show();
    QTest::keyClicks(&form.Text1, "Mary Ann");
    QCOMPARE(form.Text1.text(), QStringLiteral("Mary Ann"));
    // Seven letters and one space: the space takes a place in the log too.
    QCOMPARE(t.state.logPos, 8);
    QTest::keyClick(&form.Text1, Qt::Key_Return);
    QVERIFY(!t.program.form1.isLoaded());
    QVERIFY(t.program.interpreting.isLoaded());
    QCOMPARE(t.state.personalityNo, 1);
    TestProgram::settle();
    QCOMPARE(t.endCount, 0);
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
