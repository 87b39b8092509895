// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <wayland-client-core.h>
#include <xcb/xcb.h>

#include "desktop/x11/platform.h"
#include "tests/desktop/displayservers.h"

using Outcome = desktop::X11Answer::Outcome;
using WaylandOutcome = desktop::WaylandAnswer::Outcome;
// Qt Test finds the type of a data column through its metatype, so each enum that a table carries
// is declared here. The macro has to stand at global scope, and the aliases above give it a plain
// name for each of the two nested enums.
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(WaylandOutcome)

// Where the windows go, decided before Qt starts: X wherever it answers,
// Wayland alone natively, the user's own choice kept, and one line for the
// user where no display can be had.
class TestPlatform : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order they are declared. One whose name ends in _data
    // is no test itself: it fills the table for the slot of the same name, which then runs once
    // for each row.
    void displayIsChosen_data();
    void displayIsChosen();
    void commandLineChoiceGoesBeforeTheEnvironment_data();
    void commandLineChoiceGoesBeforeTheEnvironment();
    void displaysNobodyServesDoNotOpen_data();
    void displaysNobodyServesDoNotOpen();
    void withoutProbesQtChooses_data();
    void withoutProbesQtChooses();
    void platformIsHandedBackAfterTheStart();
    void x11ServersAreAnswered_data();
    void x11ServersAreAnswered();
    void waylandCompositorsAreAnswered_data();
    void waylandCompositorsAreAnswered();
    void waylandReportsStillReachStandardError();
    void aConnectionHandedOverIsLeftToQt();
    void workMeanwhileRunsOnce_data();
    void workMeanwhileRunsOnce();
    void startIsRefusedInOneLine_data();
    void startIsRefusedInOneLine();
    void settingsTurnedMalformedEndTheProgram_data();
    void settingsTurnedMalformedEndTheProgram();
};

