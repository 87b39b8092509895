// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QMutex>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <xcb/xcb.h>

#include "desktop/freedesktop/settingssources.h"
#include "desktop/freedesktop/xsettings.h"
#include "desktop/freedesktop/xsettingsmanager.h"
#include "desktop/settings.h"
#include "tests/desktop/scratchconfig.h"

using desktop::Contrast;
using desktop::Motion;
using namespace std::chrono_literals;

namespace {

using Groups = QMap<QString, QVariantMap>;
using Notice = QMap<QString, QByteArrayList>;

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString gnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString gnomeA11y = QStringLiteral("org.gnome.desktop.a11y.interface");

const QByteArray instant = "[KDE]\nAnimationDurationFactor=0\n";
const QByteArray normalSpeed = "[KDE]\nAnimationDurationFactor=1\n";

std::optional<bool> said(int value) { return value < 0 ? std::nullopt : std::optional(value == 1); }

// A session bus of the suite's own, so that neither the machine's bus nor
// its portal takes part. It starts no service when asked for one: with the
// session's own configuration, a question to a portal that is not there
// would start the machine's xdg-desktop-portal, which on a busy machine
// takes the portal's name seconds later, in another case's place.
class PrivateBus {
public:
    PrivateBus()
    {
        QFile config(m_scratch.filePath(QStringLiteral("bus.conf")));
        if (!m_scratch.isValid() || !config.open(QIODevice::WriteOnly))
            return;
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                     "1.0//EN\"\n \"http://www.freedesktop.org/standards/dbus/1.0/"
                     "busconfig.dtd\">\n<busconfig>\n  <type>session</type>\n  <listen>unix:dir=" +
                     m_scratch.path().toUtf8() +
                     "</listen>\n  <auth>EXTERNAL</auth>\n  <policy context=\"default\">\n"
                     "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                     "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n"
                     "  </policy>\n</busconfig>\n");
        config.close();
        m_daemon.setProgram(QStringLiteral("dbus-daemon"));
        m_daemon.setArguments({QStringLiteral("--config-file=") + config.fileName(),
                               QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        m_daemon.start();
        if (!m_daemon.waitForStarted(30000))
            return;
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(30000)) {
        }
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    }
    ~PrivateBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished(30000);
    }
    QString address() const { return m_address; }

private:
    QTemporaryDir m_scratch;
    QProcess m_daemon;
    QString m_address;
};

// The desktop portal's Settings as a test has it answer: at once, when told
// to, or never. It runs on a thread of its own, as a portal runs in a
// process of its own, so that it answers while the program waits. It
// answers only what it is asked, as the portal does: ReadAll the
// namespaces named, Read the one setting, in two variants as portals before
// the interface's second version do; and it keeps what it was asked.
class FakePortal : public QDBusVirtualObject {
public:
    enum class Answer { AtOnce, WhenTold, Never };

    FakePortal(Answer answer, Groups groups) : m_answer(answer), m_groups(std::move(groups)) {}

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.member() != QLatin1String("ReadAll") &&
            message.member() != QLatin1String("Read"))
            return false;
        QStringList question{message.member()};
        for (const QVariant &argument : message.arguments())
            question.append(argument.metaType() == QMetaType::fromType<QString>()
                                ? argument.toString()
                                : argument.toStringList().join(u','));
        const QMutexLocker locker(&m_questionsLock);
        m_questions.append(question.join(u' '));
        m_asked.append(message);
        if (m_answer == Answer::AtOnce)
            answer(connection);
        return true;
    }
    QString introspect(const QString &) const override { return {}; }

    // Answers the questions asked, and the next ones at once.
    void answer(const QDBusConnection &connection)
    {
        m_answer = Answer::AtOnce;
        for (const QDBusMessage &asked : std::as_const(m_asked))
            connection.send(replyTo(asked));
        m_asked.clear();
    }

    // Each question as "Method argument...", in the order asked.
    QStringList questions() const
    {
        const QMutexLocker locker(&m_questionsLock);
        return m_questions;
    }

