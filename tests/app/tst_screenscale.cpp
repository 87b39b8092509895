// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// A screen of more than 96 dots per inch scales every window by dpi / 96:
// on X11 the X resources' Xft.dpi (where a desktop's larger text reaches Qt
// too), on Windows the display scale (Wine's LogPixels). Each window is then
// the design's size times that in the screen's pixels, as the window system
// holds it, with the faces a 96-dpi screen gives it, and every result text
// still fits its label. On X11 each scale runs in a child of this suite on
// an Xvfb of its own, after one at 96 dpi that writes down its faces; under
// Wine, where a prefix's LogPixels is read as a process starts, CTest runs
// the suite once in a prefix of each scale, after the run at 96 dpi.

#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "engine/personalitytexts.h"
#include "tests/app/screenscale.h"
#include "tests/app/testprogram.h"

namespace {

// The DPI of the screen this process checks the windows on: set by the
// parent for its child, or by CTest for the prefix it runs the suite in.
const char *const dpiVariable = "VANTREL_TEST_SCREEN_DPI";
// A file the faces are written to (at 96 dpi), or to be compared with.
const char *const facesOutVariable = "VANTREL_TEST_FACES_OUT";
const char *const facesVariable = "VANTREL_TEST_FACES";

const struct {
    const char *name;
    Window window;
    QSize designTwips;
} windowsDesigned[] = {{"main window", Window::Main, {7815, 3420}},
                       {"pause", Window::Pause, {4680, 2490}},
                       {"result", Window::Result, {8460, 6240}},
                       {"notice", Window::Notice, {4680, 2295}},
                       {"About", Window::About, {6060, 3630}}};

bool near(double actual, double expected) { return std::abs(actual - expected) <= 1.0; }

// Each control's face, by the order the design makes them in: the family
// it resolved to, bold and italic.
QStringList facesOf(const char *window, const forms::Form &form)
{
    QStringList faces;
    const QList<QWidget *> controls = form.findChildren<QWidget *>();
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const QFontInfo face(controls[i]->font());
        faces << QStringLiteral("%1 %2 %3: %4%5%6")
                     .arg(QLatin1String(window), QString::number(i),
                          QLatin1String(controls[i]->metaObject()->className()), face.family(),
                          face.bold() ? QStringLiteral(" bold") : QString(),
                          face.italic() ? QStringLiteral(" italic") : QString());
    }
    return faces;
}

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

    QTemporaryDir m_folder;
    QString m_designFaces;
};

void TestScreenScale::windowsAtTheScreensScale_data()
{
    QTest::addColumn<int>("dpi");
    if (qEnvironmentVariableIsSet(dpiVariable)) {
        const int dpi = qEnvironmentVariableIntValue(dpiVariable);
        QTest::addRow("%d dpi", dpi) << dpi;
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
    const QStringList arguments{QStringLiteral("windowsAtTheScreensScale")};
    QByteArray output;
    if (m_designFaces.isEmpty()) {
        QVERIFY(m_folder.isValid());
        const QString faces = m_folder.filePath(QStringLiteral("faces-96"));
        QProcessEnvironment environment;
        environment.insert(QString::fromLatin1(dpiVariable), QStringLiteral("96"));
        environment.insert(QString::fromLatin1(facesOutVariable), faces);
        const ChildRun run = runOnAScreenOfItsOwn(96, arguments, environment, output);
        if (run == ChildRun::NoScreen)
            QSKIP(output.constData());
        QVERIFY2(run == ChildRun::Passed, ("at 96 dpi: " + output).constData());
        m_designFaces = faces;
    }
    QProcessEnvironment environment;
    environment.insert(QString::fromLatin1(dpiVariable), QString::number(dpi));
    environment.insert(QString::fromLatin1(facesVariable), m_designFaces);
    const ChildRun run = runOnAScreenOfItsOwn(dpi, arguments, environment, output);
    if (run == ChildRun::NoScreen)
        QSKIP(output.constData());
    QVERIFY2(run == ChildRun::Passed, output.constData());
}

void TestScreenScale::checkInThisProcess(int dpi)
{
    QCOMPARE(QGuiApplication::platformName(), nativePlatformName());
    const double ratio = dpi / 96.0;
    QStringList faces;
    for (const auto &designed : windowsDesigned) {
        const QByteArray window(designed.name);
        TestProgram t;
        forms::Form &form = load(t, designed.window);
        form.show();
        QVERIFY2(QTest::qWaitForWindowExposed(&form), window.constData());
        QCOMPARE(form.devicePixelRatioF(), ratio);

        // The window as the window system holds it, in the screen's
        // pixels; the client area within the toolkit's border (if the
        // window draws one), which is as many pixels wide as Qt makes one.
        const QSize native = nativeSize(form);
        const QSize border = form.size() - form.client()->size();
        const QSizeF client = QSizeF(native) - QSizeF(border) * ratio;
        const QByteArray where = window + ": " + QByteArray::number(native.width()) + "x" +
                                 QByteArray::number(native.height()) + " in the screen's pixels";
        QVERIFY2(near(client.width(), designed.designTwips.width() * ratio / forms::twipsPerPixel),
                 where.constData());
        QVERIFY2(
            near(client.height(), designed.designTwips.height() * ratio / forms::twipsPerPixel),
            where.constData());
        faces << facesOf(designed.name, form);

        if (designed.window == Window::Result) {
            auto &result = static_cast<Form2 &>(form);
            for (int n = 1; n <= engine::personalityCount; ++n) {
                result.Label1.setCaption(textFor(n));
                QVERIFY2(result.Label1.heightForWidth(result.Label1.width()) <=
                             result.Label1.height(),
                         qPrintable(QString::number(n)));
            }
        }
    }

    if (qEnvironmentVariableIsSet(facesOutVariable)) {
        QFile out(qEnvironmentVariable(facesOutVariable));
        QVERIFY2(out.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(out.fileName()));
        QVERIFY(out.write(faces.join(QLatin1Char('\n')).toUtf8() + '\n') > 0);
    }
    if (qEnvironmentVariableIsSet(facesVariable)) {
        QFile designed(qEnvironmentVariable(facesVariable));
        QVERIFY2(designed.open(QIODevice::ReadOnly), qPrintable(designed.fileName()));
        const QStringList at96 =
            QString::fromUtf8(designed.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(faces, at96);
    }
}

QTEST_MAIN(TestScreenScale)
#include "tst_screenscale.moc"