namespace {

// Starts with its own semicolon, so that a row writes the cause alone and adds this to it. The row
// for a platform name that does not exist goes without it, since there the display is not what is
// lacking.
const QString needs = QStringLiteral("; vantrel needs a graphical desktop to show its windows");

// Sets an environment variable for one test and gives the old value back.
class ScopedVariable {
public:
    // The old state is read in the initialiser list, before the body changes the variable. Whether
    // it was set is kept apart from its value, because an unset variable and an empty one both
    // come back from qgetenv as an empty array.
    ScopedVariable(const char *name, const QByteArray &value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_saved(qgetenv(name))
    {
        // Null and empty differ here: QByteArray() removes the variable, while QByteArray("") sets
        // it to an empty value. Tests that need a variable gone pass a default-constructed array.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Runs also when a failed QCOMPARE or QVERIFY returns from the test early, so a failing row
    // does not leave its environment to the next one.
    ~ScopedVariable()
    {
        if (m_wasSet)
            qputenv(m_name, m_saved);
        else
            qunsetenv(m_name);
    }

private:
    // The pointer is kept, not the text, so the name must outlive the object. The tests pass
    // string literals.
    const char *m_name;
    bool m_wasSet;
    QByteArray m_saved;
};

} // namespace

// Each row gives the setting, what the two probes are to answer, and the choice expected. An empty
// platform with an empty problem means that nothing is overridden and Qt goes by what is already
// set. A row that expects a problem expects no platform. The values must follow the columns in
// order and type, since Qt Test checks them one by one as they are streamed.
void TestPlatform::displayIsChosen_data()
{
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<QByteArray>("x11");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<Outcome>("x11Answers");
    QTest::addColumn<WaylandOutcome>("waylandAnswers");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QString>("problem");
    // Both fake probes hand this back, whichever is asked. With SettingsUnreadable it is the name
    // of the property's type, and with NotHandedOver it is the text of WAYLAND_SOCKET.
    QTest::addColumn<QByteArray>("reason"); // the server's own words
    QTest::addColumn<bool>("fromOption");   // -display rather than DISPLAY

    QTest::newRow("X alone is X") << QByteArray() << QByteArray(":0") << QByteArray()
                                  << Outcome::Opened << WaylandOutcome::NotThere
                                  << QByteArray("xcb") << QString() << QByteArray() << false;
    // Both displays answer, and X still wins; Wayland is chosen in the rows below where X cannot
    // be used.
    QTest::newRow("XWayland in a Wayland session is X")
        << QByteArray() << QByteArray(":0") << QByteArray("wayland-0") << Outcome::Opened
        << WaylandOutcome::Opened << QByteArray("xcb") << QString() << QByteArray() << false;
    QTest::newRow("Wayland alone is Wayland")
        << QByteArray() << QByteArray() << QByteArray("wayland-0") << Outcome::NotThere
        << WaylandOutcome::Opened << QByteArray("wayland") << QString() << QByteArray() << false;
    QTest::newRow("Wayland where the X display is gone")
        << QByteArray() << QByteArray(":5") << QByteArray("wayland-0") << Outcome::NotThere
        << WaylandOutcome::Opened << QByteArray("wayland") << QString() << QByteArray() << false;
    // Both displays would open, yet no platform is returned: the user's setting is already in
    // force and needs no override.
    QTest::newRow("the user's choice stays the user's")
        << QByteArray("wayland") << QByteArray(":0") << QByteArray("wayland-0") << Outcome::Opened
        << WaylandOutcome::Opened << QByteArray() << QString() << QByteArray() << false;
    // Neither display is there and no problem is reported, so a chosen platform that needs no
    // display must not be held to having one.
    QTest::newRow("a platform without a display is Qt's to check")
        << QByteArray("offscreen") << QByteArray() << QByteArray() << Outcome::NotThere
        << WaylandOutcome::NotThere << QByteArray() << QString() << QByteArray() << false;

    QTest::newRow("no display at all")
        << QByteArray() << QByteArray() << QByteArray() << Outcome::NotThere
        << WaylandOutcome::NotThere << QByteArray()
        << QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set") + needs << QByteArray()
        << false;
    QTest::newRow("an X display nobody serves")
        << QByteArray() << QByteArray(":99") << QByteArray() << Outcome::NotThere
        << WaylandOutcome::NotThere << QByteArray()
        << QStringLiteral("cannot open the X display \":99\" named by DISPLAY") + needs
        << QByteArray() << false;
    QTest::newRow("a Wayland display nobody serves")
        << QByteArray() << QByteArray() << QByteArray("wayland-9") << Outcome::NotThere
        << WaylandOutcome::NotThere << QByteArray()
        << QStringLiteral("cannot connect to the Wayland display \"wayland-9\" named by "
                          "WAYLAND_DISPLAY") +
               needs
        << QByteArray() << false;
    QTest::newRow("neither display served")
        << QByteArray() << QByteArray(":99") << QByteArray("wayland-9") << Outcome::NotThere
        << WaylandOutcome::NotThere << QByteArray()
        << QStringLiteral("cannot open the X display \":99\" named by DISPLAY, nor the Wayland "
                          "display \"wayland-9\" named by WAYLAND_DISPLAY") +
               needs
        << QByteArray() << false;
    // The Wayland display would open, but it is not taken instead: a platform the user chose is
    // checked and refused, not exchanged for another.
    QTest::newRow("X chosen without DISPLAY")
        << QByteArray("xcb") << QByteArray() << QByteArray("wayland-0") << Outcome::NotThere
        << WaylandOutcome::Opened << QByteArray()
        << QStringLiteral("DISPLAY is not set for the X platform chosen") + needs << QByteArray()
        << false;
    QTest::newRow("X chosen, nobody serving it")
        << QByteArray("xcb") << QByteArray(":99") << QByteArray() << Outcome::NotThere
        << WaylandOutcome::NotThere << QByteArray()
        << QStringLiteral("cannot open the X display \":99\" named by DISPLAY") + needs
        << QByteArray() << false;
    // With WAYLAND_DISPLAY empty the message names wayland-0, the name libwayland-client falls
    // back on. The probe, if asked, must still be given the empty name, since displayIsChosen
    // accepts no display but the one in the row.
    QTest::newRow("Wayland chosen, the default display not served")
        << QByteArray("wayland") << QByteArray(":0") << QByteArray() << Outcome::Opened
        << WaylandOutcome::NotThere << QByteArray()
        << QStringLiteral("cannot connect to the Wayland display \"wayland-0\", the default") +
               needs
        << QByteArray() << false;

    // Used both as the probe's reason and inside the expected message, so these rows hold only if
    // the server's words are quoted unchanged.
    const QByteArray refusal("Authorization required, but no authorization protocol specified");
    // The refusal is known but not reported, because Wayland opens and the program can start. The
    // X answer turns into a message where no display is left to use.
    QTest::newRow("Wayland where X refuses")
        << QByteArray() << QByteArray(":0") << QByteArray("wayland-0") << Outcome::Refused
        << WaylandOutcome::Opened << QByteArray("wayland") << QString() << refusal << false;
    QTest::newRow("Wayland where X's settings would stop Qt")
        << QByteArray() << QByteArray(":0") << QByteArray("wayland-0")
        << Outcome::SettingsUnreadable << WaylandOutcome::Opened << QByteArray("wayland")
        << QString() << QByteArray("STRING") << false;
    QTest::newRow("X refuses authorisation")
        << QByteArray() << QByteArray(":78") << QByteArray() << Outcome::Refused
        << WaylandOutcome::NotThere << QByteArray()
        << QStringLiteral("the X display \":78\" named by DISPLAY refused authorisation (\"") +
               refusal + QStringLiteral("\")") + needs
        << refusal << false;
    QTest::newRow("X refuses a wrong cookie")
        << QByteArray() << QByteArray(":78") << QByteArray() << Outcome::Refused
        << WaylandOutcome::NotThere << QByteArray()
        << QStringLiteral("the X display \":78\" named by DISPLAY refused authorisation "
                          "(\"Invalid MIT-MAGIC-COOKIE-1 key\")") +
               needs
        << QByteArray("Invalid MIT-MAGIC-COOKIE-1 key") << false;
    QTest::newRow("X refuses an XDM key")
        << QByteArray() << QByteArray(":78") << QByteArray() << Outcome::Refused
        << WaylandOutcome::NotThere << QByteArray()
        << QStringLiteral("the X display \":78\" named by DISPLAY refused authorisation "
                          "(\"Invalid XDM-AUTHORIZATION-1 key\")") +
               needs
        << QByteArray("Invalid XDM-AUTHORIZATION-1 key") << false;
    QTest::newRow("X refuses, as older servers word it")
        << QByteArray() << QByteArray(":78") << QByteArray() << Outcome::Refused
        << WaylandOutcome::NotThere << QByteArray()
        << QStringLiteral("the X display \":78\" named by DISPLAY refused authorisation "
                          "(\"No protocol specified\")") +
               needs
        << QByteArray("No protocol specified") << false;
    // The wording of the reason decides the sentence. The four texts in the rows above, about
    // authorization, a wrong key or no protocol, count as refused authorisation; this one does
    // not, and becomes a refused connection. A server wording added to one kind should get a row
    // here.
    QTest::newRow("X refuses for another reason")
        << QByteArray() << QByteArray(":78") << QByteArray() << Outcome::Refused
        << WaylandOutcome::NotThere << QByteArray()
        << QStringLiteral("the X display \":78\" named by DISPLAY refused the connection "
                          "(\"Maximum number of clients reached\")") +
               needs
        << QByteArray("Maximum number of clients reached") << false;
    // The 5 seconds are part of the expected text and are not waited for: the fake probe answers
    // Silent at once.
    QTest::newRow("X silent")
        << QByteArray() << QByteArray(":78") << QByteArray() << Outcome::Silent
        << WaylandOutcome::NotThere << QByteArray()
        << QStringLiteral("the X display \":78\" named by DISPLAY did not answer within 5 "
                          "seconds") +
               needs
        << QByteArray() << false;
    QTest::newRow("X answering garbage")
        << QByteArray() << QByteArray(":78") << QByteArray() << Outcome::Garbled
        << WaylandOutcome::NotThere << QByteArray()
        << QStringLiteral("the X display \":78\" named by DISPLAY did not answer as an X "
                          "server does") +
               needs
        << QByteArray() << false;
    QTest::newRow("X settings that would stop Qt")
        << QByteArray() << QByteArray(":0") << QByteArray() << Outcome::SettingsUnreadable
        << WaylandOutcome::NotThere << QByteArray()
        << QStringLiteral("the desktop settings (XSETTINGS) on the X display \":0\" named by "
                          "DISPLAY are of type \"STRING\", not _XSETTINGS_SETTINGS, and Qt's X "
                          "platform would wait on them for ever") +
               needs
        << QByteArray("STRING") << false;
    QTest::newRow("X settings that would hold Qt and the display")
        << QByteArray() << QByteArray(":0") << QByteArray() << Outcome::SettingsMalformed
        << WaylandOutcome::NotThere << QByteArray()
        << QStringLiteral("the desktop settings (XSETTINGS) on the X display \":0\" named by "
                          "DISPLAY are not well formed, and Qt's X platform would hold the "
                          "display while it reads them") +
               needs
        << QByteArray() << false;
    // Two failures are joined in one of two ways. If both displays are simply not there and no
    // reason is given, the second follows with "nor", as in "neither display served". If either
    // has more to tell, as the silent X server here, the second is a clause of its own after
    // "and".
    QTest::newRow("X silent and Wayland not served")
        << QByteArray() << QByteArray(":78") << QByteArray("wayland-9") << Outcome::Silent
        << WaylandOutcome::NotThere << QByteArray()
        << QStringLiteral("the X display \":78\" named by DISPLAY did not answer within 5 "
                          "seconds, and cannot connect to the Wayland display \"wayland-9\" "
                          "named by WAYLAND_DISPLAY") +
               needs
        << QByteArray() << false;
    QTest::newRow("an X display from -display is named so")
        << QByteArray() << QByteArray(":99") << QByteArray() << Outcome::NotThere
        << WaylandOutcome::NotThere << QByteArray()
        << QStringLiteral("cannot open the X display \":99\" named by -display") + needs
        << QByteArray() << true;
    // The name can come from the command line and ends up on a terminal, which would act on a raw
    // escape character instead of showing it. Each control byte is therefore written as a
    // backslash, x and two hex digits: byte 0x1b becomes \x1b.
    QTest::newRow("control characters in a display name are escaped")
        << QByteArray() << QByteArray("\x1b]0;x\x07:1") << QByteArray() << Outcome::NotThere
        << WaylandOutcome::NotThere << QByteArray()
        << QStringLiteral("cannot open the X display \"\\x1b]0;x\\x07:1\" named by -display") +
               needs
        << QByteArray() << true;
    // Were U+FFFE taken for a byte-order mark, U+0A00 would come out as a
    // line feed.
    QTest::newRow("a display name that begins with U+FFFE is shown as it is")
        << QByteArray() << QByteArray("\xef\xbf\xbe\xe0\xa8\x80") << QByteArray()
        << Outcome::NotThere << WaylandOutcome::NotThere << QByteArray()
        << QString::fromUtf8("cannot open the X display \"\xef\xbf\xbe\xe0\xa8\x80\" named by "
                             "-display") +
               needs
        << QByteArray() << true;
    // The server chooses this text, so it is escaped as a display name is. Left raw, the line feed
    // would also split the message, which has to stay on one line; byte 0x0a appears as \x0a
    // instead.
    QTest::newRow("control characters in a server's reason are escaped")
        << QByteArray() << QByteArray(":78") << QByteArray() << Outcome::Refused
        << WaylandOutcome::NotThere << QByteArray()
        << QStringLiteral("the X display \":78\" named by DISPLAY refused the connection "
                          "(\"no\\x0a\\x1b[2J\")") +
               needs
        << QByteArray("no\n\x1b[2J") << false;
    QTest::newRow("X chosen, refusing")
        << QByteArray("xcb") << QByteArray(":78") << QByteArray() << Outcome::Refused
        << WaylandOutcome::NotThere << QByteArray()
        << QStringLiteral("the X display \":78\" named by DISPLAY refused authorisation (\"") +
               refusal + QStringLiteral("\")") + needs
        << refusal << false;
    // The literal is split because a hex escape in C++ takes in every hex digit that follows.
    // Written in one piece, \x07b would be the single character 0x7b and not byte 7 followed by b.
    // The row also shows that the name is refused although the X display would open.
    QTest::newRow("a chosen platform with control characters is refused, escaped")
        << QByteArray("xc\x1b]0;x\x07"
                      "b")
        << QByteArray(":0") << QByteArray() << Outcome::Opened << WaylandOutcome::NotThere
        << QByteArray() << QStringLiteral("there is no Qt platform named \"xc\\x1b]0;x\\x07b\"")
        << QByteArray() << false;
    QTest::newRow("a Wayland compositor that never answers")
        << QByteArray() << QByteArray() << QByteArray("wayland-0") << Outcome::NotThere
        << WaylandOutcome::Silent << QByteArray()
        << QStringLiteral("the Wayland display \"wayland-0\" named by WAYLAND_DISPLAY did not "
                          "answer within 5 seconds") +
               needs
        << QByteArray() << false;
    QTest::newRow("a Wayland compositor that hangs up")
        << QByteArray() << QByteArray() << QByteArray("wayland-0") << Outcome::NotThere
        << WaylandOutcome::HungUp << QByteArray()
        << QStringLiteral("the Wayland display \"wayland-0\" named by WAYLAND_DISPLAY closed "
                          "the connection without answering") +
               needs
        << QByteArray() << false;
    QTest::newRow("a Wayland compositor's error in its words, escaped")
        << QByteArray() << QByteArray() << QByteArray("wayland-0") << Outcome::NotThere
        << WaylandOutcome::Failed << QByteArray()
        << QStringLiteral("the Wayland display \"wayland-0\" named by WAYLAND_DISPLAY answered "
                          "with an error (\"wl_display@1: error 1: no\\x0a\\x1b[2J\")") +
               needs
        << QByteArray("wl_display@1: error 1: no\n\x1b[2J") << false;
    // The same outcome as in the row above but with no reason, so there are no words to quote and
    // the message takes another form. The probe gives this answer too when it dies on the way.
    QTest::newRow("a Wayland compositor failing without a word")
        << QByteArray() << QByteArray() << QByteArray("wayland-0") << Outcome::NotThere
        << WaylandOutcome::Failed << QByteArray()
        << QStringLiteral("the Wayland display \"wayland-0\" named by WAYLAND_DISPLAY did not "
                          "answer as a Wayland compositor does") +
               needs
        << QByteArray() << false;
    QTest::newRow("X not served and Wayland silent")
        << QByteArray() << QByteArray(":99") << QByteArray("wayland-0") << Outcome::NotThere
        << WaylandOutcome::Silent << QByteArray()
        << QStringLiteral("cannot open the X display \":99\" named by DISPLAY, and the Wayland "
                          "display \"wayland-0\" named by WAYLAND_DISPLAY did not answer within "
                          "5 seconds") +
               needs
        << QByteArray() << false;
    // Here "the default" stands between commas because the sentence goes on after it, while in the
    // row where the default display is not served it ends the clause.
    QTest::newRow("Wayland chosen, the default display hanging up")
        << QByteArray("wayland") << QByteArray(":0") << QByteArray() << Outcome::Opened
        << WaylandOutcome::HungUp << QByteArray()
        << QStringLiteral("the Wayland display \"wayland-0\", the default, closed the "
                          "connection without answering") +
               needs
        << QByteArray() << false;
    QTest::newRow("Wayland not served, in libwayland-client's words")
        << QByteArray() << QByteArray() << QByteArray("wayland-1") << Outcome::NotThere
        << WaylandOutcome::NotThere << QByteArray()
        << QStringLiteral("cannot connect to the Wayland display \"wayland-1\" named by "
                          "WAYLAND_DISPLAY (\"error: XDG_RUNTIME_DIR not set\")") +
               needs
        << QByteArray("error: XDG_RUNTIME_DIR not set") << false;
    // Both displays are not there, as in "neither display served", but the library gave a reason
    // for the second. That is enough to change "nor" to "and cannot connect", so that the reason
    // can follow in brackets.
    QTest::newRow("X not served, and Wayland not served in libwayland-client's words")
        << QByteArray() << QByteArray(":99") << QByteArray("wayland-1") << Outcome::NotThere
        << WaylandOutcome::NotThere << QByteArray()
        << QStringLiteral("cannot open the X display \":99\" named by DISPLAY, and cannot "
                          "connect to the Wayland display \"wayland-1\" named by "
                          "WAYLAND_DISPLAY (\"no runtime\")") +
               needs
        << QByteArray("no runtime") << false;
    // No display name appears in the message, since a connection handed over is known by its
    // descriptor alone. The reason carries the value of WAYLAND_SOCKET, here 99.
    QTest::newRow("Wayland chosen, the connection handed over not open")
        << QByteArray("wayland") << QByteArray() << QByteArray() << Outcome::Opened
        << WaylandOutcome::NotHandedOver << QByteArray()
        << QStringLiteral("the Wayland connection WAYLAND_SOCKET hands over (\"99\") is no "
                          "open socket") +
               needs
        << QByteArray("99") << false;
    // The check is not tied to the exact name "wayland": wayland-egl needs a compositor as well
    // and gets the same message. X would open, and again it is not taken in place of the user's
    // choice.
    QTest::newRow("Wayland chosen through EGL, the display not served")
        << QByteArray("wayland-egl") << QByteArray(":0") << QByteArray("wayland-9")
        << Outcome::Opened << WaylandOutcome::NotThere << QByteArray()
        << QStringLiteral("cannot connect to the Wayland display \"wayland-9\" named by "
                          "WAYLAND_DISPLAY") +
               needs
        << QByteArray() << false;
}

// Runs chooseDisplay against two fake probes that open nothing, return what the row says and note
// which display they were asked for. So the choice and its wording are tested alone; the real
// probes have tests of their own further down.
void TestPlatform::displayIsChosen()
{
    QFETCH(QByteArray, chosen);
    QFETCH(QByteArray, x11);
    QFETCH(QByteArray, wayland);
    QFETCH(Outcome, x11Answers);
    QFETCH(WaylandOutcome, waylandAnswers);
    QFETCH(QByteArray, platform);
    QFETCH(QString, problem);
    QFETCH(QByteArray, reason);
    QFETCH(bool, fromOption);

    // The prefix keeps the two kinds of probe apart in the one list, so asking for :0 on X is
    // noted as "x11 :0".
    QList<QByteArray> asked;
    // The lambdas hold references to this function's locals, which is enough because chooseDisplay
    // runs and returns inside it.
    const desktop::DisplayProbes probes{[&](const QByteArray &display) {
                                            asked.append("x11 " + display);
                                            return desktop::X11Answer{x11Answers, reason};
                                        },
                                        [&](const QByteArray &display) {
                                            asked.append("wayland " + display);
                                            return desktop::WaylandAnswer{waylandAnswers, reason};
                                        }};
    const desktop::DisplayChoice choice =
        desktop::chooseDisplay({chosen, x11, wayland, fromOption}, probes);
    QCOMPARE(choice.platform, platform);
    QCOMPARE(choice.problem, problem);
    // The exact comparison above would not notice a row whose expected text held a raw control
    // character itself. This loop makes such a row fail as well.
    for (const QChar c : choice.problem)
        QVERIFY2(c >= u' ' && c != u'\x7f', qPrintable(choice.problem));
    // Only the displays named are tried, each once.
    for (const QByteArray &probe : std::as_const(asked))
        QVERIFY2(probe == "x11 " + x11 || probe == "wayland " + wayland, probe.constData());
    // A set drops duplicates, so asking for the same display twice gives a list of two and a set
    // of one, and the sizes differ. Asking for none gives 0 and 0 and passes, as it should where
    // the setting rules out a probe.
    QCOMPARE(QSet<QByteArray>(asked.begin(), asked.end()).size(), asked.size());
}

// The option columns tell null from empty: null means that the option was not given and the
// environment counts, while an empty value was given and wins. fromOption is about the display
// alone, so a -platform without a -display leaves it false.
void TestPlatform::commandLineChoiceGoesBeforeTheEnvironment_data()
{
    QTest::addColumn<QByteArray>("platformOption"); // null: not given
    QTest::addColumn<QByteArray>("displayOption");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("x11Display");
    QTest::addColumn<bool>("fromOption");
    // The environment has QT_QPA_PLATFORM=wayland and DISPLAY=:0.
    QTest::newRow("no option leaves the environment's")
        << QByteArray() << QByteArray() << QByteArray("wayland") << QByteArray(":0") << false;
    QTest::newRow("both options go before the environment")
        << QByteArray("xcb") << QByteArray(":3") << QByteArray("xcb") << QByteArray(":3") << true;
    QTest::newRow("-display alone keeps the environment's platform")
        << QByteArray() << QByteArray(":3") << QByteArray("wayland") << QByteArray(":3") << true;
    // The expected platform is empty and not "wayland", which shows that the option is tested for
    // null and not for emptiness.
    QTest::newRow("an empty -platform is still the option's")
        << QByteArray("") << QByteArray() << QByteArray("") << QByteArray(":0") << false;
    // The expected display is written as a null array although the option's value is an empty one.
    // QByteArray compares the two as equal, so this row tests the text and, through fromOption,
    // where it came from.
    QTest::newRow("an empty -display is still the option's")
        << QByteArray() << QByteArray("") << QByteArray("wayland") << QByteArray() << true;
}

// The three variables are set before displaySetting is called, since it is their values that the
// call has to find. They are put back when the test returns, also when a comparison fails.
void TestPlatform::commandLineChoiceGoesBeforeTheEnvironment()
{
    QFETCH(QByteArray, platformOption);
    QFETCH(QByteArray, displayOption);
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, x11Display);
    QFETCH(bool, fromOption);
    const ScopedVariable platformVariable("QT_QPA_PLATFORM", "wayland");
    const ScopedVariable displayVariable("DISPLAY", ":0");
    const ScopedVariable waylandVariable("WAYLAND_DISPLAY", "wayland-4");
    const desktop::DisplaySetting setting = desktop::displaySetting(platformOption, displayOption);
    QCOMPARE(setting.chosenPlatform, platform);
    QCOMPARE(setting.x11Display, x11Display);
    QCOMPARE(setting.x11DisplayFromOption, fromOption);
    // Neither option concerns Wayland, so this name comes from the environment in every row.
    QCOMPARE(setting.waylandDisplay, QByteArray("wayland-4"));
}

void TestPlatform::displaysNobodyServesDoNotOpen_data()
{
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<QByteArray>("display");
    QTest::newRow("X display number nobody serves") << false << QByteArray(":7431");
    // A name with no colon has no display number for xcb to read. That has to end in the same
    // answer as a display nobody serves, not in one of its own.
    QTest::newRow("X display name that is no display") << false << QByteArray("not a display");
    QTest::newRow("Wayland socket that is not there") << true << QByteArray("vantrel-none-7431");
}

// The real probes are used here, against names that nobody listens on. Each row tries one kind,
// and NotThere must be told from a server that is there but silent or refusing, since the message
// for the user depends on it.
void TestPlatform::displaysNobodyServesDoNotOpen()
{
    QFETCH(bool, wayland);
    QFETCH(QByteArray, display);
    const desktop::DisplayProbes probes = desktop::connectionProbes();
    // Both functions are empty when the program is built without the client libraries, and calling
    // an empty std::function throws. They have to be tested before they are called, here and in
    // the tests below.
    if (!probes.x11 || !probes.wayland)
        QSKIP("built without the X11 and Wayland client code");
    if (wayland)
        QCOMPARE(probes.wayland(display).outcome, WaylandOutcome::NotThere);
    else
        QCOMPARE(probes.x11(display).outcome, Outcome::NotThere);
}

// These rows are given no probes, as in a build without the client libraries. An empty result
// means that Qt decides; a problem reported here would stop a program that might well have
// started.
void TestPlatform::withoutProbesQtChooses_data()
{
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<QByteArray>("x11");
    QTest::addColumn<QByteArray>("wayland");
    // Qt may have a platform of its own where no display is named.
    QTest::newRow("no display named") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("X chosen on a display nobody serves")
        << QByteArray("xcb") << QByteArray(":7431") << QByteArray();
    QTest::newRow("both named") << QByteArray() << QByteArray(":0") << QByteArray("wayland-0");
}

void TestPlatform::withoutProbesQtChooses()
{
    QFETCH(QByteArray, chosen);
    QFETCH(QByteArray, x11);
    QFETCH(QByteArray, wayland);
    // The empty braces make a pair of probes with neither function set. The same settings with
    // probes give a platform or a message in displayIsChosen, which shows that it is the missing
    // probes that hold both back.
    const desktop::DisplayChoice choice = desktop::chooseDisplay({chosen, x11, wayland}, {});
    QVERIFY(choice.platform.isEmpty());
    QVERIFY(choice.problem.isEmpty());
}

// The variable is changed only for as long as Qt needs it at the start; restore() then takes it
// away, so that programs started later do not inherit it. Each case has a block of its own, so
// that one case's ScopedVariable has put the environment back before the next begins. Within a
// block it is declared first and so has the last word on the variable.
void TestPlatform::platformIsHandedBackAfterTheStart()
{
    {
        const ScopedVariable unset("QT_QPA_PLATFORM", QByteArray());
        desktop::PlatformForStart platform("xcb");
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb"));
        platform.restore();
        QVERIFY(!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
    }
    {
        // Nothing chosen: the user's setting is left alone.
        const ScopedVariable chosen("QT_QPA_PLATFORM", "offscreen");
        // An empty platform is what chooseDisplay returns when the user's own choice stands, so
        // neither the construction nor restore() may touch the variable then.
        desktop::PlatformForStart platform({});
        platform.restore();
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen"));
    }
}

namespace {

// A listening socket where a display server would be, which takes
// connections (the kernel does) and answers each with `answer` once the
// client has spoken (an X setup, a Wayland round trip: 12 bytes at least),
// and then holds it open, hangs up, or kills the client. With nothing to
// answer and nothing to do it never reads.
class FakeServer {
public:
    // HoldOn leaves the client waiting until its time is up, HangUp ends the connection in both
    // directions, and KillClient ends the process at the other end.
    enum class Then { HoldOn, HangUp, KillClient };

    // An X server at a display number no server has: an abstract socket,
    // as xcb tries first, needs no write access to /tmp/.X11-unix.
    static std::unique_ptr<FakeServer> x11(QByteArray answer = {}, Then then = Then::HoldOn)
    {
        // One socket serves for the whole search: a failed bind leaves it unbound, so the next
        // number can be tried with it.
        const int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        for (int number = 7400; number < 7600; ++number) {
            // Abstract names and files do not clash, so the bind below would succeed even where a
            // real server has its socket file. The file and the lock are looked for first to keep
            // clear of such a server.
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
                QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                continue;
            const QByteArray path = "/tmp/.X11-unix/X" + QByteArray::number(number);
            // Another process that already holds the abstract name makes the bind fail, and the
            // loop goes on to the next number. The constructor is private, which is why the object
            // is made with new and not with std::make_unique. The display name is a colon and the
            // number, so 7400 gives ":7400".
            if (bindTo(listening, path, true))
                return std::unique_ptr<FakeServer>(new FakeServer(
                    listening, ":" + QByteArray::number(number), std::move(answer), then));
        }
        qFatal("no display number free for a fake X server");
    }

    // A Wayland compositor at the socket `name` in `runtimeDirectory`.
    static std::unique_ptr<FakeServer> wayland(const QString &runtimeDirectory,
                                               const QByteArray &name, QByteArray answer = {},
                                               Then then = Then::HoldOn)
    {
        const int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // This socket is a file, because a Wayland client looks for the name inside
        // XDG_RUNTIME_DIR. display() returns the name alone, so a test has to set that variable to
        // the same directory for the client to find it.
        if (!bindTo(listening, QFile::encodeName(runtimeDirectory) + '/' + name, false))
            qFatal("cannot listen at %s for a fake Wayland compositor", name.constData());
        return std::unique_ptr<FakeServer>(
            new FakeServer(listening, name, std::move(answer), then));
    }

    // The order matters. The shutdown makes the waiting accept fail and so ends serve(); the join
    // comes before the list of clients is read, since the thread adds to it without a lock; and
    // the listening socket is closed last, so that its number cannot be taken by another file
    // while the thread still uses it.
    ~FakeServer()
    {
        shutdown(m_socket, SHUT_RDWR); // ends a waiting accept
        if (m_thread.joinable())
            m_thread.join();
        for (const int client : m_clients)
            close(client);
        close(m_socket);
    }
    // The thread holds a pointer to this object and the object owns its sockets, so it may be
    // neither copied nor moved. The factories hand it out in a unique_ptr for the same reason.
    FakeServer(const FakeServer &) = delete;
    FakeServer &operator=(const FakeServer &) = delete;

    QByteArray display() const { return m_display; }

private:
    FakeServer(int listening, QByteArray display, QByteArray answer, Then then)
        : m_answer(std::move(answer)), m_then(then), m_socket(listening),
          m_display(std::move(display))
    {
        // From here on the kernel completes connections by itself, even if nobody accepts them.
        // That is how a silent server works: a client connects, sends its greeting and waits.
        if (listen(m_socket, 8) != 0)
            qFatal("a fake display server cannot listen");
        // The thread starts in the body and not in the initialiser list, because m_clients is
        // declared after m_thread. Started earlier, serve() could add a client to a vector that
        // does not exist yet.
        if (!m_answer.isEmpty() || m_then != Then::HoldOn)
            m_thread = std::thread([this] { serve(); });
    }

    static bool bindTo(int listening, const QByteArray &path, bool abstract)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t offset = abstract ? 1 : 0;
        // The path has to leave at least one byte of sun_path free, which is the closing zero of a
        // file's path. A longer one is reported as a failure and not cut, since a cut path would
        // name another socket.
        if (offset + std::size_t(path.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path + offset, path.constData(), std::size_t(path.size()));
        // For an abstract socket every byte up to this length belongs to the name, so it must end
        // exactly with the text; a file's path counts its closing zero. On Linux sun_path starts
        // at offset 2, so the 20 bytes of "/tmp/.X11-unix/X7400" as an abstract name give 2 + 1 +
        // 20 = 23, the 1 being the leading zero byte.
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + offset +
                                      std::size_t(path.size()) + (abstract ? 0 : 1));
        return bind(listening, reinterpret_cast<sockaddr *>(&address), length) == 0;
    }

    // Runs on the server's own thread and takes one client after another until the destructor
    // shuts the listening socket down.
    void serve()
    {
        for (;;) {
            const int client = accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                return;
            // Noted before anything is sent or ended, so that the destructor closes the descriptor
            // whatever happens below. Until then it stays open, which is what keeps the connection
            // up under HoldOn.
            m_clients.push_back(client);
            char request[12];
            // MSG_WAITALL waits for all 12 bytes, so the answer does not overtake the greeting; a
            // client that leaves earlier gives a short count and no answer. With an empty answer
            // nothing is read and the step below follows at once. MSG_NOSIGNAL keeps a client that
            // has gone from ending the suite with SIGPIPE.
            if (!m_answer.isEmpty() &&
                recv(client, request, sizeof request, MSG_WAITALL) == sizeof request)
                send(client, m_answer.constData(), std::size_t(m_answer.size()), MSG_NOSIGNAL);
            // A shutdown and not a close: the answer already sent can still be read, and after it
            // the client finds the end of the stream. The descriptor is left for the destructor to
            // close.
            if (m_then == Then::HangUp)
                shutdown(client, SHUT_RDWR);
            // As if the client library had crashed on the answer; by a
            // signal no handler takes, since the child has this suite's
            // crash handler, which may start a debugger that holds its
            // standard error open.
            ucred peer{};
            socklen_t length = sizeof peer;
            // The credentials are those of the process that made the connection. This relies on
            // the probe connecting from a child process; a probe that connected from this one
            // would have the suite kill itself.
            if (m_then == Then::KillClient &&
                getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0)
                kill(peer.pid, SIGKILL);
        }
    }

    QByteArray m_answer;
    Then m_then;
    int m_socket = -1;
    QByteArray m_display;
    std::thread m_thread;
    // Filled by the server thread and read by the destructor once that thread has been joined, so
    // it needs no lock. Any other use from the test's thread would need one.
    std::vector<int> m_clients;
};

// An Xauthority file with one cookie for every display.
void writeAuthority(const QString &path, const QByteArray &cookie)
{
    // Each field is preceded by its length in two bytes, the high one first. The 18 bytes of
    // "MIT-MAGIC-COOKIE-1" are preceded by 0x00 0x12, and an empty field is just two zero bytes.
    const auto counted = [](const QByteArray &bytes) {
        return QByteArray(1, char(bytes.size() >> 8)) + char(bytes.size() & 0xff) + bytes;
    };
    QFile file(path);
    // QVERIFY in a helper returns from the helper and not from the test. The callers further up
    // ask QTest::currentTestFailed() to learn of it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\xff\xff", 2) + counted({}) + counted({}) +
               counted("MIT-MAGIC-COOKIE-1") + counted(cookie));
}

// An XSETTINGS manager of one screen, as GTK desktops run one, whose
// settings property is of the type given: well-formed settings
// (Gtk/EnableAnimations 0) in 108 bytes, or none at all.
class SettingsManager {
public:
    // Connects as an ordinary client and acts as the settings manager for as long as the object
    // lives. A QVERIFY that fails here only leaves the constructor; the object exists all the
    // same, and its destructor still releases the connection, which xcb asks for even after a
    // failed connect.
    SettingsManager(const QByteArray &display, const QByteArray &type, int screenNumber = 0,
                    bool empty = false)
    {
        m_connection = xcb_connect(display.constData(), nullptr);
        QVERIFY(!xcb_connection_has_error(m_connection));
        xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        // The screens in the setup data differ in size, so they cannot be indexed and are stepped
        // through one by one.
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&screen);
        // The window is never mapped; it is there to carry the property and own the selection. An
        // input-only window must have depth 0 and no border, and XCB_COPY_FROM_PARENT is 0.
        const xcb_window_t window = m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, screen.data->root, 0, 0, 1, 1,
                          0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        // The length is given because the literal holds zero bytes, at the first of which a plain
        // construction would stop. The header of 12 bytes and the one setting of 32 make 44, and
        // 64 zero bytes fill the property up to 108.
        QByteArray settings("\0\0\0\0\0\0\0\0\1\0\0\0", 12);
        settings += QByteArray("\0\0\x14\0Gtk/EnableAnimations\0\0\0\0\0\0\0\0", 32);
        settings += QByteArray(108 - settings.size(), '\0');
        // The property is still written, with its type but with no bytes in it. That is a
        // different case from a property that does not exist.
        if (empty)
            settings.clear();
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window,
                            atom("_XSETTINGS_SETTINGS"), atom(type), 8,
                            std::uint32_t(settings.size()), settings.constData());
        // The selection is taken after the property is in place, so a client that finds an owner
        // also finds the settings. Its name ends in the screen's number: the manager for screen 1
        // owns _XSETTINGS_S1.
        xcb_set_selection_owner(m_connection, window,
                                atom("_XSETTINGS_S" + QByteArray::number(screenNumber)),
                                XCB_CURRENT_TIME);
        // A round trip. Requests wait in xcb's buffer until something sends them, and a reply to
        // this one proves that the server has dealt with those before it. Without it a probe
        // started next might still find no manager.
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    // When the connection ends the server destroys the window and frees the selection, so the
    // settings last just as long as this object.
    ~SettingsManager() { xcb_disconnect(m_connection); }