private:
    QDBusMessage replyTo(const QDBusMessage &asked) const
    {
        if (asked.member() == QLatin1String("Read")) {
            const QVariantMap group = m_groups.value(asked.arguments().value(0).toString());
            const QString key = asked.arguments().value(1).toString();
            if (!group.contains(key))
                return asked.createErrorReply(
                    QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                    QStringLiteral("Requested setting not found"));
            return asked.createReply(QVariant::fromValue(
                QDBusVariant(QVariant::fromValue(QDBusVariant(group.value(key))))));
        }
        const QStringList namespaces = asked.arguments().value(0).toStringList();
        Groups named;
        for (auto group = m_groups.cbegin(); group != m_groups.cend(); ++group)
            if (namespaces.contains(group.key()))
                named.insert(group.key(), group.value());
        return asked.createReply(QVariant::fromValue(named));
    }

    Answer m_answer;
    Groups m_groups;
    QList<QDBusMessage> m_asked;
    mutable QMutex m_questionsLock;
    QStringList m_questions;
};

// Whether `service` has an owner on `bus`, or, with `owner` given, is
// owned by that connection, within a bound generous for a busy machine. The
// bus daemon takes a name back from a connection that closed only once it
// has seen it close, so the previous case's portal may hold it a while.
bool waitForOwner(const QDBusConnection &bus, const QString &service, bool owned,
                  const QString &owner = {})
{
    const QDeadlineTimer bound(60s);
    for (;;) {
        const QDBusReply<QString> reply = bus.interface()->serviceOwner(service);
        const bool holds = reply.isValid() && (owner.isEmpty() || reply.value() == owner);
        if (holds == owned)
            return true;
        if (bound.hasExpired())
            return false;
        QThread::msleep(5);
    }
}

class PortalThread {
public:
    PortalThread(const QString &address, FakePortal::Answer answer, const Groups &groups)
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_context,
            [=] {
                m_portal = new FakePortal(answer, groups);
                m_portal->moveToThread(&m_thread);
                QDBusConnection bus = QDBusConnection::connectToBus(address, connectionName);
                // Queued behind a previous holder that is going, the name
                // comes to this connection once the daemon has let it go.
                const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> asked =
                    bus.interface()->registerService(
                        portalService, QDBusConnectionInterface::QueueService,
                        QDBusConnectionInterface::DontAllowReplacement);
                m_serving = asked.isValid() &&
                            asked.value() != QDBusConnectionInterface::ServiceNotRegistered &&
                            bus.registerVirtualObject(portalPath, m_portal) &&
                            waitForOwner(bus, portalService, true, bus.baseService());
            },
            Qt::BlockingQueuedConnection);
    }
    ~PortalThread()
    {
        QMetaObject::invokeMethod(
            &m_context,
            [this] {
                QDBusConnection::disconnectFromBus(connectionName);
                delete m_portal;
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    // Whether the portal's name is this one's, and its object there.
    bool serving() const { return m_serving; }
    QStringList questions() const { return m_portal->questions(); }
    void answer()
    {
        QMetaObject::invokeMethod(
            &m_context, [this] { m_portal->answer(QDBusConnection(connectionName)); },
            Qt::BlockingQueuedConnection);
    }

private:
    static inline const QString connectionName = QStringLiteral("fake-portal");
    QThread m_thread;
    QObject m_context;
    FakePortal *m_portal = nullptr;
    bool m_serving = false;
};

Groups portalGroups(int animations, int highContrast)
{
    Groups groups;
    if (animations >= 0)
        groups[gnomeInterface][QStringLiteral("enable-animations")] = animations == 1;
    if (highContrast >= 0)
        groups[gnomeA11y][QStringLiteral("high-contrast")] = highContrast == 1;
    return groups;
}

// The number of files the process holds open: a watch that grows with
// every change would hold more.
qsizetype openFiles() { return QDir(QStringLiteral("/proc/self/fd")).count(); }

// The memory the process holds, in KiB, as the kernel counts it.
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

Q_DECLARE_METATYPE(Motion)
Q_DECLARE_METATYPE(Contrast)
Q_DECLARE_METATYPE(FakePortal::Answer)

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_bus.reset(); }

    void kdeglobalsFollowed_data();
    void kdeglobalsFollowed();
    void kdeglobalsChangedBeforeTheWatch();
    void kdeglobalsFollowedWithinASecond();
    void kdeglobalsFolderRemovedAndMadeAgain();
    void kdeglobalsUnreadable();
    void kdeglobalsRewrittenOverAndOver();

    void portalReadAtStart_data();
    void portalReadAtStart();
    void portalChangesFollowed_data();
    void portalChangesFollowed();
    void portalAskedOnlyForWhatIsUsed();
    void noBusNoPortal();

    void xsettingsFollowed();
    void xsettingsChangedBeforeTheWatch();
    void xsettingsWatchKeepsQtsEvents();

private:
    QDBusConnection sender() const { return QDBusConnection(QStringLiteral("suite")); }
    std::unique_ptr<PrivateBus> m_bus;
};

