// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QtTest>

#include "app/qtstartwatch.h"

// Qt's messages while it starts: held back and handed on in order once the
// start is through, debugging output at once. (Where Qt cannot start, the
// run ends in one line: the start-up suite runs that in a child.)
class TestQtStartWatch : public QObject {
    Q_OBJECT

private slots:
    void warningsWaitForTheStartAndComeInOrder();
};

namespace {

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

QTEST_GUILESS_MAIN(TestQtStartWatch)
#include "tst_qtstartwatch.moc"