    // Puts `bytes` of `type` in place of the property, as xprop -set does.
    void replace(const QByteArray &type, const QByteArray &bytes)
    {
        // Replacing discards the old type along with the old bytes, so a property of the right
        // type can become a STRING in one request.
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window,
                            atom("_XSETTINGS_SETTINGS"), atom(type), 8, std::uint32_t(bytes.size()),
                            bytes.constData());
        // Waits for the server as the constructor does, so that the change has taken effect when
        // replace() returns.
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    // A property of 56 bytes that claims 0xFFFFFFFF settings, its first a
    // string whose length reads as -12 taken as signed.
    static QByteArray malformed()
    {
        QByteArray bytes("\0\0\0\0\0\0\0\0\xff\xff\xff\xff", 12);
        // Four bytes of setting header, the name's 13 bytes padded to 16, four more and then the
        // length make 28. The length is 0xfffffff4, which is 4,294,967,284 unsigned and -12
        // signed; either way it does not fit the property. With the 12 bytes before it and 16 of
        // filling the property has 56.
        bytes += QByteArray("\1\0\x0d\0Net/ThemeName\0\0\0\0\0\0\0\xf4\xff\xff\xff", 28);
        return bytes + QByteArray(56 - bytes.size(), 'x');
    }
    SettingsManager(const SettingsManager &) = delete;
    SettingsManager &operator=(const SettingsManager &) = delete;

private:
    // Asks the server for the atom and has it made if it is not known yet, since a fresh server
    // need not have heard of the XSETTINGS names. Each call is a round trip. With no reply the
    // result is XCB_ATOM_NONE.
    xcb_atom_t atom(const QByteArray &name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection,
            xcb_intern_atom(m_connection, 0, std::uint16_t(name.size()), name.constData()),
            nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return result;
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_window = XCB_WINDOW_NONE;
};

// The desktop a row needs: a fake or real X server, its authority and
// its settings manager.
enum class Desktop {
    // The order of the values counts. bringUp takes WaylandSilent and whatever comes after it for
    // Wayland, so a new X desktop belongs above it and a new Wayland one below.
    Silent,
    Garbage,
    ShortSetup,
    OtherProtocol,
    NoScreens,
    HangUp,
    KillsClient,
    LongRefusal,
    Xvfb,
    XvfbWithCookie,
    WrongSettings,
    WrongSettingsOnScreen1,
    EmptyWrongSettings,
    Settings,
    MalformedSettings,
    // Wayland compositors, at a socket in a runtime directory of the test's
    // own: fakes, weston, and a name with no runtime directory to look in.
    WaylandSilent,
    WaylandHangUp,
    WaylandError,
    WaylandKillsClient,
    Weston,
    NoRuntimeDirectory
};

// A setup reply of the size of a real one's fixed part (or `size` bytes),
// with no vendor, formats or screens after it.
QByteArray setupReply(int majorVersion, int screens, int size = 40)
{
    // The buffer has the full 40 bytes whatever size is asked for, so the fields below can be
    // filled in before it is cut. Numbers are written low byte first, as a client on a
    // little-endian machine reads them.
    QByteArray reply(40, '\0');
    reply[0] = 1; // success
    reply[2] = char(majorVersion);
    // A size of 40 gives (40 - 8) / 4 = 8 units and a size of 32 gives 6. The length therefore
    // agrees with what is sent, and the client sees a short reply that is complete, not one it has
    // to wait for.
    reply[6] = char((size - 8) / 4); // what follows the first 8 bytes, in 4-byte units
    // A resource id mask and a longest request as servers give them: on a
    // longest request of 0 xcb locks itself up, which only the time limit
    // ends.
    reply[16] = reply[17] = char(0xff);
    reply[18] = 0x1f;
    reply[26] = reply[27] = char(0xff);
    reply[28] = char(screens);
    // The size may be at most 40. The count of screens is at byte 28, so a reply cut to 32 bytes
    // still claims a screen it has no room to describe.
    return reply.first(size);
}

} // namespace