void TestSettings::initTestCase()
{
    qDBusRegisterMetaType<Groups>();
    qDBusRegisterMetaType<QByteArrayList>();
    qDBusRegisterMetaType<Notice>();
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY2(!m_bus->address().isEmpty(), "dbus-daemon did not start");
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
    QVERIFY(QDBusConnection::connectToBus(m_bus->address(), QStringLiteral("suite")).isConnected());
}

void TestSettings::kdeglobalsFollowed_data()
{
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("fileAtStart");
    QTest::addColumn<bool>("folderAtStart");
    // KConfig's notice after no change, after every change, or after the
    // first alone.
    QTest::addColumn<int>("notices");
    QTest::newRow("rewritten in place, no notice") << false << true << true << 0;
    QTest::newRow("replaced as KConfig saves it, no notice") << true << true << true << 0;
    QTest::newRow("replaced as KConfig saves it, with KConfig's notice")
        << true << true << true << 2;
    QTest::newRow("a file that comes later in a folder there at the start, no notice")
        << true << false << true << 0;
    // The folder above it is watched until it comes.
    QTest::newRow("in a folder made after the start, no notice") << true << false << false << 0;
    QTest::newRow("rewritten in place in a folder made after the start, no notice")
        << false << false << false << 0;
    QTest::newRow("in a folder made after the start, with KConfig's notice")
        << true << false << false << 2;
    QTest::newRow("in a folder made after the start, told once and watched from then on")
        << true << false << false << 1;
}

// Instant turns animations off at the next read, and the normal speed back
// on; whether the file watch or KConfig's notice tells of it.
void TestSettings::kdeglobalsFollowed()
{
    QFETCH(bool, replaced);
    QFETCH(bool, fileAtStart);
    QFETCH(bool, folderAtStart);
    QFETCH(int, notices);
    ScratchConfig config;
    if (!folderAtStart)
        QVERIFY(QDir(config.userFolder()).removeRecursively());
    else if (fileAtStart)
        config.writeUser(normalSpeed);
    const std::unique_ptr<desktop::SettingsSource> source = desktop::kdeglobalsSource(0ms);
    QCOMPARE(source->animations(), std::nullopt);
    // Its watch is set up from the event loop.
    QCoreApplication::processEvents();
    // The bus takes a connection's messages in the order sent: once a call
    // after the source's subscription to KConfig's notice is answered, the
    // notice reaches it.
    QVERIFY(desktop::sessionBusIfAny()
                .interface()
                ->serviceOwner(QStringLiteral("org.freedesktop.DBus"))
                .isValid());
    QSignalSpy changed(source.get(), &desktop::SettingsSource::changed);

    for (const QByteArray &text : {instant, normalSpeed}) {
        QDir().mkpath(config.userFolder());
        if (replaced)
            config.replaceUser(text);
        else
            config.writeUser(text);
        if (notices > (text == instant ? 0 : 1)) {
            QDBusMessage message = QDBusMessage::createSignal(
                QStringLiteral("/kdeglobals"), QStringLiteral("org.kde.kconfig.notify"),
                QStringLiteral("ConfigChanged"));
            message << QVariant::fromValue(
                Notice{{QStringLiteral("KDE"), {QByteArray("AnimationDurationFactor")}}});
            QVERIFY(sender().send(message));
        }
        const std::optional<bool> expected = text == instant ? std::optional(false) : std::nullopt;
        QTRY_COMPARE_WITH_TIMEOUT(source->animations(), expected, 20000);
    }
    QCOMPARE(changed.count(), 2);
}

