// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// On X11 a desktop's larger text reaches Qt as the X resources' Xft.dpi, and
// Qt scales every window by it: each window is then the design's size times
// dpi / 96 in the screen's pixels, with the same faces, and the result text
// still fits its label. Each scale runs in a child of this suite on an Xvfb
// of its own, whose resources say that DPI.

#include <QFontInfo>
#include <QProcess>
#include <QtTest>
#include <cmath>
#include <cstdlib>
#include <xcb/xcb.h>

#include "engine/personalitytexts.h"
#include "tests/app/testprogram.h"
#include "tests/desktop/displayservers.h"

namespace {

const char *const dpiVariable = "VANTREL_TEST_XFT_DPI";

// The X resources of the display, as xrdb would leave them; held by a
// client of the test's own, as the server resets them when its last client
// leaves.
class XftDpi {
public:
    XftDpi(const QByteArray &display, int dpi)
        : m_connection(xcb_connect(display.constData(), nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const QByteArray resources = "Xft.dpi:\t" + QByteArray::number(dpi) + '\n';
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, root, XCB_ATOM_RESOURCE_MANAGER,
                            XCB_ATOM_STRING, 8, uint32_t(resources.size()), resources.constData());
        xcb_get_input_focus_reply_t *reply =
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        m_set = reply != nullptr;
        std::free(reply);
    }
    ~XftDpi() { xcb_disconnect(m_connection); }
    XftDpi(const XftDpi &) = delete;
    XftDpi &operator=(const XftDpi &) = delete;

    bool set() const { return m_set; }

private:
    xcb_connection_t *m_connection;
    bool m_set = false;
};

bool near(double actual, double expected) { return std::abs(actual - expected) <= 1.0; }

} // namespace

class TestScreenScale : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        forms::registerFonts();
        forms::registerAccessibility();
    }
    void windowsAtTheScreensScale_data();
    void windowsAtTheScreensScale();

private:
    void checkInThisProcess(int dpi);
};

void TestScreenScale::windowsAtTheScreensScale_data()
{
    QTest::addColumn<int>("dpi");
    if (qEnvironmentVariableIsSet(dpiVariable)) {
        QTest::newRow("child") << qEnvironmentVariableIntValue(dpiVariable);
        return;
    }
    for (const int dpi : {120, 144, 192})
        QTest::addRow("Xft.dpi %d", dpi) << dpi;
}

void TestScreenScale::windowsAtTheScreensScale()
{
    QFETCH(int, dpi);
    if (qEnvironmentVariableIsSet(dpiVariable)) {
        checkInThisProcess(dpi);
        return;
    }
    Xvfb xvfb;
    if (xvfb.display().isEmpty())
        QSKIP("Xvfb did not start");
    const XftDpi resources(xvfb.display(), dpi);
    QVERIFY(resources.set());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(xvfb.display()));
    environment.insert(QString::fromLatin1(dpiVariable), QString::number(dpi));
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    environment.remove(QStringLiteral("QT_FONT_DPI"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("windowsAtTheScreensScale")});
    QVERIFY(child.waitForFinished(240000));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             output.constData());
}

void TestScreenScale::checkInThisProcess(int dpi)
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const double ratio = dpi / 96.0;
    TestProgram t;
    const auto check = [ratio](forms::Form &form, QSize designTwips) {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.devicePixelRatioF(), ratio);
        const QSize client = form.client()->size() * form.devicePixelRatioF();
        QVERIFY2(near(client.width(), designTwips.width() * ratio / forms::twipsPerPixel),
                 qPrintable(QString::number(client.width())));
        QVERIFY2(near(client.height(), designTwips.height() * ratio / forms::twipsPerPixel),
                 qPrintable(QString::number(client.height())));
    };
    check(t.program.form1.load(), {7815, 3420});
    QCOMPARE(QFontInfo(t.program.form1.get()->font()).family(), QStringLiteral("Vantrel Garamond"));
    Form2 &result = t.program.form2.load();
    check(result, {8460, 6240});
    QCOMPARE(QFontInfo(result.Label1.font()).family(), QStringLiteral("Vantrel Garamond"));
    for (int n = 1; n <= engine::personalityCount; ++n) {
        result.Label1.setCaption(textFor(n));
        QVERIFY2(result.Label1.heightForWidth(result.Label1.width()) <= result.Label1.height(),
                 qPrintable(QString::number(n)));
    }
}

QTEST_MAIN(TestScreenScale)
#include "tst_screenscale.moc"