// The namespace is closed and opened again around this line, because the macro must stand at
// global scope while Desktop belongs to the unnamed namespace.
Q_DECLARE_METATYPE(Desktop)

namespace {

// Holds what a row has running, together with the values a client needs to reach it. Members are
// destroyed in reverse order, so the settings manager disconnects before its Xvfb is stopped. The
// tests declare the scratch directory before this, so the servers are gone before their directory
// is removed.
struct DesktopUp {
    std::unique_ptr<FakeServer> fake;
    std::unique_ptr<Xvfb> xvfb;
    std::unique_ptr<SettingsManager> settings;
    std::unique_ptr<Weston> weston;
    QByteArray display;
    QByteArray authority; // for XAUTHORITY
    bool wayland = false;
    QByteArray runtimeDirectory; // for XDG_RUNTIME_DIR; null to have none
};

// A wl_display.error event from the compositor: invalid method, "no".
QByteArray waylandError()
{
    // A message is the object's id, then a word with the size in its upper half and the event
    // number in its lower, then the arguments in the machine's own byte order. Five words of 4
    // bytes and the text padded to 4 make the 24 bytes stated. The 3 counts "no" with its closing
    // zero. The library turns this into "wl_display@1: error 1: no".
    const std::uint32_t words[] = {1, (24u << 16) | 0u, 1, 1, 3};
    return QByteArray(reinterpret_cast<const char *>(words), sizeof words) +
           QByteArray("no\0\0", 4);
}

// Starts what a row asks for and fills in how to reach it. A QVERIFY that fails here ends this
// function only, so each caller has to ask QTest::currentTestFailed() before it uses the result.
void bringUp(Desktop desktop, const QTemporaryDir &scratch, DesktopUp &up)
{
    // The texts expected in startIsRefusedInOneLine_data contain this name and have to change with
    // it.
    const QByteArray socketName("vantrel-test-wayland");
    switch (desktop) {
    case Desktop::WaylandSilent:
        up.fake = FakeServer::wayland(scratch.path(), socketName);
        break;
    case Desktop::WaylandHangUp:
        up.fake = FakeServer::wayland(scratch.path(), socketName, {}, FakeServer::Then::HangUp);
        break;
    case Desktop::WaylandError:
        up.fake = FakeServer::wayland(scratch.path(), socketName, waylandError());
        break;
    case Desktop::WaylandKillsClient:
        up.fake = FakeServer::wayland(scratch.path(), socketName, {}, FakeServer::Then::KillClient);
        break;
    case Desktop::Weston:
        up.weston = std::make_unique<Weston>(scratch.path(), socketName);
        QVERIFY2(up.weston->started(), "weston did not start");
        break;
    // Nothing is started, and the runtime directory stays null, so the tests remove
    // XDG_RUNTIME_DIR for the client.
    case Desktop::NoRuntimeDirectory:
        break;
    case Desktop::Silent:
        up.fake = FakeServer::x11();
        break;
    // xcb takes bytes 6 and 7 of the reply as the length of the rest in units of 4. In this text
    // they are ".1", or 0x312e on a little-endian machine, which promises 50,360 bytes more. Only
    // 28 are sent in all, so the client goes on waiting, and the row expects Silent and not
    // Garbled.
    case Desktop::Garbage:
        // What a web server says to anything.
        up.fake = FakeServer::x11("HTTP/1.1 400 Bad Request\r\n\r\n");
        break;
    case Desktop::ShortSetup:
        // Cut short of the fixed part, though long enough to hold a count
        // of one screen.
        up.fake = FakeServer::x11(setupReply(11, 1, 32));
        break;
    case Desktop::OtherProtocol:
        up.fake = FakeServer::x11(setupReply(12, 1));
        break;
    case Desktop::NoScreens:
        up.fake = FakeServer::x11(setupReply(11, 0));
        break;
    case Desktop::HangUp:
        up.fake = FakeServer::x11(setupReply(11, 1), FakeServer::Then::HangUp);
        break;
    case Desktop::KillsClient:
        up.fake = FakeServer::x11(QByteArray(), FakeServer::Then::KillClient);
        break;
    // The length 0x09c4 is 2,500 units of 4 bytes, which is the 10,000 that follow. The refusal is
    // thus complete and well formed, and it is the probe that has to cut it.
    case Desktop::LongRefusal:
        // "Authenticate", with 10,000 bytes of reason.
        up.fake = FakeServer::x11(QByteArray("\2\0\0\0\0\0\xc4\x09", 8) + QByteArray(10000, 'x'));
        break;
    case Desktop::Xvfb:
    case Desktop::XvfbWithCookie: {
        const QString authority = scratch.filePath(QStringLiteral("Xauthority"));
        // The server is given the cookie in both cases and so asks for it in both; the two differ
        // in what the client is told.
        writeAuthority(authority, QByteArray(16, '\x5a'));
        up.xvfb = std::make_unique<Xvfb>(authority);
        // Without its cookie the client is pointed at a file that does not exist. Were XAUTHORITY
        // left unset, the client would look in the user's own authority file.
        up.authority = desktop == Desktop::XvfbWithCookie
                           ? QFile::encodeName(authority)
                           : QFile::encodeName(scratch.filePath(QStringLiteral("none")));
        break;
    }
    case Desktop::WrongSettings:
    case Desktop::EmptyWrongSettings:
    case Desktop::Settings:
    case Desktop::MalformedSettings:
        up.xvfb = std::make_unique<Xvfb>();
        break;
    case Desktop::WrongSettingsOnScreen1:
        up.xvfb = std::make_unique<Xvfb>(QString(), 2);
        break;
    }
    // Rests on the order of the enum's values.
    up.wayland = desktop >= Desktop::WaylandSilent;
    if (up.wayland) {
        up.display = socketName;
        if (desktop != Desktop::NoRuntimeDirectory)
            up.runtimeDirectory = QFile::encodeName(scratch.path());
        return;
    }
    if (up.fake) {
        up.display = up.fake->display();
        return;
    }
    // Each desktop that gets this far has started an Xvfb, so the pointer is set. An empty display
    // name means that the server did not come up.
    up.display = up.xvfb->display();
    QVERIFY2(!up.display.isEmpty(), "Xvfb did not start");
    // Malformed settings begin as well-formed ones, because the constructor writes no other kind
    // under the right type. The step below then puts the bad bytes in their place.
    if (desktop == Desktop::Settings || desktop == Desktop::MalformedSettings)
        up.settings = std::make_unique<SettingsManager>(up.display, "_XSETTINGS_SETTINGS");
    if (desktop == Desktop::MalformedSettings)
        up.settings->replace("_XSETTINGS_SETTINGS", SettingsManager::malformed());
    else if (desktop == Desktop::WrongSettings)
        up.settings = std::make_unique<SettingsManager>(up.display, "STRING");
    else if (desktop == Desktop::WrongSettingsOnScreen1)
        up.settings = std::make_unique<SettingsManager>(up.display, "STRING", 1);
    else if (desktop == Desktop::EmptyWrongSettings)
        up.settings = std::make_unique<SettingsManager>(up.display, "STRING", 0, true);
}

} // namespace