// What changed before the watch was set up is read when it is.
void TestSettings::kdeglobalsChangedBeforeTheWatch()
{
    ScratchConfig config;
    config.writeUser(normalSpeed);
    const std::unique_ptr<desktop::SettingsSource> source = desktop::kdeglobalsSource(0ms);
    config.writeUser(instant);
    QTRY_COMPARE_WITH_TIMEOUT(source->animations(), std::optional(false), 20000);
}

// A change is read within a second of the system telling of it: the bound
// is counted from this suite's own watch on the file, which the system
// tells at the same moment as the source's, and is a timer in the same
// event loop as the source's, which fires in the order of their ends
// however long the loop was held up.
void TestSettings::kdeglobalsFollowedWithinASecond()
{
    ScratchConfig config;
    config.writeUser(normalSpeed);
    const std::unique_ptr<desktop::SettingsSource> source = desktop::kdeglobalsSource(0ms);
    // Its watch is set up from the event loop.
    QCoreApplication::processEvents();
    QFileSystemWatcher told({config.userFolder() + QStringLiteral("/kdeglobals")});
    QTimer bound;
    bound.setSingleShot(true);
    bound.setInterval(1000);
    QObject::connect(&told, &QFileSystemWatcher::fileChanged, &bound, [&bound] {
        if (!bound.isActive())
            bound.start();
    });
    std::optional<std::optional<bool>> saidAtTheBound;
    QObject::connect(&bound, &QTimer::timeout, &bound,
                     [&] { saidAtTheBound = source->animations(); });
    for (const QByteArray &text : {instant, normalSpeed}) {
        saidAtTheBound.reset();
        config.writeUser(text);
        QTRY_VERIFY_WITH_TIMEOUT(saidAtTheBound, 30000);
        QCOMPARE(*saidAtTheBound, text == instant ? std::optional(false) : std::nullopt);
        // A file rewritten in place keeps its watch.
        QCOMPARE(told.files().size(), 1);
    }
}

// The user's folder removed, and made again with a new file in it, again
// and again: each time the file is followed, with no notice to tell of it.
void TestSettings::kdeglobalsFolderRemovedAndMadeAgain()
{
    ScratchConfig config;
    config.writeUser(instant);
    const std::unique_ptr<desktop::SettingsSource> source = desktop::kdeglobalsSource(0ms);
    QCOMPARE(source->animations(), std::optional(false));
    for (int round = 0; round < 3; ++round) {
        QVERIFY(QDir(config.userFolder()).removeRecursively());
        // Read again with the folder gone, its watch with it.
        QTRY_COMPARE_WITH_TIMEOUT(source->animations(), std::nullopt, 20000);
        QVERIFY(QDir().mkpath(config.userFolder()));
        if (round % 2)
            config.writeUser(instant);
        else
            config.replaceUser(instant);
        QTRY_COMPARE_WITH_TIMEOUT(source->animations(), std::optional(false), 20000);
    }
}

namespace {

QAtomicInt refusedWatches;
QtMessageHandler previousHandler = nullptr;

void countRefusedWatches(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.contains(QLatin1String("inotify_add_watch")))
        refusedWatches.ref();
    previousHandler(type, context, text);
}

} // namespace

// A user's kdeglobals that cannot be read is asked to be watched once, not
// again at each read that other files in its folder bring about (the
// system refuses it each time, and Qt says so each time); the system's
// file is still followed.
void TestSettings::kdeglobalsUnreadable()
{
    if (geteuid() == 0)
        QSKIP("run as root, for whom every file can be read and watched");
    ScratchConfig config;
    config.writeUser(normalSpeed);
    QVERIFY(QFile::setPermissions(config.userFolder() + QStringLiteral("/kdeglobals"), {}));
    refusedWatches = 0;
    previousHandler = qInstallMessageHandler(countRefusedWatches);
    const auto restore = qScopeGuard([] { qInstallMessageHandler(previousHandler); });
    const std::unique_ptr<desktop::SettingsSource> source = desktop::kdeglobalsSource(0ms);
    QCoreApplication::processEvents();
    for (int round = 0; round < 4; ++round) {
        // Another program's file saved in the folder, then a change read.
        QFile other(config.userFolder() + QStringLiteral("/other%1").arg(round));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        config.writeSystem(round % 2 ? normalSpeed : instant);
        QTRY_COMPARE_WITH_TIMEOUT(source->animations(),
                                  round % 2 ? std::nullopt : std::optional(false), 20000);
    }
    QVERIFY2(refusedWatches <= 1, qPrintable(QString::number(int(refusedWatches))));
}

