// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringDecoder>
#include <QtTest>
#include <algorithm>
#include <optional>

#include "cli/commandline.h"
#include "cli/explain.h"
#include "engine/explanation.h"
#include "engine/module1.h"
#include "engine/nametotal.h"
#include "engine/personalitytexts.h"
#include "tests/cli/jsonreference.h"
#include "tests/cli/terminalrun.h"
#include "tests/engine/enginetest.h"
#include "vantrel/version.h"

using Action = cli::CommandLine::Action;
Q_DECLARE_METATYPE(Action)

namespace {

// The path is fixed when the suite is built. It is the default executable of run, and its length
// counts in fitsTheCommandLine, since it takes up room on the command line too.
const QString program = QStringLiteral(VANTREL_PROGRAM);

// What a finished process left behind. The run function fills this by position, so the order of
// the members matters. With crashed set, status tells nothing, as QProcess gives a meaningful exit
// code for a normal exit only; tests therefore look at crashed first or allow for it. When
// standard error is merged into the output, out holds both and err stays empty.
struct Run {
    int status = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;
};

// The program as a terminal user or a script starts it: no display of any
// kind, so that anything needing one fails loudly.
QProcessEnvironment withoutDisplay()
{
    // The rest of the environment is kept, since the program may need it to start. QT_QPA_PLATFORM
    // has to go with the display variables: a value such as offscreen, inherited from whoever runs
    // the suite, would let a window open without a display and hide the failure.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

// Whether the arguments reach the program whole: where the platform's
// command line holds at most VANTREL_COMMAND_LINE_LIMIT characters, with
// the program's name and a space before each argument, longer ones do not.
bool fitsTheCommandLine(const QStringList &arguments)
{
    // A limit of 0 stands for no limit. Otherwise the sum must stay below it: for --explain,
    // --json and a name of 300 characters it is the program's length plus 10, 7 and 301.
    const int limit = VANTREL_COMMAND_LINE_LIMIT;
    qsizetype length = program.size();
    for (const QString &argument : arguments)
        length += 1 + argument.size();
    return limit == 0 || length < limit;
}

// Standard input and output from and to files, as a shell's < and > give
// them; empty for the test's own pipes.
struct Redirected {
    QString in;
    QString out;
    bool errorsWithOutput = false; // standard error into the same pipe
};

Run run(const QStringList &arguments, const QByteArray &input = {},
        const QString &executable = program, const Redirected &files = {})
{
    QProcess process;
    process.setProcessEnvironment(withoutDisplay());
    if (!files.in.isEmpty())
        process.setStandardInputFile(files.in);
    if (!files.out.isEmpty())
        process.setStandardOutputFile(files.out);
    if (files.errorsWithOutput)
        process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(executable, arguments);
    if (!process.waitForStarted(60000))
        qFatal("cannot start %s", qPrintable(executable));
    if (files.in.isEmpty())
        process.write(input);
    // Ends the program's standard input once the bytes written above have gone out. Without it a
    // program that reads names to the end of its input would wait for more, and the wait below
    // would run into its time limit.
    process.closeWriteChannel();
    // While it waits, QProcess goes on sending pending input and collecting output in memory, so
    // neither side blocks on a full pipe, even with megabytes of input. The limit is in
    // milliseconds, five minutes in all.
    if (!process.waitForFinished(300000))
        qFatal("%s did not finish", qPrintable(executable));
    return {process.exitCode(), process.exitStatus() == QProcess::CrashExit,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// Reads output that holds one JSON object per line. The newline that ends the last object leaves
// an empty piece after the split, which is passed over, as is an empty line; anything else that is
// not an object ends the suite, so callers can take every entry as a parsed object.
QList<QJsonObject> jsonLines(const QByteArray &out)
{
    QList<QJsonObject> objects;
    for (const QByteArray &line : out.split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            qFatal("not a JSON object: %s", line.constData());
        objects << document.object();
    }
    return objects;
}

// An object without a name, or with one that is not a string, still adds an empty string, so the
// list keeps one entry per object and a comparison with the expected names fails instead of
// passing over it.
QStringList names(const QList<QJsonObject> &objects)
{
    QStringList found;
    for (const QJsonObject &object : objects)
        found << object.value(QStringLiteral("name")).toString();
    return found;
}

// An element that is not an integer becomes -1, which is in none of the expected lists, and a
// value that is not an array gives an empty list. Either way the comparison that follows fails
// rather than the conversion.
QList<int> integers(const QJsonValue &array)
{
    QList<int> values;
    for (const QJsonValue &value : array.toArray())
        values << value.toInt(-1);
    return values;
}

// The plain output of one name, field by field: "name", each labelled line
// ("Letters", "Total"...) and "description", the last line.
QMap<QString, QString> textFields(const QByteArray &out)
{
    QMap<QString, QString> fields;
    // A U+FEFF that begins the name's line is a character of the name.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QStringList lines = QString(utf8(out)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A name and its description take two lines at least. With fewer the map stays empty, and each
    // field a test then looks up comes back as a null string.
    if (lines.size() < 2)
        return fields;
    fields.insert(QStringLiteral("name"), lines.first());
    // The lines between the first and the last. A label fills the ten columns after the two-space
    // indent and its value begins at column 12: "  Total     28" gives "Total" and "28". The
    // labels are trimmed but the values are not, so a stray space in a value shows up in the
    // comparison.
    for (const QString &line : lines.mid(1, lines.size() - 2)) {
        const QString label = line.mid(2, 10).trimmed();
        fields.insert(label, line.mid(12));
    }
    fields.insert(QStringLiteral("description"), lines.last().mid(2));
    return fields;
}

} // namespace

// Checks the command line mostly from outside: the program is started through run, or through
// runOnTerminal where its output depends on a terminal, and its exit status, output and errors are
// compared with what is expected. The option parser and the wrapping are also called directly,
// without a process. Qt Test finds the private slots by name and calls a slot ending in _data
// first, to supply the rows that the slot of the same name then runs through, one call a row.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void windowOptions_data();
    void windowOptions();
    void qtOptionsReachQt_data();
    void qtOptionsReachQt();
    void exits_data();
    void exits();
    void helpListsEveryOption();
    void streamErrors_data();
    void streamErrors();
    void explainedAsText_data();
    void explainedAsText();
    void oneNameAsText();
    void namesAreSeparatedByABlankLine_data();
    void namesAreSeparatedByABlankLine();
    void explainedAsJson_data();
    void explainedAsJson();
    void jsonIsWhatQJsonDocumentWrites();
    void namesThatCannotBeExplained_data();
    void namesThatCannotBeExplained();
    void argumentThatIsNotUtf8();
    void standardInput_data();
    void standardInput();
    void wrapping_data();
    void wrapping();
    void terminalOutputIsWrappedToItsWidth_data();
    void terminalOutputIsWrappedToItsWidth();
    void terminalLinesThatFitAreAsInAFile();
    void terminalOfOneColumnGetsAWordALine();
    void errorsKeepTheirPlaceAmongTheResults();
    void namesAreAnsweredAsTheyArrive();
};

// Command lines that should lead to the windows. Qt's own options have to be accepted without an
// error, yet apart from the platform and the display they leave no trace in the result, so their
// rows expect the same values as a start without options.
void TestCommandLine::windowOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("reduceMotion");
    // Qt's -platform and -display, handed on to the start; null when not given.
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<bool>("highContrast");

    QTest::newRow("no option opens the window")
        << QStringList{} << false << QByteArray() << QByteArray() << false;
    QTest::newRow("reduce motion")
        << QStringList{"--reduce-motion"} << true << QByteArray() << QByteArray() << false;
    QTest::newRow("high contrast")
        << QStringList{"--high-contrast"} << false << QByteArray() << QByteArray() << true;
    QTest::newRow("high contrast and reduced motion")
        << QStringList{"--high-contrast", "--reduce-motion"} << true << QByteArray() << QByteArray()
        << true;
    QTest::newRow("Qt's -platform") << QStringList{"-platform", "offscreen"} << false
                                    << QByteArray("offscreen") << QByteArray() << false;
    QTest::newRow("Qt's --platform") << QStringList{"--platform", "offscreen"} << false
                                     << QByteArray("offscreen") << QByteArray() << false;
    QTest::newRow("the last -platform, as Qt takes it")
        << QStringList{"-platform", "xcb", "--platform", "wayland"} << false
        << QByteArray("wayland") << QByteArray() << false;
    QTest::newRow("Qt's -reverse with reduce motion")
        << QStringList{"-reverse", "--reduce-motion"} << true << QByteArray() << QByteArray()
        << false;
    QTest::newRow("Qt's -style=NAME")
        << QStringList{"-style=fusion"} << false << QByteArray() << QByteArray() << false;
    QTest::newRow("Qt's -style NAME")
        << QStringList{"-style", "fusion"} << false << QByteArray() << QByteArray() << false;
    QTest::newRow("X11's -display")
        << QStringList{"-display", ":1"} << false << QByteArray() << QByteArray(":1") << false;
    // The escape and bell characters and the two bytes of the accented letter must come through
    // unchanged. Escaping is for text shown in messages; this value is handed on and has to stay
    // what the user gave.
    QTest::newRow("X11's --display, bytes as given")
        << QStringList{"--display", QString::fromUtf8("\x1b]0;\xc3\xa9\x07")} << false
        << QByteArray() << QByteArray("\x1b]0;\xc3\xa9\x07") << false;
    QTest::newRow("Qt's window geometry and title")
        << QStringList{"-qwindowgeometry", "100x100+0+0", "-qwindowtitle", "T"} << false
        << QByteArray() << QByteArray() << false;
    QTest::newRow("X11's aliases") << QStringList{"-geometry", "1x1", "-title", "T", "-name", "v"}
                                   << false << QByteArray() << QByteArray() << false;
    QTest::newRow("session and grab switches")
        << QStringList{"-session", "abc_1", "-nograb", "-dograb"} << false << QByteArray()
        << QByteArray() << false;
    // The options that take a value must also consume the word after them, or that word would be
    // left over as a stray argument. The end of the row checks the opposite: -testability and
    // -widgetcount take no value, and if the latter did, it would swallow --reduce-motion and the
    // expected true would come out false.
    QTest::newRow("Qt's other options, a switch last")
        << QStringList{"-platformpluginpath",
                       "p",
                       "-platformtheme",
                       "t",
                       "-plugin",
                       "p",
                       "-qwindowicon",
                       "i",
                       "-stylesheet",
                       "f",
                       "-qmljsdebugger",
                       "o",
                       "-visual",
                       "1",
                       "-icon",
                       "i",
                       "-testability",
                       "-widgetcount",
                       "--reduce-motion"}
        << true << QByteArray() << QByteArray() << false;
}

// Calls the parser in this process, so the result can be looked at field by field and no window
// has to open.
void TestCommandLine::windowOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, reduceMotion);
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    QFETCH(bool, highContrast);

    // Owns the bytes that argv points into, so it must outlive the parsing. The first entry takes
    // the place of the program's name, which a parser of main's arguments does not read as an
    // option.
    QList<QByteArray> bytes{"vantrel"};
    for (const QString &argument : arguments)
        bytes << argument.toUtf8();
    std::vector<const char *> argv;
    for (const QByteArray &argument : bytes)
        argv.push_back(argument.constData());

    const cli::CommandLine commandLine = cli::parseCommandLine(int(argv.size()), argv.data());
    QCOMPARE(commandLine.action, Action::StartWindows);
    QCOMPARE(commandLine.reduceMotion, reduceMotion);
    QCOMPARE(commandLine.platform, platform);
    // QByteArray compares a null value equal to an empty one, so the comparison above cannot tell
    // an option that was not given from one with an empty value. This line can, and the same goes
    // for the display below.
    QCOMPARE(commandLine.platform.isNull(), platform.isNull());
    QCOMPARE(commandLine.display, display);
    QCOMPARE(commandLine.display.isNull(), display.isNull());
    QCOMPARE(commandLine.highContrast, highContrast);
}