// Each row pairs a desktop with what the real X probe must make of it. The reason is empty except
// where the server gave words of its own or the property has a type to name.
void TestPlatform::x11ServersAreAnswered_data()
{
    QTest::addColumn<Desktop>("desktop");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QByteArray>("reason");
    QTest::addColumn<bool>("childSignalIgnored"); // SIGCHLD, as a parent may leave it
    QTest::newRow("Xvfb with its cookie opens")
        << Desktop::XvfbWithCookie << Outcome::Opened << QByteArray() << false;
    QTest::newRow("Xvfb without its cookie refuses, in its words")
        << Desktop::Xvfb << Outcome::Refused
        << QByteArray("Authorization required, but no authorization protocol specified") << false;
    QTest::newRow("a server that never answers is given up on")
        << Desktop::Silent << Outcome::Silent << QByteArray() << false;
    QTest::newRow("a server that answers like no X server is given up on")
        << Desktop::Garbage << Outcome::Silent << QByteArray() << false;
    QTest::newRow("a setup too short to hold a screen is garbage")
        << Desktop::ShortSetup << Outcome::Garbled << QByteArray() << false;
    QTest::newRow("settings of the wrong type are found, and their type")
        << Desktop::WrongSettings << Outcome::SettingsUnreadable << QByteArray("STRING") << false;
    QTest::newRow("settings of their own type open")
        << Desktop::Settings << Outcome::Opened << QByteArray() << false;
    // With SIGCHLD ignored the kernel clears away finished children itself, and their exit status
    // can no longer be waited for. A probe that works through a child must still bring back the
    // full answer, so the expectation is the same as in the row without its cookie.
    QTest::newRow("Xvfb refuses also with SIGCHLD ignored")
        << Desktop::Xvfb << Outcome::Refused
        << QByteArray("Authorization required, but no authorization protocol specified") << true;
    // The server sends 10,000 bytes and 255 are kept, so a server cannot fill the message with its
    // text.
    QTest::newRow("a refusal that goes on is cut")
        << Desktop::LongRefusal << Outcome::Refused << QByteArray(255, 'x') << false;
    QTest::newRow("a setup of another protocol is garbage")
        << Desktop::OtherProtocol << Outcome::Garbled << QByteArray() << false;
    QTest::newRow("a setup without a screen is garbage")
        << Desktop::NoScreens << Outcome::Garbled << QByteArray() << false;
    QTest::newRow("a server that hangs up after its setup is garbage")
        << Desktop::HangUp << Outcome::Garbled << QByteArray() << false;
    // The server's part here is to kill the process that connected. The row shows that this costs
    // the probe its answer and not the program its life.
    QTest::newRow("a probe that dies on the way is no answer")
        << Desktop::KillsClient << Outcome::Garbled << QByteArray() << false;
    QTest::newRow("settings of the wrong type on the second screen are found")
        << Desktop::WrongSettingsOnScreen1 << Outcome::SettingsUnreadable << QByteArray("STRING")
        << false;
    QTest::newRow("settings of their own type that do not read to their end are found")
        << Desktop::MalformedSettings << Outcome::SettingsMalformed << QByteArray() << false;
    // The same wrong type as above but with no bytes in the property. There is nothing to wait
    // for, so the display counts as usable.
    QTest::newRow("empty settings of the wrong type open, as Qt reads them at once")
        << Desktop::EmptyWrongSettings << Outcome::Opened << QByteArray() << false;
}