// A file rewritten as fast as it goes, a thousand times and more: it is
// read while the writing goes on, the source ends with the last text, and
// it holds no more open files than before, nor more memory.
void TestSettings::kdeglobalsRewrittenOverAndOver()
{
    ScratchConfig config;
    config.writeUser(normalSpeed);
    const std::unique_ptr<desktop::SettingsSource> source = desktop::kdeglobalsSource(0ms);
    QCoreApplication::processEvents();
    const qsizetype files = openFiles();
    int writes = 0;
    const auto rewrite = [&](const QByteArray &text) {
        if (++writes % 2)
            config.replaceUser(text);
        else
            config.writeUser(text);
        QCoreApplication::processEvents();
    };
    QDeadlineTimer bound(60s);
    while (source->animations() != std::optional(false) && !bound.hasExpired())
        rewrite(instant);
    QCOMPARE(source->animations(), std::optional(false));
    for (int i = 0; i < 1000; ++i)
        rewrite(i % 2 ? normalSpeed : instant);
    QTRY_COMPARE_WITH_TIMEOUT(source->animations(), std::nullopt, 20000);
    QCOMPARE(openFiles(), files);
    // Thousands more rewrites once the first have settled take no more
    // memory than a little slack (a dozen KiB is usual): a watch or a read
    // that kept something of each change would. AddressSanitizer holds
    // freed memory back, so there only the files are counted.
    const qint64 settled = residentKiB();
    QVERIFY(settled > 0);
    for (int i = 0; i < 3000; ++i)
        rewrite(i % 2 ? normalSpeed : instant);
    QTRY_COMPARE_WITH_TIMEOUT(source->animations(), std::nullopt, 20000);
    QCOMPARE(openFiles(), files);
#ifndef __SANITIZE_ADDRESS__
    const qint64 grown = residentKiB() - settled;
    QVERIFY2(grown < 512, qPrintable(QStringLiteral("%1 KiB more").arg(grown)));
#endif
}

void TestSettings::portalReadAtStart_data()
{
    QTest::addColumn<FakePortal::Answer>("answer");
    QTest::addColumn<bool>("served");
    QTest::newRow("a portal that answers within the wait") << FakePortal::Answer::AtOnce << true;
    QTest::newRow("a portal that answers after it") << FakePortal::Answer::WhenTold << true;
    QTest::newRow("a portal that never answers") << FakePortal::Answer::Never << true;
    QTest::newRow("no portal") << FakePortal::Answer::Never << false;
}

// What the portal says at start counts whenever it comes; one that is
// missing or never answers leaves the source saying nothing, and the
// start goes on after the wait.
void TestSettings::portalReadAtStart()
{
    QFETCH(FakePortal::Answer, answer);
    QFETCH(bool, served);
    std::optional<PortalThread> portal;
    if (served) {
        portal.emplace(m_bus->address(), answer, portalGroups(0, 1));
        QVERIFY2(portal->serving(), "the fake portal did not get the portal's name");
    } else {
        // The previous case's portal is gone once the daemon has let its
        // name go.
        QVERIFY2(waitForOwner(sender(), portalService, false), "the portal's name is still held");
    }
    // The wait is the start's bound; a portal that answers at once is
    // given the whole of a busy machine's time to do so.
    const auto wait = answer == FakePortal::Answer::AtOnce ? 60s : 10ms;
    const std::unique_ptr<desktop::SettingsSource> source =
        desktop::portalSource(desktop::sessionBusIfAny(), wait);
    QSignalSpy changed(source.get(), &desktop::SettingsSource::changed);
    if (answer == FakePortal::Answer::AtOnce) {
        QCOMPARE(source->animations(), std::optional(false));
        QCOMPARE(source->highContrast(), std::optional(true));
        return;
    }
    QCOMPARE(source->animations(), std::nullopt);
    QCOMPARE(source->highContrast(), std::nullopt);
    if (answer == FakePortal::Answer::WhenTold) {
        portal->answer();
        // One answer for each setting, each told as it comes.
        QTRY_COMPARE_WITH_TIMEOUT(std::pair(source->animations(), source->highContrast()),
                                  std::pair(std::optional(false), std::optional(true)), 20000);
        QVERIFY2(changed.count() >= 1 && changed.count() <= 2,
                 qPrintable(QString::number(changed.count())));
    }
}

