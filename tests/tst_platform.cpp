/*
 * Checks how a display platform is picked, without starting a GUI. Table rows feed chooseDisplay()
 * a setting and scripted probe answers, then compare the platform and problem text it returns.
 * Separate tests read the setting from arguments and environment through displaySetting(), run the
 * real connection probes on names expected to be unserved, and follow QT_QPA_PLATFORM through
 * PlatformForStart. Environment changes go through ScopedVariable, so one test's values do not
 * reach the next.
 */
#include <QtTest>

#include "desktop/platform.h"

// Where the windows go, decided before Qt starts: X wherever it answers,
// Wayland alone natively, the user's own choice kept, and one line for the
// user where no display can be had.
class TestPlatform : public QObject {
    Q_OBJECT

private slots:
    void displayIsChosen_data();
    void displayIsChosen();
    void commandLineChoiceGoesBeforeTheEnvironment();
    void displaysNobodyServesDoNotOpen_data();
    void displaysNobodyServesDoNotOpen();
    void withoutProbesQtChooses_data();
    void withoutProbesQtChooses();
    void platformIsHandedBackAfterTheStart();
};

namespace {

// The tail of each non-empty problem text below. Messages are compared whole, so a change of
// wording in the program has to be made here too.
const QString needs = QStringLiteral("; vantrel needs a graphical desktop to show its windows");

// Sets an environment variable for one test and gives the old value back.
class ScopedVariable {
public:
    // The old state is read in the initialisers, before the body overwrites it. Only the pointer
    // to the name is kept, so the name must outlive the object, as a string literal does.
    ScopedVariable(const char *name, const QByteArray &value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_saved(qgetenv(name))
    {
        // A null array unsets the variable; an empty but non-null one, such as QByteArray(""),
        // would set it to the empty string.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedVariable()
    {
        if (m_wasSet)
            qputenv(m_name, m_saved);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    // Lets the destructor tell a variable that was set to nothing from one that was not set, and
    // put back either state.
    bool m_wasSet;
    QByteArray m_saved;
};

} // namespace

void TestPlatform::displayIsChosen_data()
{
    // Each row must stream its values in this column order. Swapping two of the same type, such as
    // the two answers, still compiles and runs but tests another case.
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<QByteArray>("x11");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<bool>("x11Answers");
    QTest::addColumn<bool>("waylandAnswers");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QString>("problem");

    QTest::newRow("X alone is X") << QByteArray() << QByteArray(":0") << QByteArray() << true
                                  << false << QByteArray("xcb") << QString();
    QTest::newRow("XWayland in a Wayland session is X")
        << QByteArray() << QByteArray(":0") << QByteArray("wayland-0") << true << true
        << QByteArray("xcb") << QString();
    QTest::newRow("Wayland alone is Wayland")
        << QByteArray() << QByteArray() << QByteArray("wayland-0") << false << true
        << QByteArray("wayland") << QString();
    // DISPLAY is named but its probe says no, so the choice moves on to Wayland and reports no
    // problem.
    QTest::newRow("Wayland where the X display is gone")
        << QByteArray() << QByteArray(":5") << QByteArray("wayland-0") << false << true
        << QByteArray("wayland") << QString();
    // Both displays answer, yet the expected platform is empty: with an empty problem, that means
    // nothing is to be overridden.
    QTest::newRow("the user's choice stays the user's")
        << QByteArray("wayland") << QByteArray(":0") << QByteArray("wayland-0") << true << true
        << QByteArray() << QString();
    QTest::newRow("a platform without a display is Qt's to check")
        << QByteArray("offscreen") << QByteArray() << QByteArray() << false << false << QByteArray()
        << QString();

    QTest::newRow("no display at all")
        << QByteArray() << QByteArray() << QByteArray() << false << false << QByteArray()
        << QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set") + needs;
    QTest::newRow("an X display nobody serves")
        << QByteArray() << QByteArray(":99") << QByteArray() << false << false << QByteArray()
        << QStringLiteral("cannot open the X display \":99\" named by DISPLAY") + needs;
    QTest::newRow("a Wayland display nobody serves")
        << QByteArray() << QByteArray() << QByteArray("wayland-9") << false << false << QByteArray()
        << QStringLiteral("cannot connect to the Wayland display \"wayland-9\" named by "
                          "WAYLAND_DISPLAY") +
               needs;
    // With both refused, a single message names both displays, X first.
    QTest::newRow("neither display served")
        << QByteArray() << QByteArray(":99") << QByteArray("wayland-9") << false << false
        << QByteArray()
        << QStringLiteral("cannot open the X display \":99\" named by DISPLAY, nor the Wayland "
                          "display \"wayland-9\" named by WAYLAND_DISPLAY") +
               needs;
    // Wayland would answer here, but an explicit xcb is not swapped for it; the missing DISPLAY is
    // reported instead.
    QTest::newRow("X chosen without DISPLAY")
        << QByteArray("xcb") << QByteArray() << QByteArray("wayland-0") << false << true
        << QByteArray() << QStringLiteral("DISPLAY is not set for the X platform chosen") + needs;
    QTest::newRow("X chosen, nobody serving it")
        << QByteArray("xcb") << QByteArray(":99") << QByteArray() << false << false << QByteArray()
        << QStringLiteral("cannot open the X display \":99\" named by DISPLAY") + needs;
    // The message says wayland-0, but the column stays empty, so a Wayland probe that is asked
    // must receive the empty name. X answering does not rescue the explicit choice.
    QTest::newRow("Wayland chosen, the default display not served")
        << QByteArray("wayland") << QByteArray(":0") << QByteArray() << true << false
        << QByteArray()
        << QStringLiteral("cannot connect to the Wayland display \"wayland-0\", the default") +
               needs;
}

void TestPlatform::displayIsChosen()
{
    QFETCH(QByteArray, chosen);
    QFETCH(QByteArray, x11);
    QFETCH(QByteArray, wayland);
    QFETCH(bool, x11Answers);
    QFETCH(bool, waylandAnswers);
    QFETCH(QByteArray, platform);
    QFETCH(QString, problem);

    QList<QByteArray> asked;
    // Each probe notes its call before giving the row's answer. The prefix keeps the two kinds
    // apart in one list.
    const desktop::DisplayProbes probes{[&](const QByteArray &display) {
                                            asked.append("x11 " + display);
                                            return x11Answers;
                                        },
                                        [&](const QByteArray &display) {
                                            asked.append("wayland " + display);
                                            return waylandAnswers;
                                        }};
    const desktop::DisplayChoice choice = desktop::chooseDisplay({chosen, x11, wayland}, probes);
    QCOMPARE(choice.platform, platform);
    QCOMPARE(choice.problem, problem);
    QVERIFY(!choice.problem.contains(u'\n'));
    // Only the displays named are tried, each once.
    for (const QByteArray &probe : std::as_const(asked))
        QVERIFY2(probe == "x11 " + x11 || probe == "wayland " + wayland, probe.constData());
    // A set drops duplicates, so asking twice for \":0\" would give size 1 against 2 and fail.
    // Asking nothing passes.
    QCOMPARE(QSet<QByteArray>(asked.begin(), asked.end()).size(), asked.size());
}

void TestPlatform::commandLineChoiceGoesBeforeTheEnvironment()
{
    // The environment differs from the arguments in both values, so each result shows which source
    // won.
    const ScopedVariable platformVariable("QT_QPA_PLATFORM", "wayland");
    const ScopedVariable displayVariable("DISPLAY", ":0");
    // argv needs writable characters, so the arguments live in named arrays that must outlast it.
    QByteArray program("vantrel"), platform("-platform"), xcb("xcb"), display("--display"),
        other(":3");
    char *argv[] = {program.data(), platform.data(), xcb.data(),
                    display.data(), other.data(),    nullptr};
    const desktop::DisplaySetting fromCommandLine = desktop::displaySetting(5, argv);
    QCOMPARE(fromCommandLine.chosenPlatform, QByteArray("xcb"));
    QCOMPARE(fromCommandLine.x11Display, QByteArray(":3"));
    // A count of 1 hides the options in the same argv, leaving the environment to decide.
    const desktop::DisplaySetting fromEnvironment = desktop::displaySetting(1, argv);
    QCOMPARE(fromEnvironment.chosenPlatform, QByteArray("wayland"));
    QCOMPARE(fromEnvironment.x11Display, QByteArray(":0"));
}

void TestPlatform::displaysNobodyServesDoNotOpen_data()
{
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<QByteArray>("display");
    QTest::newRow("X display number nobody serves") << false << QByteArray(":7431");
    QTest::newRow("X display name that is no display") << false << QByteArray("not a display");
    QTest::newRow("Wayland socket that is not there") << true << QByteArray("vantrel-none-7431");
}

void TestPlatform::displaysNobodyServesDoNotOpen()
{
    QFETCH(bool, wayland);
    QFETCH(QByteArray, display);
    const desktop::DisplayProbes probes = desktop::connectionProbes();
    // Both probes must exist, though each row calls just one; otherwise the row is skipped, not
    // failed.
    if (!probes.x11 || !probes.wayland)
        QSKIP("built without the X11 and Wayland client code");
    QVERIFY(!(wayland ? probes.wayland : probes.x11)(display));
}

void TestPlatform::withoutProbesQtChooses_data()
{
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<QByteArray>("x11");
    QTest::addColumn<QByteArray>("wayland");
    // Qt may have a platform of its own where no display is named.
    QTest::newRow("no display named") << QByteArray() << QByteArray() << QByteArray();
    // With a probe answering no, this kind of setting gives a problem text; with no probe to ask,
    // it must give none.
    QTest::newRow("X chosen on a display nobody serves")
        << QByteArray("xcb") << QByteArray(":7431") << QByteArray();
    QTest::newRow("both named") << QByteArray() << QByteArray(":0") << QByteArray("wayland-0");
}

void TestPlatform::withoutProbesQtChooses()
{
    QFETCH(QByteArray, chosen);
    QFETCH(QByteArray, x11);
    QFETCH(QByteArray, wayland);
    const desktop::DisplayChoice choice = desktop::chooseDisplay({chosen, x11, wayland}, {});
    QVERIFY(choice.platform.isEmpty());
    QVERIFY(choice.problem.isEmpty());
}

void TestPlatform::platformIsHandedBackAfterTheStart()
{
    {
        // Starts from an unset variable, so restore() has to remove it again, not leave it empty.
        // Being declared first, this guard is destroyed after the platform object and has the last
        // word.
        const ScopedVariable unset("QT_QPA_PLATFORM", QByteArray());
        desktop::PlatformForStart platform("xcb");
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb"));
        platform.restore();
        QVERIFY(!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
    }
    {
        // Nothing chosen: the user's setting is left alone.
        const ScopedVariable chosen("QT_QPA_PLATFORM", "offscreen");
        desktop::PlatformForStart platform({});
        platform.restore();
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen"));
    }
}

// Without a GUI application no platform plugin is loaded, so these tests need no display and can
// change QT_QPA_PLATFORM freely.
QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
