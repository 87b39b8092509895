// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QProcess>
#include <QtTest>
#include <cstring>

#include "app/qtstartwatch.h"

// Qt's messages while it starts: held back and handed on in order once the
// start is through, debugging output at once. Where Qt gives up, the run
// ends in one line naming the cause: that runs in a child of this suite.
class TestQtStartWatch : public QObject {
    Q_OBJECT

private slots:
    void warningsWaitForTheStartAndComeInOrder();
    void givingUpEndsInOneLineOfTheCause_data();
    void givingUpEndsInOneLineOfTheCause();
};

namespace {

const char giveUpArgument[] = "--give-up";

// What Qt says when its platform plugin does not start, the platform
// plugin's own line first (the display it could not reach), each as Qt
// words it; then Qt's last word, which names no cause.
int giveUp(const char *display)
{
    const app::QtStartWatch watch;
    // A thread of Qt's own that did not start, as qErrnoWarning says it.
    if (std::strcmp(display, "no thread") == 0)
        qCritical("QThread::start: Thread creation error: Resource temporarily unavailable\nmore");
    QLoggingCategory other("qt.text.font.db");
    qCWarning(other) << "no fonts";
    QLoggingCategory xcb("qt.qpa.xcb");
    qCWarning(xcb, "could not connect to display %s\nsecond line", display);
    qFatal("This application failed to start because no Qt platform plugin could be "
           "initialized.\nReinstalling the application may fix this problem.");
    return 0;
}

QStringList seen;

void remember(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    seen.append(
        QStringLiteral("%1 %2 %3")
            .arg(int(type))
            .arg(QString::fromLatin1(context.category ? context.category : "(none)"), message));
}

} // namespace

void TestQtStartWatch::warningsWaitForTheStartAndComeInOrder()
{
    seen.clear();
    const QtMessageHandler suites = qInstallMessageHandler(remember);
    {
        app::QtStartWatch watch;
        qWarning("first");
        QLoggingCategory category("vantrel.test");
        qCWarning(category) << "second";
        qCritical("third");
        qDebug("at once");
        QCOMPARE(seen, QStringList{QStringLiteral("0 default at once")});
    }
    qWarning("after");
    qInstallMessageHandler(suites);
    QCOMPARE(seen,
             (QStringList{QStringLiteral("0 default at once"), QStringLiteral("1 default first"),
                          QStringLiteral("1 vantrel.test second"),
                          QStringLiteral("2 default third"), QStringLiteral("1 default after")}));
}

void TestQtStartWatch::givingUpEndsInOneLineOfTheCause_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QByteArray>("said");

    QTest::newRow("the platform plugin's cause, not Qt's last word")
        << QStringLiteral(":5") << QByteArray("could not connect to display :5");
    QTest::newRow("a thread of Qt's that did not start")
        << QStringLiteral("no thread")
        << QByteArray("QThread::start: Thread creation error: Resource temporarily unavailable");
    // An escape sequence in a display's name would reach the terminal.
    QTest::newRow("control characters in the cause shown as ?")
        << QStringLiteral(":5\x1b[2J\x07") << QByteArray("could not connect to display :5?[2J?");
}

void TestQtStartWatch::givingUpEndsInOneLineOfTheCause()
{
    QFETCH(QString, display);
    QFETCH(QByteArray, said);
    QProcess child;
    // Read as text: the line ends as the platform ends it (CR LF on Windows).
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(giveUpArgument), display},
                QIODevice::ReadOnly | QIODevice::Text);
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 1);
    QCOMPARE(child.readAllStandardError(), "vantrel: Qt could not start: " + said + '\n');
}

int main(int argc, char **argv)
{
    if (argc > 2 && std::strcmp(argv[1], giveUpArgument) == 0)
        return giveUp(argv[2]);
    QCoreApplication application(argc, argv);
    TestQtStartWatch test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_qtstartwatch.moc"