void TestSettings::portalChangesFollowed_data()
{
    // The portal's first answer came after the start's wait, or within it.
    QTest::addColumn<bool>("answeredLate");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("animations");
    QTest::addColumn<int>("highContrast");
    QTest::addColumn<double>("textScale"); // negative: nothing said
    // The portal said animations on, high contrast and 125 % at start.
    QTest::newRow("animations turned off")
        << true << gnomeInterface << "enable-animations" << QVariant(false) << 0 << 1 << 1.25;
    QTest::newRow("high contrast turned off")
        << true << gnomeA11y << "high-contrast" << QVariant(false) << 1 << 0 << 1.25;
    QTest::newRow("a value of another type says nothing")
        << true << gnomeInterface << "enable-animations" << QVariant(QStringLiteral("false")) << -1
        << 1 << 1.25;
    QTest::newRow("another key changes nothing")
        << true << gnomeInterface << "cursor-blink" << QVariant(false) << 1 << 1 << 1.25;
    QTest::newRow("the key in another group changes nothing")
        << true << gnomeA11y << "enable-animations" << QVariant(false) << 1 << 1 << 1.25;
    QTest::newRow("high contrast's key in another group changes nothing")
        << true << gnomeInterface << "high-contrast" << QVariant(false) << 1 << 1 << 1.25;
    // GNOME's text size, after an answer within the wait.
    QTest::newRow("150 %") << false << gnomeInterface << "text-scaling-factor" << QVariant(1.5) << 1
                           << 1 << 1.5;
    QTest::newRow("200 %") << false << gnomeInterface << "text-scaling-factor" << QVariant(2.0) << 1
                           << 1 << 2.0;
    QTest::newRow("back to 100 %")
        << false << gnomeInterface << "text-scaling-factor" << QVariant(1.0) << 1 << 1 << 1.0;
    QTest::newRow("an integer text size says nothing")
        << false << gnomeInterface << "text-scaling-factor" << QVariant(2) << 1 << 1 << -1.0;
    QTest::newRow("a string text size says nothing")
        << false << gnomeInterface << "text-scaling-factor" << QVariant(QStringLiteral("1.5")) << 1
        << 1 << -1.0;
}