void TestCommandLine::qtOptionsReachQt_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("-platform") << QStringLiteral("-platform");
    QTest::newRow("--platform") << QStringLiteral("--platform");
}

void TestCommandLine::qtOptionsReachQt()
{
    if (VANTREL_WINDOWS_APART)
        QSKIP("the console program hands Qt's options to the windows' own (tst_startwindows)");
    QFETCH(QString, option);
    // A platform that does not exist gets as far as Qt, which refuses it
    // by name: the option was handed on, neither taken as a usage error
    // nor missed on the way, where no display would have ended the start.
    const Run result = run({option, "vantrel-no-such-platform"});
    // Qt aborts when it cannot load a platform, which counts as a crash here, so a crash is
    // accepted. The status is looked at only when there was none, to rule out that the parser
    // turned the option down as a usage error.
    QVERIFY(result.crashed || result.status != cli::usageErrorStatus);
    QVERIFY2(result.err.contains("\"vantrel-no-such-platform\""), result.err.constData());
    QVERIFY(result.out.isEmpty());
}

// Command lines that end without a window: help and version with status 0 on standard output,
// usage errors with status 2 on standard error. An empty column means that the stream has to stay
// empty.
void TestCommandLine::exits_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");   // the start of standard output
    QTest::addColumn<QByteArray>("error"); // the first line of standard error

    const QByteArray usage =
        "Usage: vantrel [--reduce-motion] [--high-contrast] [Qt window options]\n"
        "       vantrel --explain [--json] [NAME...]\n";
    QTest::newRow("-h") << QStringList{"-h"} << 0 << usage << QByteArray();
    QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << QByteArray();
    // Help wins over everything else on the line: the name X is not explained, and --json changes
    // nothing in the output.
    QTest::newRow("help with other options")
        << QStringList{"--explain", "--json", "--help", "X"} << 0 << usage << QByteArray();
    QTest::newRow("-v") << QStringList{"-v"} << 0 << QByteArray("vantrel " VANTREL_VERSION "\n")
                        << QByteArray();
    QTest::newRow("--version") << QStringList{"--version"} << 0
                               << QByteArray("vantrel " VANTREL_VERSION "\n") << QByteArray();
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << QByteArray()
                                    << QByteArray("vantrel: Unknown option 'bogus'.");
    // The word after a single dash is read as one option. Were it read as a cluster of one-letter
    // options, the message would name a single letter instead of the whole word.
    QTest::newRow("unknown single-dash word")
        << QStringList{"-frobnicate"} << 2 << QByteArray()
        << QByteArray("vantrel: Unknown option 'frobnicate'.");
    QTest::newRow("unknown option beside --explain")
        << QStringList{"--explain", "-x", "Jane"} << 2 << QByteArray()
        << QByteArray("vantrel: Unknown option 'x'.");
    QTest::newRow("Qt option without its value")
        << QStringList{"-platform"} << 2 << QByteArray()
        << QByteArray("vantrel: Missing value after '-platform'.");
    QTest::newRow("-platform=NAME, which Qt would not take")
        << QStringList{"-platform=offscreen"} << 2 << QByteArray()
        << QByteArray("vantrel: Qt takes the value of -platform as the next argument.");
    // Given with two dashes but named with one in the message, which shows the option's own
    // spelling and not the argument as typed. The value is left out of the message too.
    QTest::newRow("--display=DISPLAY, which Qt would not take")
        << QStringList{"--display=:1"} << 2 << QByteArray()
        << QByteArray("vantrel: Qt takes the value of -display as the next argument.");
    QTest::newRow("value given to a switch")
        << QStringList{"--explain=yes"} << 2 << QByteArray()
        << QByteArray("vantrel: Unexpected value after '--explain'.");
    QTest::newRow("a name without --explain")
        << QStringList{"Jane"} << 2 << QByteArray()
        << QByteArray("vantrel: Unexpected argument 'Jane'; names are explained with --explain.");
    // ESC ] 0 ; up to BEL is the sequence with which a terminal is given a new window title.
    // Printed raw, the message would act on the terminal instead of showing what was typed.
    QTest::newRow("control characters in an unknown option are escaped")
        << QStringList{"--bogus\x1b]0;x\x07"} << 2 << QByteArray()
        << QByteArray("vantrel: Unknown option 'bogus\\x1b]0;x\\x07'.");
    // The newline comes out as \x0a, which keeps the message on one line; the test compares all of
    // standard error and expects exactly this line and the hint.
    QTest::newRow("control characters in a stray argument are escaped")
        << QStringList{"Ja\nne"} << 2 << QByteArray()
        << QByteArray("vantrel: Unexpected argument 'Ja\\x0ane'; names are explained with "
                      "--explain.");
    QTest::newRow("--json without --explain") << QStringList{"--json"} << 2 << QByteArray()
                                              << QByteArray("vantrel: --json goes with --explain.");
}

