// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "cli/commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "cli/terminal.h"
#include "cli/terminaltext.h"

#include "vantrel/version.h"

namespace cli {

namespace {

const QString programName = QStringLiteral("vantrel");

// The options that QCoreApplication, QGuiApplication, QApplication and the
// X11 platform plugin take out of argv themselves. The parser must know them
// to tell them from a mistyped option; Qt documents them, so the help leaves
// them out.
struct QtOption {
    const char *name;
    const char *valueName; // nullptr for a switch
};
constexpr QtOption qtOptions[] = {
    {"platform", "name"},
    {"platformpluginpath", "path"},
    {"platformtheme", "theme"},
    {"plugin", "plugin"},
    {"qwindowgeometry", "geometry"},
    {"qwindowicon", "icon"},
    {"qwindowtitle", "title"},
    {"session", "session"},
    {"reverse", nullptr},
    {"testability", nullptr},
    {"style", "style"},
    {"stylesheet", "file"},
    {"widgetcount", nullptr},
    {"qmljsdebugger", "options"},
    {"display", "display"},
    {"name", "name"},
    {"visual", "id"},
    {"geometry", "geometry"},
    {"icon", "icon"},
    {"title", "title"},
    {"nograb", nullptr},
    {"dograb", nullptr},
};

const QString usage =
    QStringLiteral("Usage: vantrel [--reduce-motion] [--high-contrast] [Qt window options]\n"
                   "       vantrel --explain [--json] [NAME...]\n");

CommandLine exitWith(int status, const QString &output, const QString &error)
{
    CommandLine commandLine;
    commandLine.action = CommandLine::Action::Exit;
    commandLine.exitStatus = status;
    commandLine.output = output;
    commandLine.error = error;
    return commandLine;
}

// The message may quote an argument, which must not reach the terminal
// as a control sequence.
CommandLine usageError(const QString &message)
{
    return exitWith(usageErrorStatus, {},
                    programName + QStringLiteral(": ") + terminalText(message) +
                        QStringLiteral("\nTry 'vantrel --help' for more information.\n"));
}

// QCommandLineParser's help begins with a usage line naming argv[0] (or a
// placeholder when there is no application object); the program's own two
// lines say more.
QString helpText(const QCommandLineParser &parser)
{
    const QString generated = parser.helpText();
    return usage + generated.mid(generated.indexOf(QLatin1Char('\n')) + 1);
}

} // namespace

CommandLine parseCommandLine(int argc, const char *const *argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // Qt's own options are single-dash words (-platform, -reverse); read
    // them as such rather than as bundled one-letter switches.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Works out the personality number of the full name given at birth and shows what\n"
        "it says. Without --explain it opens its window, which takes Qt's own options\n"
        "such as -platform NAME, -display DISPLAY and -reverse.\n"
        "Its windows flash and change colour; F2 in any of them holds every window still\n"
        "for the rest of the run, as --reduce-motion does from the start."));

    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption reduceMotion(
        QStringLiteral("reduce-motion"),
        QStringLiteral("Do not animate: no flashing colours or changing shapes."));
    const QCommandLineOption highContrast(
        QStringLiteral("high-contrast"),
        QStringLiteral("Draw every text and shape in fixed colours of high contrast, and do "
                       "not animate."));
    const QCommandLineOption explain(
        QStringLiteral("explain"),
        QStringLiteral("Print how the personality number of each NAME is reached, without "
                       "opening a window: each letter's value, the total, each step of the "
                       "reduction, the number and its description. With no NAME, read one "
                       "name per line from standard input."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("With --explain: print one JSON object per "
                                                 "name, one per line."));
    parser.addOptions({help, version, reduceMotion, highContrast, explain, json});
    for (const QtOption &qt : qtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name), QString());
        if (qt.valueName)
            option.setValueName(QString::fromLatin1(qt.valueName));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(QStringLiteral("NAME"),
                                 QStringLiteral("A full name given at birth, for --explain."),
                                 QStringLiteral("[NAME...]"));

    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(help))
        return exitWith(0, helpText(parser), {});
    if (parser.isSet(version))
        return exitWith(0, programName + QStringLiteral(" " VANTREL_VERSION "\n"), {});

    const QStringList positional = parser.positionalArguments();
    if (!parser.isSet(explain)) {
        if (parser.isSet(json))
            return usageError(QStringLiteral("--json goes with --explain."));
        if (!positional.isEmpty())
            return usageError(QStringLiteral("Unexpected argument '%1'; names are explained "
                                             "with --explain.")
                                  .arg(positional.first()));
        CommandLine commandLine;
        commandLine.reduceMotion = parser.isSet(reduceMotion);
        for (const auto &[name, given] :
             {std::pair{QStringLiteral("platform"), &commandLine.platform},
              std::pair{QStringLiteral("display"), &commandLine.display}}) {
            // Qt takes these values from the next argument alone, so one
            // after '=' would be the parser's and not Qt's.
            const QString joined = name + u'=';
            if (std::any_of(arguments.cbegin() + 1, arguments.cend(), [&](const QString &argument) {
                    return argument.startsWith(u'-' + joined) ||
                           argument.startsWith(QStringLiteral("--") + joined);
                }))
                return usageError(
                    QStringLiteral("Qt takes the value of -%1 as the next argument.").arg(name));
            if (parser.isSet(name))
                *given = parser.value(name).toLocal8Bit();
        }
        commandLine.highContrast = parser.isSet(highContrast);
        return commandLine;
    }

    CommandLine commandLine;
    commandLine.action = CommandLine::Action::Explain;
    commandLine.json = parser.isSet(json);
    // Positional arguments keep their order in argv, and a lossy decoding
    // matches the argument it came from.
    int next = 1;
    for (const QString &name : positional) {
        while (next < argc && arguments[next] != name)
            ++next;
        commandLine.names << (next < argc ? QByteArray(argv[next++]) : name.toUtf8());
    }
    return commandLine;
}

int finish(const CommandLine &commandLine, std::FILE *out, std::FILE *err)
{
    const QByteArray output = commandLine.output.toLocal8Bit();
    // A full disk or a closed descriptor shows only when the bytes go out,
    // so the write is where most failures are seen.
    if (const int error = writeBlock(out, {output.constData(), std::size_t(output.size())})) {
        reportStreamError(err, "standard output", error);
        return 1;
    }
    const QByteArray error = commandLine.error.toLocal8Bit();
    writeBlock(err, {error.constData(), std::size_t(error.size())});
    return commandLine.exitStatus;
}

void reportStreamError(std::FILE *err, const char *stream, int error)
{
    const std::string line = std::string("vantrel: ") + stream + ": " + std::strerror(error) + '\n';
    writeBlock(err, line);
}

} // namespace cli