// The portal's SettingChanged is followed, after an answer that came late
// as after one within the start's wait.
void TestSettings::portalChangesFollowed()
{
    QFETCH(bool, answeredLate);
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(int, animations);
    QFETCH(int, highContrast);
    QFETCH(double, textScale);
    Groups groups = portalGroups(1, 1);
    groups[gnomeInterface][QStringLiteral("text-scaling-factor")] = 1.25;
    PortalThread portal(m_bus->address(),
                        answeredLate ? FakePortal::Answer::WhenTold : FakePortal::Answer::AtOnce,
                        groups);
    QVERIFY2(portal.serving(), "the fake portal did not get the portal's name");
    // The wait for an answer that comes within it is a busy machine's whole time.
    const std::unique_ptr<desktop::SettingsSource> source =
        desktop::portalSource(desktop::sessionBusIfAny(), answeredLate ? 0ms : 60s);
    const auto now = [&source] {
        return std::tuple(source->animations(), source->highContrast(), source->textScale());
    };
    const auto atStart = std::tuple(std::optional(true), std::optional(true), std::optional(1.25));
    if (answeredLate) {
        portal.answer();
        QTRY_COMPARE_WITH_TIMEOUT(now(), atStart, 20000);
    } else {
        QCOMPARE(now(), atStart);
    }

    const auto settingChanged = [this](const QString &group, const QString &key,
                                       const QVariant &value) {
        QDBusMessage message = QDBusMessage::createSignal(portalPath, portalSettings,
                                                          QStringLiteral("SettingChanged"));
        message << group << key << QVariant::fromValue(QDBusVariant(value));
        return sender().send(message);
    };
    QVERIFY(settingChanged(group, key, value));
    const auto expected = std::tuple(said(animations), said(highContrast),
                                     textScale < 0 ? std::nullopt : std::optional(textScale));
    if (expected == atStart) {
        // Signals come in the order they were sent: once a later change is
        // taken in, so was this one.
        QVERIFY(settingChanged(gnomeA11y, QStringLiteral("high-contrast"), false));
        QTRY_COMPARE_WITH_TIMEOUT(source->highContrast(), std::optional(false), 20000);
        QCOMPARE(std::pair(source->animations(), source->textScale()),
                 std::pair(std::get<0>(expected), std::get<2>(expected)));
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(now(), expected, 20000);
}

// The portal is asked for the three settings alone, whatever else it holds:
// a portal with many namespaces, or huge ones, costs no more than one with
// the three.
void TestSettings::portalAskedOnlyForWhatIsUsed()
{
    Groups groups = portalGroups(0, 1);
    for (int i = 0; i < 2000; ++i)
        groups[QStringLiteral("org.example.namespace%1").arg(i)][QStringLiteral("key")] = i;
    for (int i = 0; i < 2000; ++i)
        groups[gnomeInterface][QStringLiteral("key%1").arg(i)] = QStringLiteral("value");
    PortalThread portal(m_bus->address(), FakePortal::Answer::AtOnce, groups);
    QVERIFY2(portal.serving(), "the fake portal did not get the portal's name");
    const std::unique_ptr<desktop::SettingsSource> source =
        desktop::portalSource(desktop::sessionBusIfAny(), 60s);
    QCOMPARE(source->animations(), std::optional(false));
    QCOMPARE(source->highContrast(), std::optional(true));
    QStringList questions = portal.questions();
    questions.sort();
    QCOMPARE(
        questions,
        QStringList(
            {QStringLiteral("Read ") + gnomeA11y + QStringLiteral(" high-contrast"),
             QStringLiteral("Read ") + gnomeInterface + QStringLiteral(" enable-animations"),
             QStringLiteral("Read ") + gnomeInterface + QStringLiteral(" text-scaling-factor")}));
}

void TestSettings::noBusNoPortal()
{
    const std::unique_ptr<desktop::SettingsSource> source =
        desktop::portalSource(QDBusConnection(QStringLiteral("not connected")), 10ms);
    QCOMPARE(source->animations(), std::nullopt);
    QCOMPARE(source->highContrast(), std::nullopt);
}

// An XSETTINGS manager that changes its settings, goes away, and is
// followed by another: each is taken in as it happens. On an X display
// only (desktop.tst_settings).
namespace {

// xsettingsd serving the settings of a file of the test's own, as GNOME's
// settings daemon serves its own.
class XsettingsDaemon {
public:
    explicit XsettingsDaemon(const QByteArray &settings) { serve(settings); }
    ~XsettingsDaemon() { stop(); }

    // The settings the daemon serves from the next start or reread on.
    void serve(const QByteArray &settings)
    {
        QFile file(m_scratch.filePath(QStringLiteral("xsettingsd.conf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(settings), settings.size());
    }
    void start()
    {
        m_process = std::make_unique<QProcess>();
        m_process->start(
            QStringLiteral("xsettingsd"),
            {QStringLiteral("-c"), m_scratch.filePath(QStringLiteral("xsettingsd.conf"))});
        QVERIFY(m_process->waitForStarted(30000));
    }
    void reread() { ::kill(pid_t(m_process->processId()), SIGHUP); }
    void stop()
    {
        if (!m_process)
            return;
        m_process->terminate();
        QVERIFY(m_process->waitForFinished(30000));
        m_process.reset();
    }

private:
    QTemporaryDir m_scratch;
    std::unique_ptr<QProcess> m_process;
};

const QByteArray animatedSettings = "Gtk/EnableAnimations 1\nNet/ThemeName \"Adwaita\"\n";
const QByteArray stillSettings = "Gtk/EnableAnimations 0\nNet/ThemeName \"HighContrast\"\n";

// Starts a manager made to serve animatedSettings and waits, within a bound
// generous for a busy machine, until a source reads them: xsettingsd takes
// the manager's selection some time after it starts.
bool startedAndRead(XsettingsDaemon &manager)
{
    manager.start();
    return QTest::qWaitFor(
        [] { return desktop::xsettingsSource(0ms)->animations() == std::optional(true); }, 30000);
}

} // namespace

void TestSettings::xsettingsFollowed()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("XSETTINGS are served on X11 alone");
    XsettingsDaemon manager(animatedSettings);
    QVERIFY2(startedAndRead(manager), "the manager's settings were not read");

    const std::unique_ptr<desktop::SettingsSource> source = desktop::xsettingsSource(0ms);
    QCOMPARE(source->highContrast(), std::optional(false));
    QSignalSpy changed(source.get(), &desktop::SettingsSource::changed);
    QCoreApplication::processEvents(); // the watch is set up from the event loop

    manager.serve(stillSettings);
    manager.reread();
    QTRY_COMPARE_WITH_TIMEOUT(source->animations(), std::optional(false), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(source->highContrast(), std::optional(true), 30000);
    // So the program starts on this display, through its platform's sources.
    {
        const desktop::DesktopSettings atStart{desktop::LookOptions{}};
        QCOMPARE(atStart.motion(), Motion::Reduced);
        QCOMPARE(atStart.contrast(), Contrast::High);
    }

    manager.stop();
    QTRY_COMPARE_WITH_TIMEOUT(source->animations(), std::nullopt, 30000);
    QCOMPARE(source->highContrast(), std::nullopt);

    manager.serve(animatedSettings);
    manager.start();
    QTRY_COMPARE_WITH_TIMEOUT(source->animations(), std::optional(true), 30000);
    QCOMPARE(source->highContrast(), std::optional(false));
    QVERIFY(changed.count() >= 3);
}

// What the manager changed after the source first read its property and
// before the watch was set up is read when it is. The event loop does not
// run until the change is in the property, so the watch cannot hear it.
void TestSettings::xsettingsChangedBeforeTheWatch()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("XSETTINGS are served on X11 alone");
    XsettingsDaemon manager(animatedSettings);
    QVERIFY2(startedAndRead(manager), "the manager's settings were not read");

    const std::unique_ptr<desktop::SettingsSource> source = desktop::xsettingsSource(0ms);
    QCOMPARE(source->animations(), std::optional(true));
    manager.serve(stillSettings);
    manager.reread();
    const QDeadlineTimer bound(30000);
    while (desktop::xsettingsEnableAnimations(desktop::xsettingsProperty()) !=
               std::optional(false) &&
           !bound.hasExpired())
        QThread::msleep(10);
    QCOMPARE(desktop::xsettingsEnableAnimations(desktop::xsettingsProperty()),
             std::optional(false));
    QCOMPARE(source->animations(), std::optional(true));

    QTRY_COMPARE_WITH_TIMEOUT(source->animations(), std::optional(false), 30000);
    QCOMPARE(source->highContrast(), std::optional(true));
}

namespace {

// The events a client asked for of a window.
std::uint32_t eventsAsked(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    const std::uint32_t events = attributes ? attributes->your_event_mask : 0;
    free(attributes);
    return events;
}

} // namespace

// The watch adds the events it needs of the root window and of the
// manager's to those Qt asked for there on the same connection, and takes
// none away: Qt hears of the root's property changes (the work area) and
// the manager's through them.
void TestSettings::xsettingsWatchKeepsQtsEvents()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11)
        QSKIP("XSETTINGS are served on X11 alone");
    XsettingsDaemon manager(animatedSettings);
    QVERIFY2(startedAndRead(manager), "the manager's settings were not read");
    xcb_connection_t *connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t qtsEvents = eventsAsked(connection, root);
    QVERIFY(qtsEvents & XCB_EVENT_MASK_PROPERTY_CHANGE);

    QObject context;
    desktop::watchXsettings(context, [] {});
    QCOMPARE(eventsAsked(connection, root) & qtsEvents, qtsEvents);
    QVERIFY(eventsAsked(connection, root) & XCB_EVENT_MASK_STRUCTURE_NOTIFY);
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