void TestCommandLine::exits()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, error);

    const Run result = run(arguments);
    QVERIFY(!result.crashed);
    QCOMPARE(result.status, status);
    // The expected text is only the start of the output, and every output starts with an empty
    // text. An empty expectation therefore needs a comparison of its own, or unwanted output would
    // pass.
    if (out.isEmpty())
        QCOMPARE(result.out, QByteArray());
    else
        QVERIFY2(result.out.startsWith(out), result.out.constData());
    if (error.isEmpty()) {
        QCOMPARE(result.err, QByteArray());
    } else {
        // One line saying what is wrong, and the usual hint.
        QCOMPARE(result.err, error + "\nTry 'vantrel --help' for more information.\n");
    }
}

void TestCommandLine::helpListsEveryOption()
{
    const Run result = run({"--help"});
    QCOMPARE(result.status, 0);
    const QString help = QString::fromUtf8(result.out);
    // The program's own usage lines instead of the parser's, then at once
    // what the program does.
    QVERIFY2(help.startsWith(QLatin1String(
                 "Usage: vantrel [--reduce-motion] [--high-contrast] [Qt window options]\n"
                 "       vantrel --explain [--json] [NAME...]\n"
                 "Works out the personality number")),
             result.out.constData());
    // The short and the long form are looked for as one string, so the help must list them
    // together and not merely mention both somewhere.
    for (const char *option : {"-h, --help", "-v, --version", "--reduce-motion", "--high-contrast",
                               "--explain", "--json", "NAME"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
    QVERIFY(
        help.contains(QLatin1String("Do not animate: no flashing colours or changing shapes.")));
    // The key that stops the flashing once the windows are up.
    QVERIFY(help.contains(QLatin1String("F2 in any of them holds every window still")));
    // Qt documents its own options; the help only points at them.
    QVERIFY(!help.contains(QLatin1String("--platformtheme")));
    // Whole in a console of 80 columns, whose last column stays free.
    for (const QString &line : help.split(QLatin1Char('\n')))
        QVERIFY2(line.size() <= 79, qPrintable(line));
}

// Reads and writes that fail. Standard error is compared whole, so each failure must be reported
// exactly once, with nothing after it.
void TestCommandLine::streamErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");    // standard input from a file of these bytes
    QTest::addColumn<bool>("inputDirectory"); // standard input from a directory instead
    QTest::addColumn<QString>("output");      // standard output to this file, if any
    QTest::addColumn<QByteArray>("error");    // all of standard error

    const QByteArray full = "vantrel: standard output: No space left on device\n";
    // Far more output than any buffer holds, and a name at the end that
    // would be reported if the names went on being explained after the
    // first failed write.
    const QByteArray manyNames = QByteArray("Jane Doe\n").repeated(20000) + "R2D2\n";
    QStringList manyArguments;
    for (int i = 0; i < 2000; ++i)
        manyArguments << QStringLiteral("Jane Doe");
    // The digits make this name one that is refused with a message of its own. If the program went
    // on after the failed write, that message would be a second line on standard error, and the
    // comparison would fail.
    manyArguments << QStringLiteral("R2D2");

    QTest::newRow("help into a full disk")
        << QStringList{"--help"} << QByteArray() << false << "/dev/full" << full;
    QTest::newRow("version into a full disk")
        << QStringList{"--version"} << QByteArray() << false << "/dev/full" << full;
    // One name's output is small enough to stay in a buffer, so writing it appears to succeed and
    // the full disk shows only when the buffer is flushed. A program that did not check the flush
    // would end with status 0 and lose the output in silence.
    QTest::newRow("one name as text, failing only when flushed")
        << QStringList{"--explain", "Jane"} << QByteArray() << false << "/dev/full" << full;
    QTest::newRow("one name as JSON, failing only when flushed")
        << QStringList{"--explain", "--json", "Jane"} << QByteArray() << false << "/dev/full"
        << full;
    QTest::newRow("names as text stop at the first failed write")
        << QStringList{"--explain"} << manyNames << false << "/dev/full" << full;
    QTest::newRow("names as JSON stop at the first failed write")
        << QStringList{"--explain", "--json"} << manyNames << false << "/dev/full" << full;
    QTest::newRow("arguments stop at the first failed write")
        << QStringList{"--explain"} + manyArguments << QByteArray() << false << "/dev/full" << full;
    // A directory can be opened for reading, but the read itself fails. That must not pass for the
    // end of the input, since an empty input is no error and ends with status 0.
    QTest::newRow("a directory as standard input")
        << QStringList{"--explain"} << QByteArray() << true << QString()
        << QByteArray("vantrel: standard input: Is a directory\n");
    QTest::newRow("a directory as standard input, JSON")
        << QStringList{"--explain", "--json"} << QByteArray() << true << QString()
        << QByteArray("vantrel: standard input: Is a directory\n");
}

void TestCommandLine::streamErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(bool, inputDirectory);
    QFETCH(QString, output);
    QFETCH(QByteArray, error);

    // /dev/full refuses every write with "no space left", but not every system has it. The rows
    // without an output file do not depend on it and still run.
    if (!output.isEmpty() && !QFile::exists(output))
        QSKIP("no device here that is always full");
    if (inputDirectory && !VANTREL_DIRECTORY_AS_INPUT)
        QSKIP("a directory cannot be a program's standard input here");
    // Serves two kinds of rows: the folder itself is the standard input of the directory rows, and
    // names.txt inside it is that of the rows with many names. It is removed with all it holds
    // when the test returns.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Redirected files{inputDirectory ? folder.path() : QString(), output};
    if (!input.isEmpty()) {
        // From a file rather than the pipe that run would write to: the program is expected to
        // stop before it has read all the names, which would leave the test writing to a pipe
        // nobody reads.
        files.in = folder.filePath(QStringLiteral("names.txt"));
        QFile file(files.in);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(input), input.size());
    }
    const Run result = run(arguments, {}, program, files);
    QVERIFY(!result.crashed);
    QCOMPARE(result.err, error);
    // Status 1 tells a failure during the work from the 2 of a command line that was wrong from
    // the start.
    QCOMPARE(result.status, 1);
    // Tells something for the directory rows only. In the others the output went to the device, so
    // there is nothing to read back here.
    QCOMPARE(result.out, QByteArray());
}