// Brings up the row's desktop, asks the real probe about it and checks three things: the outcome,
// the reason, and that the handling of SIGCHLD is the same after the call as before it.
void TestPlatform::x11ServersAreAnswered()
{
    if (!desktop::connectionProbes().x11)
        QSKIP("built without the X11 and Wayland client code");
    QFETCH(Desktop, desktop);
    QFETCH(Outcome, outcome);
    QFETCH(QByteArray, reason);
    QFETCH(bool, childSignalIgnored);
    const QTemporaryDir scratch;
    DesktopUp up;
    bringUp(desktop, scratch, up);
    if (QTest::currentTestFailed())
        return;
    struct sigaction ignore {
    }, saved{};
    // The default is set explicitly where a row does not ask for SIGCHLD to be ignored, so that
    // the result does not depend on how the suite itself was started. This comes after bringUp,
    // which therefore starts its servers under the handling the suite had.
    ignore.sa_handler = childSignalIgnored ? SIG_IGN : SIG_DFL;
    sigaction(SIGCHLD, &ignore, &saved);
    // Declared after the desktop and so run before the desktop is taken down, also when a
    // comparison returns early.
    const auto restore = qScopeGuard([&saved] { sigaction(SIGCHLD, &saved, nullptr); });
    const ScopedVariable authority("XAUTHORITY",
                                   up.authority.isEmpty() ? QByteArray() : up.authority);
    // A silent server takes all of the time given, however short; any
    // other is given more than a loaded machine needs.
    using std::chrono::milliseconds;
    // A silent server uses up the whole limit, so one second keeps that row short. Elsewhere the
    // limit should not be reached, and 120 seconds keep a slow machine from turning a real answer
    // into Silent.
    const milliseconds timeout(outcome == Outcome::Silent ? 1000 : 120000);
    const desktop::X11Answer answer = desktop::connectionProbes(timeout).x11(up.display);
    QCOMPARE(answer.outcome, outcome);
    QCOMPARE(answer.reason, reason);
    struct sigaction after = {};
    sigaction(SIGCHLD, nullptr, &after);
    // The probe may need its own handling of SIGCHLD while it waits for its child, but the
    // program's must be back when it returns.
    QVERIFY(after.sa_handler == ignore.sa_handler);
}

