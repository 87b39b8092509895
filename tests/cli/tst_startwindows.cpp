// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// vantrel.com asked for the windows: it starts the vantrel.exe in its own
// folder with its arguments, unchanged whatever they hold, with its
// standard streams, and ends with its status; with none there it says so
// and fails. A recorder stands in for
// vantrel.exe (tests/cli/recordarguments.cpp).
class TestStartWindows : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder;

    QString console() const { return folder.filePath(QStringLiteral("vantrel.com")); }
    QString windows() const { return folder.filePath(QStringLiteral("vantrel.exe")); }
    QString record() const { return folder.filePath(QStringLiteral("record")); }

    QProcess *start(const QStringList &arguments, const QString &status = {})
    {
        auto *process = new QProcess(this);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VANTREL_RECORD"), QDir::toNativeSeparators(record()));
        if (!status.isEmpty())
            environment.insert(QStringLiteral("VANTREL_RECORD_STATUS"), status);
        process->setProcessEnvironment(environment);
        // Started from elsewhere: the folder searched is the program's own,
        // never the current one.
        process->setWorkingDirectory(QDir::tempPath());
        process->start(console(), arguments);
        return process;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        QVERIFY(QFile::copy(QStringLiteral(VANTREL_CONSOLE), console()));
    }

    void startsTheWindowsWithTheSameArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("none") << QStringList{};
        QTest::newRow("options") << QStringList{"--reduce-motion", "--high-contrast"};
        // Qt's options reach the windows' program as given, whatever their
        // values hold: none of them starts anything else or splits in two.
        QTest::newRow("Qt's options, values of every kind")
            << QStringList{"--reduce-motion",
                           "-platform",
                           "vantrel-no-such-platform",
                           "-qwindowtitle",
                           "Zo\u00eb \u00c5sa",
                           "-style",
                           "",
                           "-platformtheme",
                           "say \"hi\"",
                           "-stylesheet",
                           "C:\\a b\\",
                           "-platformpluginpath",
                           "\\\"",
                           "-qwindowicon",
                           "\" & cmd.exe /c echo hacked & \""};
    }

    void startsTheWindowsWithTheSameArguments()
    {
        QFETCH(QStringList, arguments);
        QFile::remove(record());
        QVERIFY(!QFile::exists(windows()) || QFile::remove(windows()));
        QVERIFY(QFile::copy(QStringLiteral(VANTREL_RECORDER), windows()));
        QProcess *process = start(arguments);
        QVERIFY(process->waitForFinished(120000));
        QCOMPARE(process->readAllStandardError(), QByteArray());
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
        // The windows' program was waited for: it has written its record.
        QVERIFY(QFile::exists(record()));
        QFile file(record());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QList<QByteArray> parts = file.readAll().split('\0');
        QCOMPARE(parts.takeLast(), QByteArray());
        QVERIFY(!parts.isEmpty());
        QCOMPARE(QFileInfo(QString::fromUtf8(parts.takeFirst())).canonicalFilePath(),
                 QFileInfo(windows()).canonicalFilePath());
        QStringList got;
        for (const QByteArray &part : parts)
            got << QString::fromUtf8(part);
        QCOMPARE(got, arguments);
    }

    // A window option Qt refuses, say, fails the windows' program: what it
    // says and its status are the console's.
    void endsAsTheWindowsProgramEnds()
    {
        QFile::remove(record());
        QVERIFY(!QFile::exists(windows()) || QFile::remove(windows()));
        QVERIFY(QFile::copy(QStringLiteral(VANTREL_RECORDER), windows()));
        QProcess *process =
            start({QStringLiteral("-platform"), QStringLiteral("none")}, QStringLiteral("3"));
        QVERIFY(process->waitForFinished(120000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 3);
        QCOMPARE(process->readAllStandardError().trimmed(),
                 QByteArray("recorder: failing as asked"));
    }

    void failsWithoutTheWindowsProgram()
    {
        QVERIFY(!QFile::exists(windows()) || QFile::remove(windows()));
        QProcess *process = start({QStringLiteral("--reduce-motion")});
        QVERIFY(process->waitForFinished(120000));
        QCOMPARE(process->exitCode(), 1);
        const QByteArray error = process->readAllStandardError();
        QVERIFY2(error.startsWith("vantrel: cannot start ") && error.endsWith('\n') &&
                     error.count('\n') == 1,
                 error.constData());
        QVERIFY2(error.contains("vantrel.exe"), error.constData());
        QCOMPARE(process->readAllStandardOutput(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestStartWindows)
#include "tst_startwindows.moc"