void TestCommandLine::explainedAsText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("ignored");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("reduction");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("heading"); // the name's line, when it is not the name as given

    // The values add up to the total, 1+1+5+5+0+4+7+5 = 28, and the digits are added until one is
    // left: 2+8 = 10, then 1+0 = 1. The space is listed with the letters, with the value 0.
    QTest::newRow("two-digit sum reduced again")
        << "Jane Doe"
        << "J=1 A=1 N=5 E=5 space=0 D=4 O=7 E=5" << QString() << "28"
        << "28 \u2192 10 \u2192 1" << 1 << QString();
    QTest::newRow("lower case is valued as upper case")
        << "mary ann"
        << "M=4 A=1 R=2 Y=1 space=0 A=1 N=5 N=5" << QString() << "19"
        << "19 \u2192 10 \u2192 1" << 1 << QString();
    QTest::newRow("one-digit sum")
        << "John Smith"
        << "J=1 O=7 H=5 N=5 space=0 S=3 M=4 I=1 T=4 H=5" << QString() << "35"
        << "35 \u2192 8" << 8 << QString();
    // With 1+2 = 3 there is nothing to reduce, and the reduction is the total alone, without an
    // arrow.
    QTest::newRow("one-digit total is the number") << "AB"
                                                   << "A=1 B=2" << QString() << "3"
                                                   << "3" << 3 << QString();
    // The ignored letter still takes up a position, the third, but adds nothing: 7+7+0+3+4+1+4+5 =
    // 31.
    QTest::newRow("characters outside ASCII are ignored") << "Zo\u00eb Smith"
                                                          << "Z=7 O=7 space=0 S=3 M=4 I=1 T=4 H=5"
                                                          << "\u00eb at 3"
                                                          << "31"
                                                          << "31 \u2192 4" << 4 << QString();
    // The name appears in two forms: escaped as \x09 in the heading, where it stands inside the
    // text, and as U+0009 in the list of ignored characters, where a raw Tab could not be seen.
    QTest::newRow("Tab is ignored, and named by its code") << "Al\tBo"
                                                           << "A=1 L=3 B=2 O=7"
                                                           << "U+0009 at 3"
                                                           << "13"
                                                           << "13 \u2192 4" << 4 << "Al\\x09Bo";
    // The characters are A, l, the emoji, B, the accented letter and o, so the accented letter is
    // the fifth. Counted in UTF-16 units, where the emoji takes two, it would be reported at 6.
    QTest::newRow("a character of two UTF-16 units is ignored once, and counted once")
        << "Al\U0001F600B\u00e9o"
        << "A=1 L=3 B=2 O=7"
        << "\U0001F600 at 3, \u00e9 at 5"
        << "13"
        << "13 \u2192 4" << 4 << QString();
    // QString's UTF-8 and UTF-16 conversions drop a U+FEFF at the start,
    // so these rows are written as QStringLiteral.
    QTest::newRow("a zero-width no-break space is shown as given")
        << QStringLiteral("Al\uFEFFBo") << "A=1 L=3 B=2 O=7" << QStringLiteral("\uFEFF at 3")
        << "13"
        << "13 \u2192 4" << 4 << QString();
    // In UTF-16, U+FFFE at the start looks like a byte-order mark in the opposite byte order. A
    // conversion that heeds it would swap the bytes of every unit after it and turn the name into
    // other characters.
    QTest::newRow("U+FFFE first does not turn the name round")
        << QStringLiteral("\uFFFEAl Bo") << "A=1 L=3 space=0 B=2 O=7"
        << QStringLiteral("\uFFFE at 1") << "13"
        << "13 \u2192 4" << 4 << QString();
    // The two characters sit on either side of a boundary: the C1 controls end at U+009F, which is
    // escaped, and U+00A0 comes right after them and is shown as it is, although it is ignored
    // just the same.
    QTest::newRow("C1 controls are named by their code, a no-break space is not")
        << "Al\u009fB\u00a0o"
        << "A=1 L=3 B=2 O=7"
        << "U+009F at 3, \u00a0 at 5"
        << "13"
        << "13 \u2192 4" << 4 << "Al\\x9fB\u00a0o";
    // The heading is the whole name, however long, unlike the quote of a
    // name that cannot be explained.
    QTest::newRow("a long name with a control character is headed whole")
        << QString(45, QLatin1Char('A')) + "\tBo"
        << QStringList(45, QStringLiteral("A=1")).join(QLatin1Char(' ')) + " B=2 O=7"
        << "U+0009 at 46"
        << "54"
        << "54 \u2192 9" << 9 << QString(45, QLatin1Char('A')) + "\\x09Bo";
    QTest::newRow("U+FFFE first does not turn an escaped heading round")
        << QStringLiteral("\uFFFEAl\tBo") << "A=1 L=3 B=2 O=7"
        << QStringLiteral("\uFFFE at 1, U+0009 at 4") << "13"
        << "13 \u2192 4" << 4 << QStringLiteral("\uFFFEAl\\x09Bo");
    // Decoding takes the first U+FEFF of an argument for a byte-order mark;
    // the one after it is the name's first character.
    QTest::newRow("a U+FEFF that begins the name stays in an escaped heading")
        << QStringLiteral("\uFEFF\uFEFFAl\tBo") << "A=1 L=3 B=2 O=7"
        << QStringLiteral("\uFEFF at 1, U+0009 at 4") << "13"
        << "13 \u2192 4" << 4 << QStringLiteral("\uFEFFAl\\x09Bo");
}

void TestCommandLine::explainedAsText()
{
    QFETCH(QString, name);
    QFETCH(QString, letters);
    QFETCH(QString, ignored);
    QFETCH(QString, total);
    QFETCH(QString, reduction);
    QFETCH(int, number);
    QFETCH(QString, heading);

    const Run result = run({"--explain", name});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.err, QByteArray());
    const QMap<QString, QString> fields = textFields(result.out);
    // A null heading in a row means that the name is printed as given. Rows with control
    // characters spell out the escaped form instead.
    QCOMPARE(fields.value("name"), heading.isNull() ? name : heading);
    QCOMPARE(fields.value("Letters"), letters);
    // When nothing is ignored the program prints no such line. The lookup then gives a null
    // string, which equals the empty expectation of the row.
    QCOMPARE(fields.value("Ignored"), ignored);
    QCOMPARE(fields.value("Total"), total);
    QCOMPARE(fields.value("Reduction"), reduction);
    QCOMPARE(fields.value("Number"), QString::number(number));
    // Not a terminal: the description stays one line, unchanged.
    QCOMPARE(fields.value("description"), textFor(number));
}

void TestCommandLine::oneNameAsText()
{
    // Compares the output as a whole, byte for byte once decoded. This holds the order of the
    // lines and the column layout that textFields relies on when it cuts labels and values at
    // fixed places, and shows that no Ignored line appears when there is nothing to list.
    const Run result = run({"--explain", "Jane Doe"});
    QCOMPARE(result.status, 0);
    QCOMPARE(QString::fromUtf8(result.out),
             QStringLiteral("Jane Doe\n"
                            "  Letters   J=1 A=1 N=5 E=5 space=0 D=4 O=7 E=5\n"
                            "  Total     28\n"
                            "  Reduction 28 \u2192 10 \u2192 1\n"
                            "  Number    1\n"
                            "  ") +
                 textFor(1) + QLatin1Char('\n'));
}

void TestCommandLine::namesAreSeparatedByABlankLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");

    QTest::newRow("two names") << QStringList{"Ann", "Bo"} << QByteArray();
    // The refusal goes to standard error, so on standard output Ann and Bo follow each other. The
    // blank line has to belong to the step from one result to the next; printed after every name
    // given, it would appear twice here.
    QTest::newRow("a name refused between them leaves one blank line")
        << QStringList{"Ann", "R2D2", "Bo"} << QByteArray();
    QTest::newRow("from standard input") << QStringList{} << QByteArray("Ann\n\nBo\n");
}

void TestCommandLine::namesAreSeparatedByABlankLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);

    const Run ann = run({"--explain", "Ann"});
    const Run bo = run({"--explain", "Bo"});
    // Makes sure the reference output is a real result that ends its own line. Otherwise two empty
    // outputs could agree, or the blank line compared below could be part of a result.
    QVERIFY(ann.out.startsWith("Ann\n"));
    QVERIFY(ann.out.endsWith(".\n"));
    const Run both = run(QStringList{"--explain"} + arguments, input);
    QCOMPARE(both.out, ann.out + "\n" + bo.out);
}