// The reasons expected here are the raw ones. Escaping them is the business of chooseDisplay,
// which has its own rows for that.
void TestPlatform::waylandCompositorsAreAnswered_data()
{
    QTest::addColumn<Desktop>("desktop");
    QTest::addColumn<WaylandOutcome>("outcome");
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("weston opens") << Desktop::Weston << WaylandOutcome::Opened << QByteArray();
    QTest::newRow("a compositor that never answers is given up on")
        << Desktop::WaylandSilent << WaylandOutcome::Silent << QByteArray();
    // The fake sends nothing before it hangs up, so the end of the stream is all that the client
    // sees. A protocol error, as in the next row, is a different outcome because it brings words
    // that can be shown.
    QTest::newRow("a compositor that hangs up at once has hung up")
        << Desktop::WaylandHangUp << WaylandOutcome::HungUp << QByteArray();
    QTest::newRow("a compositor's error comes in libwayland-client's words")
        << Desktop::WaylandError << WaylandOutcome::Failed
        << QByteArray("wl_display@1: error 1: no");
    QTest::newRow("a probe that dies on the way is no answer")
        << Desktop::WaylandKillsClient << WaylandOutcome::Failed << QByteArray();
}

// Works as the X test does, with XDG_RUNTIME_DIR in place of XAUTHORITY: it must name the scratch
// directory in which bringUp placed the socket.
void TestPlatform::waylandCompositorsAreAnswered()
{
    if (!desktop::connectionProbes().wayland)
        QSKIP("built without the X11 and Wayland client code");
    QFETCH(Desktop, desktop);
    QFETCH(WaylandOutcome, outcome);
    QFETCH(QByteArray, reason);
    const QTemporaryDir scratch;
    DesktopUp up;
    bringUp(desktop, scratch, up);
    if (QTest::currentTestFailed())
        return;
    const ScopedVariable runtime("XDG_RUNTIME_DIR", up.runtimeDirectory);
    using std::chrono::milliseconds;
    const milliseconds timeout(outcome == WaylandOutcome::Silent ? 1000 : 120000);
    const desktop::WaylandAnswer answer = desktop::connectionProbes(timeout).wayland(up.display);
    QCOMPARE(answer.outcome, outcome);
    QCOMPARE(answer.reason, reason);
}

// A connection that fails later, Qt's own included, is still reported by
// libwayland-client on standard error: the probe keeps its own connection's
// reports to itself without silencing the library for the program.
void TestPlatform::waylandReportsStillReachStandardError()
{
    const desktop::DisplayProbes probes = desktop::connectionProbes();
    if (!probes.wayland)
        QSKIP("built without the X11 and Wayland client code");
    // With no runtime directory the library says so as it fails.
    const ScopedVariable runtime("XDG_RUNTIME_DIR", QByteArray());
    // The probe runs first on purpose: if it left the library's messages redirected, the
    // connection made directly below would say nothing and the test would fail.
    QCOMPARE(probes.wayland("vantrel-none-7431").outcome, WaylandOutcome::NotThere);

    int captured[2];
    QCOMPARE(pipe2(captured, O_CLOEXEC | O_NONBLOCK), 0);
    // Standard error is replaced for the whole process, but just around the one call. It is put
    // back before the checks further down, so that a failure is reported where it belongs.
    const int savedError = dup(STDERR_FILENO);
    dup2(captured[1], STDERR_FILENO);
    wl_display *connection = wl_display_connect("vantrel-none-7431");
    dup2(savedError, STDERR_FILENO);
    close(savedError);
    // With standard error restored, this closes the test's last copy of the writing end. A library
    // that said nothing then gives an end of file, and the pipe is non-blocking besides, so the
    // read below cannot hang.
    close(captured[1]);
    // One byte more than is read at most, and filled with zeros, so the text is terminated however
    // much arrives.
    char said[512] = {};
    const ssize_t got = read(captured[0], said, sizeof said - 1);
    close(captured[0]);
    QVERIFY(!connection);
    QVERIFY2(got > 0 && QByteArray(said).contains("XDG_RUNTIME_DIR"), said);
}