void TestCommandLine::explainedAsJson_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("letterCount");
    QTest::addColumn<QList<int>>("ignoredPositions");
    QTest::addColumn<int>("total");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<int>("number");

    QTest::newRow("Jane Doe") << "Jane Doe" << 8 << QList<int>{} << 28 << QList<int>{28, 10, 1}
                              << 1;
    // Four spaces and three letters make seven entries, so the name is not trimmed. The spaces are
    // worth 0 and the total is that of the letters, 1+5+5 = 11.
    QTest::newRow("spaces around the name count as spaces")
        << "  Ann  " << 7 << QList<int>{} << 11 << QList<int>{11, 2} << 2;
    // The emoji is the fifth character and the accented letter the eighth; in UTF-16 units the
    // latter would be the ninth. The seven entries are five letters and two spaces: 1+5+5+0+0+3+5
    // = 19.
    QTest::newRow("positions count characters, not UTF-16 units")
        << "Ann \U0001F600 L\u00e9e" << 7 << QList<int>{5, 8} << 19 << QList<int>{19, 10, 1} << 1;
    QTest::newRow("a zero-width no-break space and U+FFFE are characters like any")
        << QStringLiteral("\uFFFEAl\uFEFFBo") << 4 << QList<int>{1, 4} << 13 << QList<int>{13, 4}
        << 4;
    // No more than 250 letters are taken in. Each F is worth 8, so the total stops at 250 times 8
    // = 2000, and the characters from 251 on are reported as ignored though they are letters.
    QTest::newRow("letters past the 250th find the log full") << QString(300, QLatin1Char('F'))
                                                              << 250 <<
        [] {
            QList<int> positions;
            for (int p = 251; p <= 300; ++p)
                positions << p;
            return positions;
        }() << 2000 << QList<int>{2000, 2} << 2;
    // The first letter is changed to an A to get a total that takes two reductions: 1 plus 249
    // times 8 is 1993, then 1+9+9+3 = 22, then 2+2 = 4. All positions from 251 to the last one are
    // ignored.
    QTest::newRow("the longest name the box holds")
        << QString(cli::longestName, QLatin1Char('P')).replace(0, 1, QLatin1Char('A')) << 250 <<
        [] {
            QList<int> positions;
            for (int p = 251; p <= cli::longestName; ++p)
                positions << p;
            return positions;
        }()
        << 1993 << QList<int>{1993, 22, 4} << 4;
}

// Checks the JSON against the name itself and not just against the row: the letters and the
// ignored characters together must account for every character exactly once, and their values must
// be the engine's. At the end the computation is run in this process for the same name.
void TestCommandLine::explainedAsJson()
{
    QFETCH(QString, name);
    QFETCH(int, letterCount);
    QFETCH(QList<int>, ignoredPositions);
    QFETCH(int, total);
    QFETCH(QList<int>, steps);
    QFETCH(int, number);

    // Meant for the longest name, which some platforms cannot pass as an argument. The standard
    // input tests send names of that length through a pipe, where this limit does not apply.
    if (!fitsTheCommandLine({"--explain", "--json", name}))
        QSKIP("the name does not fit this platform's command line");
    const Run result = run({"--explain", "--json", name});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.err, QByteArray());
    const QList<QJsonObject> objects = jsonLines(result.out);
    QCOMPARE(objects.size(), 1);
    const QJsonObject &object = objects.first();

    QCOMPARE(object.value("name").toString(), name);
    // Every character of the name is a letter or ignored, found at its
    // position as a person counts: one a character.
    const std::u32string characters = name.toStdU32String();
    // Gathers the positions of the letters first and those of the ignored characters after them,
    // to be sorted and checked for gaps and repeats further down.
    QList<int> positions;
    const QJsonArray letters = object.value("letters").toArray();
    QCOMPARE(letters.size(), letterCount);
    int sum = 0;
    for (const QJsonValue &value : letters) {
        const QString c = value["char"].toString();
        // Has to come before the value is looked up, which takes the first unit of the string and
        // would read past the end of an empty one.
        QCOMPARE(c.size(), 1);
        const auto expected = engine::letterValueOf(char(c.at(0).unicode()));
        QVERIFY(expected.has_value());
        QCOMPARE(value["value"].toInt(-1), int(*expected));
        const int position = value["position"].toInt();
        // A missing position reads as 0 and fails here. The check also guards the next line, which
        // uses the position less one as an index.
        QVERIFY(position >= 1 && position <= int(characters.size()));
        // Letters are reported in upper case whatever the name holds, so the name's character is
        // raised before the comparison: the l of "Al" is reported as L at position 2.
        QCOMPARE(characterText(characters[position - 1]).toUpper(), c);
        positions << position;
        sum += *expected;
    }
    QList<int> ignored;
    for (const QJsonValue &value : object.value("ignored").toArray()) {
        const int position = value["position"].toInt();
        QVERIFY(position >= 1 && position <= int(characters.size()));
        // Held in the bytes: Qt's parser drops a U+FEFF that begins a string.
        const QByteArray member = "{\"char\":\"" +
                                  characterText(characters[position - 1]).toUtf8() +
                                  "\",\"position\":" + QByteArray::number(position) + "}";
        QVERIFY2(result.out.contains(member), member.constData());
        ignored << position;
    }
    // Compared before the sort below, so the ignored characters must also be reported in the order
    // in which they stand in the name.
    QCOMPARE(ignored, ignoredPositions);
    positions += ignored;
    std::sort(positions.begin(), positions.end());
    // Once sorted, the positions must read 1, 2, 3 and so on. A character reported twice or left
    // out shifts an entry and fails here; one missing at the end leaves no gap and is caught by
    // the count that follows.
    for (qsizetype i = 0; i < positions.size(); ++i)
        QCOMPARE(positions[i], int(i + 1));
    QCOMPARE(positions.size(), qsizetype(characters.size()));
    QCOMPARE(object.value("total").toInt(-1), total);
    // The values as printed must add up to the total as printed, so a reader can check the sum
    // from the output alone.
    QCOMPARE(sum, total);
    QCOMPARE(integers(object.value("steps")), steps);
    QCOMPARE(object.value("number").toInt(-1), number);
    QCOMPARE(object.value("text").toString(), textFor(number));

    // The window's own computation gives the same number for the same text.
    engine::Module1 state;
    engine::reset(state);
    QCOMPARE(engine::okayComputation(state, name.toStdU16String()), engine::OkayResult::Computed);
    QCOMPARE(int(state.nameTotal), total);
    QCOMPARE(int(state.personalityNo), number);
}

// Sends thousands of made-up names through the program in one go and compares its lines with those
// that the engine and QJsonDocument give in this process. Refused names add nothing to the
// expected output; their messages go to standard error, which this test does not compare.
void TestCommandLine::jsonIsWhatQJsonDocumentWrites()
{
    // Names drawn from a fixed sequence: letters and spaces, characters
    // the key filter passes by (outside ASCII, Tab, C1 controls, a
    // zero-width no-break space, U+FFFE, pairs of UTF-16 units), now and
    // then one it refuses, and lengths past the 250 logged letters.
    const QStringList pieces{"A",
                             "b",
                             "Z",
                             "q",
                             " ",
                             "A",
                             "m",
                             "Y",
                             " ",
                             "\t",
                             "\u00e9",
                             "\u20ac",
                             "\U0001F600",
                             QStringLiteral("\uFEFF"),
                             QStringLiteral("\uFFFE"),
                             "\u0085",
                             "\u2028",
                             "\u00a0"};
    // Characters that make the program refuse a whole name. The quote and the backslash would need
    // escaping in JSON, but a name that holds one never gets that far.
    const QStringList refused{"\"", "\\", "-", "1", "\x1b", "\x7f"};
    // A fixed start, so that a failure comes back with the same names when the test is run again.
    quint32 state = 16;
    // A linear congruential generator whose state wraps at 32 bits, as unsigned arithmetic does.
    // The low bits of such a generator repeat after short periods, so the lowest eight are dropped
    // before the remainder is taken. The result lies between 0 and n-1, and n must not be 0.
    const auto next = [&state](quint32 n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    QByteArray input;
    QByteArray expected;
    int explained = 0;
    for (int i = 0; i < 3000; ++i) {
        // About one name in ten has 240 to 269 pieces, on both sides of the 250 letters that are
        // logged; the others have 1 to 30. The length is never 0, which the insertion below counts
        // on when it draws a place in the name.
        const quint32 length = next(10) == 0 ? 240 + next(30) : 1 + next(30);
        QString name;
        for (quint32 k = 0; k < length; ++k)
            name += pieces[qsizetype(next(quint32(pieces.size())))];
        if (next(10) == 0)
            name.insert(qsizetype(next(quint32(name.size()))),
                        refused[qsizetype(next(quint32(refused.size())))]);
        const QByteArray line = name.toUtf8();
        input += line + '\n';
        if (std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; }))
            continue; // blank lines are skipped
        // Decoded as the program decodes a line, which drops a U+FEFF at
        // its start.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(line);
        const engine::Explanation explanation = engine::explainName(decoded.toStdU16String());
        // The program's own rule for what it explains: a name the engine computes but whose total
        // is 0, such as one of ignored characters alone, is reported as having no letters and
        // gives no JSON.
        if (explanation.result == engine::OkayResult::Computed && explanation.nameTotal > 0) {
            expected += writtenByQJsonDocument(decoded);
            ++explained;
        }
    }
    // Guards against a test that proves nothing: if a change to the pieces or to the engine had
    // nearly every name refused, the two outputs could agree while hardly any names were compared.
    QVERIFY(explained > 1000);

    const Run result = run({"--explain", "--json"}, input);
    const QByteArrayList lines = result.out.split('\n');
    const QByteArrayList expectedLines = expected.split('\n');
    // Line by line, so that a failure shows the first name that differs and not two outputs of
    // thousands of lines. The shorter list sets the end, which keeps both lookups in range; lines
    // missing or left over are caught by the count below.
    for (qsizetype i = 0; i < std::min(lines.size(), expectedLines.size()); ++i)
        QCOMPARE(lines[i], expectedLines[i]);
    QCOMPARE(lines.size(), expectedLines.size());
}

// Names given as arguments are quoted in the message, since they have no line number to be found
// by. Each row has at least one that is refused, so the status is 1 throughout, even where other
// names are explained.
void TestCommandLine::namesThatCannotBeExplained_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("explained");
    QTest::addColumn<QByteArray>("errors");

    QTest::newRow("a forbidden character, the others still explained")
        << QStringList{"Jane", "Jane-Doe", "Mary"} << QStringList{"Jane", "Mary"}
        << QByteArray("vantrel: \"Jane-Doe\": '-' at position 5 is not allowed in a name\n");
    QTest::newRow("a digit") << QStringList{"R2D2"} << QStringList{}
                             << QByteArray("vantrel: \"R2D2\": '2' at position 2 is not "
                                           "allowed in a name\n");
    // The search stops at the apostrophe, and the dash at position 7 is not mentioned. The
    // apostrophe itself is put between double quotes, as three single ones in a row could not be
    // read.
    QTest::newRow("the first forbidden character is named")
        << QStringList{"O'Neil-Smith"} << QStringList{}
        << QByteArray("vantrel: \"O'Neil-Smith\": \"'\" at position 2 is not allowed in a name\n");
    // The full stop is the fourth character but the fifth byte, as the accented letter takes two
    // bytes in UTF-8.
    QTest::newRow("position counts characters outside ASCII")
        << QStringList{"Zo\u00eb.Ann"} << QStringList{}
        << QByteArray("vantrel: \"Zo\xc3\xab.Ann\": '.' at position 4 is not allowed in a name\n");
    QTest::newRow("a character of two UTF-16 units is quoted once and counted once")
        << QStringList{"\U0001F600-"} << QStringList{}
        << QByteArray("vantrel: \"\xf0\x9f\x98\x80-\": '-' at position 2 is not allowed in a "
                      "name\n");
    // The name is quoted with \x1b in the place of the character, and the character complained
    // about is named by its code. Neither form sends the escape character to the terminal.
    QTest::newRow("a control character is escaped")
        << QStringList{"Jane\x1b"} << QStringList{}
        << QByteArray("vantrel: \"Jane\\x1b\": U+001B at position 5 is not allowed in a name\n");
    // An empty argument was given on purpose and is reported, and so are spaces alone in the next
    // row. Among the lines of standard input, both are blank lines and are skipped without a word.
    QTest::newRow("empty") << QStringList{""} << QStringList{}
                           << QByteArray("vantrel: \"\": no letters in the name\n");
    QTest::newRow("spaces only") << QStringList{"   "} << QStringList{}
                                 << QByteArray("vantrel: \"   \": no letters in the name\n");
    QTest::newRow("ignored characters only")
        << QStringList{"\u00e9\u00e8"} << QStringList{}
        << QByteArray("vantrel: \"\xc3\xa9\xc3\xa8\": no letters in the name\n");
    QTest::newRow("DEL is escaped as a control character")
        << QStringList{"Ann\x7f"} << QStringList{}
        << QByteArray("vantrel: \"Ann\\x7f\": U+007F at position 4 is not allowed in a name\n");
    // This row and the next hold the limit from both sides: 40 characters are quoted in full
    // without dots, and with 41 the first 40 are followed by three. The position always refers to
    // the whole name, so it can lie beyond what is quoted.
    QTest::newRow("a name of 40 characters is quoted whole")
        << QStringList{QString(39, QLatin1Char('A')) + "-"} << QStringList{}
        << "vantrel: \"" + QByteArray(39, 'A') +
               "-\": '-' at position 40 is not allowed in a name\n";
    QTest::newRow("a name of 41 characters is quoted cut to 40")
        << QStringList{QString(40, QLatin1Char('A')) + "-"} << QStringList{}
        << "vantrel: \"" + QByteArray(40, 'A') +
               "...\": '-' at position 41 is not allowed in a name\n";
    // The emoji is the fortieth character and takes UTF-16 units 40 and 41. A cut after 40 units
    // would leave half of it, which is no valid text; counted in characters, the cut falls behind
    // it.
    QTest::newRow("a character of two UTF-16 units across the cut is quoted whole")
        << QStringList{QString(39, QLatin1Char('A')) + "\U0001F600-"} << QStringList{}
        << "vantrel: \"" + QByteArray(39, 'A') +
               "\xf0\x9f\x98\x80...\": '-' at position 41 is not allowed in a name\n";
    QTest::newRow("U+FFFE first does not turn the quote round")
        << QStringList{QStringLiteral("\uFFFEJo-")} << QStringList{}
        << QByteArray("vantrel: \"\xef\xbf\xbeJo-\": '-' at position 4 is not allowed in a name\n");
    // Decoding takes the first of the two U+FEFF for a byte-order mark. The second stays as the
    // name's first character, which is why it appears in the quote and the dash stands at 4 and
    // not at 3.
    QTest::newRow("a U+FEFF that begins the name stays in the quote")
        << QStringList{QStringLiteral("\uFEFF\uFEFFJo-")} << QStringList{}
        << QByteArray("vantrel: \"\xef\xbb\xbfJo-\": '-' at position 4 is not allowed in a name\n");
    // The length is complained about although the letters themselves are fine, and the quote is
    // cut so that the message does not repeat all 32768 of them.
    QTest::newRow("too long, quoted short")
        << QStringList{QString(cli::longestName + 1, QLatin1Char('A'))} << QStringList{}
        << "vantrel: \"" + QByteArray(40, 'A') + "...\": longer than 32767 characters\n";
    // Without the two dashes before it, -Ann would be an unknown option and end with status 2.
    // After them it is a name, though the dash in it is still not allowed.
    QTest::newRow("a name after -- may begin with a dash")
        << QStringList{"--", "-Ann"} << QStringList{}
        << QByteArray("vantrel: \"-Ann\": '-' at position 1 is not allowed in a name\n");
}

void TestCommandLine::namesThatCannotBeExplained()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, explained);
    QFETCH(QByteArray, errors);

    if (!fitsTheCommandLine(QStringList{"--explain", "--json"} + arguments))
        QSKIP("the name does not fit this platform's command line");
    const Run result = run(QStringList{"--explain", "--json"} + arguments);
    QCOMPARE(result.status, 1);
    QCOMPARE(names(jsonLines(result.out)), explained);
    QCOMPARE(result.err, errors);
}

void TestCommandLine::argumentThatIsNotUtf8()
{
    if (!VANTREL_BYTE_ARGUMENTS)
        QSKIP("the arguments are UTF-16 here, never bytes that are not UTF-8");
    // QProcess takes its arguments as QString, which cannot carry a byte that is not valid text,
    // so a shell makes it: printf turns \377 into the byte FF. The program's path is passed as the
    // shell's $0, which saves quoting it in the script, and exec puts the program in the shell's
    // place, so the exit status is the program's own.
    const Run result = run({"-c", "exec \"$0\" --explain Jane \"$(printf 'Jo\\377')\"", program},
                           {}, QStringLiteral("/bin/sh"));
    QCOMPARE(result.status, 1);
    QCOMPARE(textFields(result.out).value("name"), QStringLiteral("Jane"));
    QCOMPARE(result.err, QByteArray("vantrel: \"Jo\xef\xbf\xbd\": not valid UTF-8\n"));
}