// A compositor that starts the program may hand it a connected socket
// (WAYLAND_SOCKET) rather than a name; that connection is there, and the
// probe leaves it as it is for Qt.
void TestPlatform::aConnectionHandedOverIsLeftToQt()
{
    const desktop::DisplayProbes probes = desktop::connectionProbes();
    if (!probes.wayland)
        QSKIP("built without the X11 and Wayland client code");
    int ends[2];
    QCOMPARE(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    const auto closeBoth = qScopeGuard([&ends] {
        close(ends[0]);
        close(ends[1]);
    });
    // ends[0] plays the descriptor a compositor hands to the program, and ends[1] is the
    // compositor's side of it. The variable holds the descriptor's number as text.
    const ScopedVariable handed("WAYLAND_SOCKET", QByteArray::number(ends[0]));
    // The name asked for is served by nobody, so Opened can come from the handed-over connection
    // alone.
    QCOMPARE(probes.wayland("vantrel-none-7431").outcome, WaylandOutcome::Opened);
    char sent = 0;
    // A result of -1 with EAGAIN says two things: nothing was written to the connection, and the
    // other end is still open, since a closed one would give 0.
    QCOMPARE(recv(ends[1], &sent, 1, MSG_DONTWAIT), ssize_t(-1));
    QCOMPARE(errno, EAGAIN);
    // A real connect through libwayland-client would take the descriptor over and close it in the
    // end. It is still open here, so Qt can use it.
    QVERIFY(fcntl(ends[0], F_GETFD) != -1);
}

void TestPlatform::workMeanwhileRunsOnce_data()
{
    QTest::addColumn<bool>("waylandFirst");
    QTest::newRow("with the X probe first") << false;
    QTest::newRow("with the Wayland probe first") << true;
}

// The start-up work done while a probe waits is done by whichever probe
// runs first, and once.
void TestPlatform::workMeanwhileRunsOnce()
{
    QFETCH(bool, waylandFirst);
    int runs = 0;
    // The work is handed over when the probes are made and is shared by the two of them. The time
    // limit is the default one, named here because the work comes after it.
    const desktop::DisplayProbes probes =
        desktop::connectionProbes(desktop::displayAnswerTimeout, [&runs] { ++runs; });
    if (!probes.x11)
        QSKIP("built without the X11 and Wayland client code");
    // Neither name is served and the answers are ignored; what counts is that each probe was run.
    const std::function<void()> x11 = [&probes] { probes.x11(":7431"); };
    const std::function<void()> wayland = [&probes] { probes.wayland("vantrel-none-7431"); };
    (waylandFirst ? wayland : x11)();
    QCOMPARE(runs, 1);
    (waylandFirst ? x11 : wayland)();
    (waylandFirst ? wayland : x11)();
    // Three calls have been made by now, the first probe twice and the other once. A count kept
    // for each probe would have given 2, and no count at all 3.
    QCOMPARE(runs, 1);
}

// The cause is a part of the line expected and not the whole of it. The variables are applied
// after the desktop's own, so a row can take away or spoil what bringUp provided.
void TestPlatform::startIsRefusedInOneLine_data()
{
    QTest::addColumn<Desktop>("desktop");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QStringList>("variables"); // NAME=value set, or NAME alone removed
    QTest::newRow("a server that never answers")
        << Desktop::Silent << QStringList() << QStringLiteral("did not answer within 5 seconds")
        << QStringList();
    QTest::newRow("authorisation refused")
        << Desktop::Xvfb << QStringList()
        << QStringLiteral("refused authorisation (\"Authorization required, but no "
                          "authorization protocol specified\")")
        << QStringList();
    QTest::newRow("settings that would stop Qt")
        << Desktop::WrongSettings << QStringList() << QStringLiteral("are of type \"STRING\"")
        << QStringList();
    QTest::newRow("settings that would hold Qt's reading and the display")
        << Desktop::MalformedSettings << QStringList()
        << QStringLiteral("are not well formed, and Qt's X platform would hold the display "
                          "while it reads them")
        << QStringList();
    // The option replaces the DISPLAY of the fake server, so that server is not the one complained
    // about. Its silence would show in the message if the option were passed over.
    QTest::newRow("control characters in -display")
        << Desktop::Silent
        << QStringList{QStringLiteral("-display"), QStringLiteral("\x1b]0;x\x07")}
        << QStringLiteral("cannot open the X display \"\\x1b]0;x\\x07\" named by -display")
        << QStringList();
    QTest::newRow("a Wayland compositor that never answers")
        << Desktop::WaylandSilent << QStringList()
        << QStringLiteral("the Wayland display \"vantrel-test-wayland\" named by WAYLAND_DISPLAY "
                          "did not answer within 5 seconds")
        << QStringList();
    QTest::newRow("a Wayland compositor that hangs up at once")
        << Desktop::WaylandHangUp << QStringList()
        << QStringLiteral("the Wayland display \"vantrel-test-wayland\" named by WAYLAND_DISPLAY "
                          "closed the connection without answering")
        << QStringList();
    // libwayland-client says itself that it has no runtime directory, and
    // its words are the reason.
    QTest::newRow("a Wayland display with no runtime directory to look in")
        << Desktop::NoRuntimeDirectory << QStringList()
        << QStringLiteral("cannot connect to the Wayland display \"vantrel-test-wayland\" "
                          "named by WAYLAND_DISPLAY (\"error: XDG_RUNTIME_DIR")
        << QStringList();
    // The compositor is listening, but its name cannot be turned into a path once the variable is
    // removed. The expected text stops after XDG_RUNTIME_DIR, so the rest of the library's wording
    // is not tested.
    QTest::newRow("a Wayland socket there, but no runtime directory to find it in")
        << Desktop::WaylandSilent << QStringList()
        << QStringLiteral("cannot connect to the Wayland display \"vantrel-test-wayland\" "
                          "named by WAYLAND_DISPLAY (\"error: XDG_RUNTIME_DIR")
        << QStringList{QStringLiteral("XDG_RUNTIME_DIR")};
    QTest::newRow("a Wayland socket there, the runtime directory named not there")
        << Desktop::WaylandSilent << QStringList()
        << QStringLiteral("named by WAYLAND_DISPLAY (\"XDG_RUNTIME_DIR names no folder: "
                          "/nonexistent/vantrel\")")
        << QStringList{QStringLiteral("XDG_RUNTIME_DIR=/nonexistent/vantrel")};
    // The named display exists and is silent. A program that fell back on it would report a
    // missing answer, so the text expected also shows that WAYLAND_SOCKET goes before the name.
    QTest::newRow("a handed-over Wayland connection that is no number")
        << Desktop::WaylandSilent << QStringList()
        << QStringLiteral("the Wayland connection WAYLAND_SOCKET hands over (\"abc\") is no "
                          "open socket")
        << QStringList{QStringLiteral("WAYLAND_SOCKET=abc")};
    QTest::newRow("a handed-over Wayland connection that is not open")
        << Desktop::WaylandSilent << QStringList()
        << QStringLiteral("the Wayland connection WAYLAND_SOCKET hands over (\"99\") is no "
                          "open socket")
        << QStringList{QStringLiteral("WAYLAND_SOCKET=99")};
}

// The built program, as a user starts it, says why it cannot start in
// one line of its own and nothing else, and ends with status 1.
void TestPlatform::startIsRefusedInOneLine()
{
    // Without the probes Qt meets these servers itself, and says what it says.
    if (!desktop::connectionProbes().x11)
        QSKIP("built without the X11 and Wayland client code");
    QFETCH(Desktop, desktop);
    QFETCH(QStringList, arguments);
    QFETCH(QString, cause);
    QFETCH(QStringList, variables);
    const QTemporaryDir scratch;
    DesktopUp up;
    bringUp(desktop, scratch, up);
    if (QTest::currentTestFailed())
        return;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const QString displayVariable = QString::fromLatin1(up.wayland ? "WAYLAND_DISPLAY" : "DISPLAY");
    // The other kind of display is removed, or the desktop on which the suite is run could answer
    // and the program would start.
    environment.remove(QString::fromLatin1(up.wayland ? "DISPLAY" : "WAYLAND_DISPLAY"));
    environment.insert(displayVariable, QString::fromLatin1(up.display));
    if (up.runtimeDirectory.isNull())
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    else
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                           QFile::decodeName(up.runtimeDirectory));
    if (up.authority.isEmpty())
        environment.remove(QStringLiteral("XAUTHORITY"));
    else
        environment.insert(QStringLiteral("XAUTHORITY"), QFile::decodeName(up.authority));
    // These come last, so that a row has the final say over the variables set above.
    for (const QString &variable : std::as_const(variables)) {
        // In "XDG_RUNTIME_DIR=/nonexistent/vantrel" the sign is at 15, so the name is the first 15
        // characters and the value starts at 16. Only the first sign divides, and a value may hold
        // others.
        const qsizetype equals = variable.indexOf(u'=');
        if (equals < 0)
            environment.remove(variable);
        else
            environment.insert(variable.first(equals), variable.sliced(equals + 1));
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VANTREL_PROGRAM), arguments);
    // The program's own bound is a few seconds; this one only keeps a
    // hang from holding the suite.
    QVERIFY(program.waitForFinished(120000));
    // Told apart from the exit code because a crash is also a way of ending, and the code means
    // nothing then.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    const QByteArray error = program.readAllStandardError();
    // Exactly one line feed, which the check below requires to be the last character, makes the
    // output a single finished line. A message from Qt or a client library before it or after it
    // would fail here.
    QCOMPARE(error.count('\n'), 1);
    QVERIFY2(error.startsWith("vantrel: ") && error.endsWith("\n"), error.constData());
    QVERIFY2(QString::fromUtf8(error).contains(cause), error.constData());
    // The line feed at the end is left out of the loop. Where char is signed, bytes above 0x7f are
    // negative and fail as well, so these rows expect plain ASCII.
    for (const char c : error.chopped(1))
        QVERIFY2(c >= ' ' && c != '\x7f', error.constData());
}

void TestPlatform::settingsTurnedMalformedEndTheProgram_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("typed again as a string, as xprop -set does")
        << QByteArray("STRING") << QByteArray("abc");
    // The type stays as it should be and only the content is bad, so a check of the type alone
    // would miss this one.
    QTest::newRow("of their own type, not reading to their end")
        << QByteArray("_XSETTINGS_SETTINGS") << SettingsManager::malformed();
}

namespace {

// Whether a window of the program's is mapped on the display: with no
// window manager there, its windows are the root's children.
bool windowShown(xcb_connection_t *connection)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Both replies belong to the caller and must be freed. The one for the tree is null when the
    // connection has failed, which the loop takes as no windows.
    xcb_query_tree_reply_t *tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    bool shown = false;
    for (int i = 0; tree && i < xcb_query_tree_children_length(tree) && !shown; ++i) {
        xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, xcb_query_tree_children(tree)[i]),
            nullptr);
        // A window may be gone between the two requests, and its attributes are then null.
        // Unmapped windows are passed over, among them the one the settings manager keeps under
        // the same root.
        shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        free(attributes);
    }
    free(tree);
    return shown;
}

} // namespace

// Settings that turn, while the program runs, to a property Qt's X
// platform would read for minutes or for ever with the server grabbed end
// the program in its one line, and leave the display to its other clients.
void TestPlatform::settingsTurnedMalformedEndTheProgram()
{
    if (!desktop::connectionProbes().x11)
        QSKIP("built without the X11 and Wayland client code");
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, bytes);
    const QTemporaryDir scratch;
    DesktopUp up;
    // The display starts with well-formed settings, so the check made at the start passes and the
    // program gets as far as showing a window.
    bringUp(Desktop::Settings, scratch, up);
    if (QTest::currentTestFailed())
        return;
    // A client of its own, connected before the program starts. It watches for the window, and at
    // the end it shows whether the display still serves others. It is disconnected before the Xvfb
    // is stopped, as it is declared after the desktop.
    xcb_connection_t *watcher = xcb_connect(up.display.constData(), nullptr);
    const auto disconnect = qScopeGuard([watcher] { xcb_disconnect(watcher); });
    QVERIFY(!xcb_connection_has_error(watcher));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("XAUTHORITY"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(up.display));
    // The empty scratch directory keeps the program away from a compositor in the user's own
    // runtime directory.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch.path());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VANTREL_PROGRAM));
    // Covers the early returns: a program still running would otherwise outlive the test's checks.
    // Once it has ended by itself there is nothing left to kill.
    const auto end = qScopeGuard([&program] {
        program.kill();
        program.waitForFinished(30000);
    });
    // The macro keeps the event loop turning while it waits, which is how the state of the process
    // gets updated. The wait also ends if the program does, so an early exit fails at the next
    // line and not after two minutes.
    QTRY_VERIFY_WITH_TIMEOUT(windowShown(watcher) || program.state() == QProcess::NotRunning,
                             120000);
    QCOMPARE(program.state(), QProcess::Running);

    // Done once a window is showing, so the change meets a running program and not the check at
    // its start.
    up.settings->replace(type, bytes);
    QVERIFY(program.waitForFinished(120000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QByteArray error = program.readAllStandardError();
    QVERIFY2(error.count('\n') == 1, error.constData());
    QVERIFY2(error.startsWith("vantrel: the desktop settings (XSETTINGS)") && error.endsWith("\n"),
             error.constData());
    // The server is not left grabbed.
    xcb_get_input_focus_reply_t *focus =
        xcb_get_input_focus_reply(watcher, xcb_get_input_focus(watcher), nullptr);
    // Having a reply is the proof. While another client holds the server grabbed, requests from
    // this one are left waiting; a null reply would mean that the connection itself had failed.
    QVERIFY(focus);
    free(focus);
}

// Gives the suite a QCoreApplication and no platform plugin. It can therefore run without a
// display, and there is still the event loop that QProcess and the waiting macros use.
QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