// Names read a line at a time. Messages give the line number instead of quoting the name, and one
// bad line changes the exit status without keeping the lines after it from being explained.
void TestCommandLine::standardInput_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("explained");
    QTest::addColumn<QByteArray>("errors");

    QTest::newRow("one name per line") << QByteArray("Jane Doe\nMary Ann\n") << 0
                                       << QStringList{"Jane Doe", "Mary Ann"} << QByteArray();
    QTest::newRow("last line without its end")
        << QByteArray("Jane\nMary") << 0 << QStringList{"Jane", "Mary"} << QByteArray();
    QTest::newRow("blank lines are skipped")
        << QByteArray("\n   \n\t\nJane\n\n") << 0 << QStringList{"Jane"} << QByteArray();
    // No names is not an error: status 0 and no output, unlike a standard input that cannot be
    // read.
    QTest::newRow("no input at all") << QByteArray() << 0 << QStringList{} << QByteArray();
    QTest::newRow("CR LF line ends")
        << QByteArray("Jane\r\nMary\r\n") << 0 << QStringList{"Jane", "Mary"} << QByteArray();
    // Blank lines give no result but are counted, so the number is the one an editor shows: the
    // empty second line makes this the third.
    QTest::newRow("a forbidden character is reported by its line")
        << QByteArray("Jane\n\nJo-Ann\nMary\n") << 1 << QStringList{"Jane", "Mary"}
        << QByteArray("vantrel: line 3: '-' at position 3 is not allowed in a name\n");
    // The length is given because the text would otherwise end at the NUL: the six bytes are J, a,
    // NUL, n, e and the newline.
    QTest::newRow("a NUL byte") << QByteArray("Ja\0ne\n", 6) << 1 << QStringList{}
                                << QByteArray("vantrel: line 1: U+0000 at position 3 is not "
                                              "allowed in a name\n");
    // Only a console's user ends the input with Ctrl+Z.
    QTest::newRow("a Ctrl+Z line in a pipe is a line like any other")
        << QByteArray("Jane\n\x1a\r\nMary\n") << 1 << QStringList{"Jane", "Mary"}
        << QByteArray("vantrel: line 2: U+001A at position 1 is not allowed in a name\n");
    // A CR is dropped only as part of a CR LF line end. Here another letter follows it, so it
    // stays in the name and is refused like other control characters.
    QTest::newRow("a lone CR is a character of the name")
        << QByteArray("Ja\rne\n") << 1 << QStringList{}
        << QByteArray("vantrel: line 1: U+000D at position 3 is not allowed in a name\n");
    QTest::newRow("ignored characters only") << QByteArray("\xc3\xa9\n") << 1 << QStringList{}
                                             << QByteArray("vantrel: line 1: no letters in the "
                                                           "name\n");
    QTest::newRow("a byte that is not UTF-8")
        << QByteArray("Jane\nJo\xff\nMary\n") << 1 << QStringList{"Jane", "Mary"}
        << QByteArray("vantrel: line 2: not valid UTF-8\n");
    // The two bytes are a longer form of the slash, which has a one-byte form. UTF-8 allows only
    // the shortest form, so the line is refused as a whole and not read as a slash.
    QTest::newRow("an overlong encoding") << QByteArray("\xc0\xaf\n") << 1 << QStringList{}
                                          << QByteArray("vantrel: line 1: not valid UTF-8\n");
    // These three bytes would stand for U+D800, half of a UTF-16 pair, which UTF-8 may not encode.
    QTest::newRow("an encoded surrogate") << QByteArray("Ann\xed\xa0\x80\n") << 1 << QStringList{}
                                          << QByteArray("vantrel: line 1: not valid UTF-8\n");
    // The byte C3 announces a second one, but the line ends first. The newline must not be taken
    // for the missing byte, or Ann would become part of the broken line.
    QTest::newRow("a sequence cut at the line end")
        << QByteArray("Zo\xc3\nAnn\n") << 1 << QStringList{"Ann"}
        << QByteArray("vantrel: line 1: not valid UTF-8\n");
    QTest::newRow("the longest line the box holds")
        << QByteArray(cli::longestName, 'A') + "\n"
        << 0 << QStringList{QString(cli::longestName, QLatin1Char('A'))} << QByteArray();
    // The line has 98301 bytes but 32767 characters, so a limit counted in bytes would refuse it
    // as too long. The error expected is the later one, that it has no letters, which shows that
    // the length was accepted.
    QTest::newRow("the longest line in characters of three bytes")
        << QByteArray("\xe2\x82\xac").repeated(cli::longestName) + "\n"
        << 1 << QStringList{} << QByteArray("vantrel: line 1: no letters in the name\n");
    QTest::newRow("one character too long")
        << "Jane\n" + QByteArray(cli::longestName + 1, 'A') + "\nMary\n"
        << 1 << QStringList{"Jane", "Mary"}
        << QByteArray("vantrel: line 2: longer than 32767 characters\n");
    // The reverse of the row before the last: with 65536 bytes this line is shorter than one that
    // was accepted in bytes, yet it is one character over. Checking bytes alone would let it
    // through.
    QTest::newRow("too long in characters of two bytes")
        << QByteArray("\xc3\xa9").repeated(cli::longestName + 1) + "\n"
        << 1 << QStringList{} << QByteArray("vantrel: line 1: longer than 32767 characters\n");
    // The CR comes right after the 98301 bytes that the longest accepted line can take. With an x
    // behind it, it is not part of a line end, so it counts as a character and the line is too
    // long.
    QTest::newRow("a CR where reading stops keeping a long line is not a line end")
        << QByteArray("\xe2\x82\xac").repeated(cli::longestName) + "\rx\n"
        << 1 << QStringList{} << QByteArray("vantrel: line 1: longer than 32767 characters\n");
    // The rest of a line that is too long has to be read and dropped up to its newline. If it were
    // taken up again as further lines, there would be more messages, and Jane would not be on the
    // second line.
    QTest::newRow("a line of eight megabytes")
        << QByteArray(8 << 20, 'A') + "\nJane\n"
        << 1 << QStringList{"Jane"}
        << QByteArray("vantrel: line 1: longer than 32767 characters\n");
}

void TestCommandLine::standardInput()
{
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QStringList, explained);
    QFETCH(QByteArray, errors);
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder does its work when the result is turned into a QString, so this has to happen
    // before hasError is asked. The text itself is not used.
    const QString decoded = utf8(input);
    if (utf8.hasError() && !VANTREL_UTF8_INPUT_ONLY)
        QSKIP("piped lines that are not UTF-8 are read in the system's code page here");

    const Run result = run({"--explain", "--json"}, input);
    QVERIFY(!result.crashed);
    QCOMPARE(result.status, status);
    QCOMPARE(names(jsonLines(result.out)), explained);
    QCOMPARE(result.err, errors);
}

// The lead "> " and the indent of two spaces both count towards the width, so at width 11 a line
// holds nine characters of text: "aaaa bbbb" fits exactly, and the next word starts a new line.
void TestCommandLine::wrapping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("wrapped");

    // A width of 0 turns wrapping off, and the text comes back with its double and trailing
    // spaces. The program's output away from a terminal depends on this, as a description must
    // stay on one line there.
    QTest::newRow("width 0 keeps one line, unchanged")
        << "one two  three " << 0 << "> one two  three ";
    QTest::newRow("fits") << "one two" << 20 << "> one two";
    QTest::newRow("breaks at the last space that fits")
        << "aaaa bbbb cccc dddd" << 11 << "> aaaa bbbb\n  cccc dddd";
    QTest::newRow("a line may fill the width exactly") << "aaaa bbbb" << 11 << "> aaaa bbbb";
    QTest::newRow("every space counts") << "a b c d" << 7 << "> a b c\n  d";
    QTest::newRow("the first line's lead counts") << "aa bb" << 5 << "> aa\n  bb";
    QTest::newRow("the next lines' indent counts") << "aa bb cc" << 5 << "> aa\n  bb\n  cc";
    // A word is never broken. It gets a line to itself that runs past the width, 14 columns where
    // 8 were asked for, and wrapping goes on normally after it.
    QTest::newRow("a word longer than the width stays whole")
        << "a bbbbbbbbbbbb c" << 8 << "> a\n  bbbbbbbbbbbb\n  c";
    QTest::newRow("sentences without a space between stay together")
        << "one.Two three" << 9 << "> one.Two\n  three";
}

void TestCommandLine::wrapping()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, wrapped);
    QCOMPARE(cli::wrapped(text, width, QStringLiteral("> "), QStringLiteral("  ")), wrapped);
}

void TestCommandLine::terminalOutputIsWrappedToItsWidth_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("width");
    QTest::newRow("80 columns") << 80 << 80;
    QTest::newRow("40 columns") << 40 << 40;
    // A new pseudo-terminal whose size nobody has set reports 0 columns. Taken literally that
    // would mean no wrapping at all, so the program has to put 80 in its place.
    QTest::newRow("a terminal that tells no width gets 80") << 0 << 80;
}

void TestCommandLine::terminalOutputIsWrappedToItsWidth()
{
    QFETCH(int, columns);
    QFETCH(int, width);
    // Long enough for its letters to need several lines even at 80 columns: 22 letters of three
    // characters, four times "space=0", 25 spaces between them and the 12 columns before them make
    // 131.
    const QString name = QStringLiteral("Jane Doe Smith Jones Brown");
    const std::optional<QByteArray> out = runOnTerminal(program, {"--explain", name}, columns);
    if (!out)
        QSKIP("no pseudo-terminal here");
    const QStringList lines = QString::fromUtf8(*out).split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), name);
    int number = 0;
    // True from the Letters line up to the Total line, so that the lines in between are known to
    // continue the letters.
    bool letters = false;
    int continued = 0;
    for (const QString &line : lines) {
        QVERIFY2(line.size() <= width, qPrintable(line));
        if (line.startsWith(QLatin1String("  Number ")))
            number = line.mid(12).toInt();
        // The letters take more than one line; the next ones line up
        // under the first value.
        if (line.startsWith(QLatin1String("  Letters "))) {
            letters = true;
        } else if (line.startsWith(QLatin1String("  Total "))) {
            letters = false;
        } else if (letters) {
            ++continued;
            QVERIFY2(line.startsWith(QString(12, QLatin1Char(' '))) && line.at(12) != ' ',
                     qPrintable(line));
        }
    }
    // Without a continued line the check of the indent would never have run and the test would
    // pass for nothing.
    QVERIFY(continued > 0);
    QCOMPARE(number, 7);
    // The description is the last paragraph, from its opening sentence on,
    // each line indented.
    const QString opening = QStringLiteral("  ") + textFor(number).section(QLatin1Char(' '), 0, 1);
    // Looks for the line that begins with the indent and the first two words of the description.
    // The check after the loop stops the test if there is none, before an empty rest could be
    // taken for a description.
    qsizetype start = 0;
    while (start < lines.size() && !lines[start].startsWith(opening))
        ++start;
    QVERIFY(start < lines.size());
    QStringList description;
    for (const QString &line : lines.mid(start)) {
        // The newline at the very end of the output leaves an empty piece behind.
        if (line.isEmpty())
            continue;
        QVERIFY(line.startsWith(QLatin1String("  ")));
        // Each line holds as many words as the width allows.
        if (!description.isEmpty())
            QVERIFY2(2 + description.last().size() + 1 + line.mid(2).section(' ', 0, 0).size() >
                         width,
                     qPrintable(description.last()));
        description << line.mid(2);
    }
    QVERIFY(description.size() > 1);
    // Joined again with single spaces, the lines must give back the whole text, so wrapping loses,
    // repeats and reorders no word. A break replaces the spaces around it, which is why the
    // expected text has its runs of spaces reduced to one.
    QCOMPARE(description.join(QLatin1Char(' ')), textFor(number).simplified());
}

void TestCommandLine::terminalLinesThatFitAreAsInAFile()
{
    // The Ignored line begins with a zero-width no-break space, which the
    // terminal's wrapping must keep like any other character.
    const QString name = QStringLiteral("Al\uFEFFBo Zo\u00eb");
    const std::optional<QByteArray> terminal = runOnTerminal(program, {"--explain", name}, 200);
    if (!terminal)
        QSKIP("no pseudo-terminal here");
    const Run file = run({"--explain", name});
    // Every line but the description, which is longer than the width.
    const QByteArrayList fileLines = file.out.split('\n').mid(0, 6);
    // Checked in the file's output first, as the comparison below would also hold if both outputs
    // had lost the zero-width character, here the bytes EF BB BF. The six lines are the name and
    // the five labelled ones, with Ignored as the third.
    QCOMPARE(fileLines.at(2), QByteArray("  Ignored   \xef\xbb\xbf at 3, \xc3\xab at 9"));
    QCOMPARE(terminal->split('\n').mid(0, 6), fileLines);
}

void TestCommandLine::terminalOfOneColumnGetsAWordALine()
{
    // The narrowest terminal there is, where nothing fits. Each word must still come out whole on
    // a line of its own, with the labels and indents kept, and the wrapping must come to an end.
    const std::optional<QByteArray> out = runOnTerminal(program, {"--explain", "Jo Al"}, 1);
    if (!out)
        QSKIP("no pseudo-terminal here");
    const QByteArrayList lines = out->split('\n');
    QCOMPARE(
        lines.mid(0, 11),
        (QByteArrayList{"Jo Al", "  Letters   J=1", "            O=7", "            space=0",
                        "            A=1", "            L=3", "  Total     12", "  Reduction 12",
                        "            \xe2\x86\x92", "            3", "  Number    3"}));
    // The first eleven lines are the name, five for the letters, one for the total, three for the
    // reduction and one for the number. The description follows, and its first two words are
    // enough to show that it too is broken at every space.
    const QByteArrayList words = textFor(3).toUtf8().split(' ');
    QCOMPARE(lines.mid(11, 2), (QByteArrayList{"  " + words[0], "  " + words[1]}));
}

void TestCommandLine::errorsKeepTheirPlaceAmongTheResults()
{
    const Run ann = run({"--explain", "--json", "Ann"});
    const Run bo = run({"--explain", "--json", "Bo"});
    Redirected merged;
    // Both streams go into one pipe, where the order of the bytes is the order in which the
    // program wrote them. Results are usually held in a buffer when they go to a pipe, so the
    // program has to flush them before it writes an error, or the message would come out ahead of
    // Ann's line.
    merged.errorsWithOutput = true;
    const Run result = run({"--explain", "--json"}, "Ann\nR2D2\nBo\n", program, merged);
    QCOMPARE(result.out,
             ann.out + "vantrel: line 2: '2' at position 2 is not allowed in a name\n" + bo.out);
}

void TestCommandLine::namesAreAnsweredAsTheyArrive()
{
    // A script may write a name and wait for its answer before the next.
    QProcess process;
    // The process is driven by hand here because run closes the input before it reads anything,
    // and this test needs the input to stay open while it waits for an answer.
    process.setProcessEnvironment(withoutDisplay());
    process.start(program, {"--explain", "--json"});
    QVERIFY(process.waitForStarted(60000));
    process.write("Jane\n");
    QByteArray out;
    // Output may arrive in pieces, so it is gathered until a line is complete. If the program kept
    // its answer in a buffer, or read ahead for more names, the wait would time out, the loop
    // would end and the comparison below would fail.
    while (!out.endsWith('\n') && process.waitForReadyRead(60000))
        out += process.readAllStandardOutput();
    QCOMPARE(names(jsonLines(out)), QStringList{"Jane"});
    process.write("Mary\n");
    // The end of the input is what lets the program finish; until then it would wait for a third
    // name.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(60000));
    out += process.readAllStandardOutput();
    QCOMPARE(names(jsonLines(out)), (QStringList{"Jane", "Mary"}));
    QCOMPARE(process.exitCode(), 0);
}

// Starts the suite with a QCoreApplication, so it needs no display itself and can run where the
// program is tested without one.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
