// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/freedesktop/settingssources.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QHash>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "desktop/freedesktop/kdeglobals.h"
#include "desktop/freedesktop/xsettings.h"
#include "desktop/freedesktop/xsettingsmanager.h"

namespace desktop {

namespace {

// A file rewritten many times a second is read again at most this often.
constexpr int kdeglobalsRereadMs = 50;
// How long the portal may take over its first answer at all.
constexpr int portalAnswerTimeoutMs = 5000;

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString gnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString gnomeAnimations = QStringLiteral("enable-animations");
const QString gnomeTextScale = QStringLiteral("text-scaling-factor");
const QString gnomeA11yInterface = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString gnomeHighContrast = QStringLiteral("high-contrast");

class XsettingsSource : public SettingsSource {
public:
    explicit XsettingsSource(std::chrono::milliseconds followAfter)
    {
        refuseMalformedXsettings(*this);
        read();
        QTimer::singleShot(followAfter, this, [this] {
            watchXsettings(*this, [this] { update(); });
            update();
        });
    }

    std::optional<bool> animations() const override { return m_animations; }
    std::optional<bool> highContrast() const override { return m_highContrast; }

private:
    void read()
    {
        const QByteArray property = xsettingsProperty();
        m_animations = xsettingsEnableAnimations(property);
        const std::optional<QByteArray> theme = xsettingsThemeName(property);
        m_highContrast = theme ? std::optional(isHighContrastTheme(*theme)) : std::nullopt;
    }

    void update()
    {
        const auto before = std::pair(m_animations, m_highContrast);
        read();
        if (std::pair(m_animations, m_highContrast) != before)
            emit changed();
    }

    std::optional<bool> m_animations;
    std::optional<bool> m_highContrast;
};

class KdeglobalsSource : public SettingsSource {
    Q_OBJECT

public:
    explicit KdeglobalsSource(std::chrono::milliseconds followAfter)
        : m_factor(kdeAnimationDurationFactor())
    {
        m_reread.setSingleShot(true);
        m_reread.setInterval(kdeglobalsRereadMs);
        QObject::connect(&m_reread, &QTimer::timeout, this, [this] { reread(); });
        QTimer::singleShot(followAfter, this, [this] { follow(); });
    }

    std::optional<bool> animations() const override
    {
        return m_factor && *m_factor == 0 ? std::optional(false) : std::nullopt;
    }
    std::optional<bool> highContrast() const override { return std::nullopt; }

public slots:
    // A burst of changes is read once, at its first change's delay.
    void configChanged()
    {
        if (!m_reread.isActive())
            m_reread.start();
    }

private:
    void follow()
    {
        QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged, this,
                         &KdeglobalsSource::configChanged);
        QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
                         &KdeglobalsSource::configChanged);
        watch();
        QDBusConnection bus = sessionBusIfAny();
        if (bus.isConnected())
            bus.connect(QString(), QStringLiteral("/kdeglobals"),
                        QStringLiteral("org.kde.kconfig.notify"), QStringLiteral("ConfigChanged"),
                        this, SLOT(configChanged()));
        reread();
    }

    // KConfig writes a new file in place of the old, which a watch on the
    // file alone loses: its folder is watched too, for a file that comes.
    // A folder that is not there, at the start or since it was removed, is
    // watched through the nearest folder above it that is, and the watch
    // moves down again as the folders come. A path the system refuses to
    // watch (a file that cannot be read) is asked for again only once it has
    // changed, not at every read.
    void watch()
    {
        QStringList wanted;
        const QStringList folders =
            QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
        for (const QString &folder : folders) {
            QString there = QDir::cleanPath(folder);
            while (!QFileInfo(there).isDir()) {
                const QString above = QFileInfo(there).path();
                if (above == there)
                    break;
                there = above;
            }
            const QString file = QDir(folder).filePath(QStringLiteral("kdeglobals"));
            for (const QString &path : {there, file})
                if (!wanted.contains(path) && (path == there || QFileInfo::exists(path)))
                    wanted.append(path);
        }
        const QStringList watched = m_watcher.files() + m_watcher.directories();
        QStringList unwanted;
        for (const QString &path : watched)
            if (!wanted.contains(path))
                unwanted.append(path);
        if (!unwanted.isEmpty())
            m_watcher.removePaths(unwanted);
        QStringList missing;
        for (const QString &path : std::as_const(wanted)) {
            const auto refused = m_refused.constFind(path);
            if (!watched.contains(path) &&
                (refused == m_refused.cend() || *refused != QFileInfo(path).metadataChangeTime()))
                missing.append(path);
        }
        if (missing.isEmpty())
            return;
        const QStringList failed = m_watcher.addPaths(missing);
        for (const QString &path : std::as_const(missing)) {
            if (failed.contains(path))
                m_refused.insert(path, QFileInfo(path).metadataChangeTime());
            else
                m_refused.remove(path);
        }
    }

    void reread()
    {
        watch();
        const std::optional<double> factor = kdeAnimationDurationFactor();
        const bool before = animations() == false;
        m_factor = factor;
        if ((animations() == false) != before)
            emit changed();
    }

    std::optional<double> m_factor;
    QTimer m_reread;
    QFileSystemWatcher m_watcher;
    // Each path the watcher refused, with its metadata's time then.
    QHash<QString, QDateTime> m_refused;
};

class PortalSource : public SettingsSource {
    Q_OBJECT

public:
    PortalSource(const QDBusConnection &bus, std::chrono::milliseconds startWait)
    {
        if (!bus.isConnected())
            return;
        // The bus finds the slot's argument types by name, and a type's name
        // is known only once the type has been registered: in a program that
        // has not used QDBusVariant before, the signal would not be followed.
        qRegisterMetaType<QDBusVariant>();
        QDBusConnection(bus).connect(QString(), portalPath, portalSettings,
                                     QStringLiteral("SettingChanged"), this,
                                     SLOT(settingChanged(QString, QString, QDBusVariant)));
        // Each setting asked for alone: all of a namespace, or all the
        // portal has, could be any size, and would all be decoded here.
        std::vector<std::pair<const Setting *, QDBusPendingCall>> calls;
        for (const Setting &setting : settings) {
            QDBusMessage read = QDBusMessage::createMethodCall(
                portalService, portalPath, portalSettings, QStringLiteral("Read"));
            read << setting.group << setting.key;
            calls.emplace_back(&setting, bus.asyncCall(read, portalAnswerTimeoutMs));
        }
        // The bus's own thread takes the answers in, so they are only
        // looked at here, for no longer than asked.
        const QDeadlineTimer deadline(startWait);
        const auto allFinished = [&calls] {
            return std::all_of(calls.cbegin(), calls.cend(),
                               [](const auto &call) { return call.second.isFinished(); });
        };
        while (!allFinished() && !deadline.hasExpired())
            QThread::usleep(100);
        for (const auto &[setting, call] : calls) {
            if (call.isFinished()) {
                takeRead(*setting, call.reply());
                continue;
            }
            auto *watcher = new QDBusPendingCallWatcher(call, this);
            QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this,
                             [this, setting = setting](QDBusPendingCallWatcher *finished) {
                                 finished->deleteLater();
                                 const auto before = said();
                                 takeRead(*setting, finished->reply());
                                 if (said() != before)
                                     emit changed();
                             });
        }
    }

    std::optional<bool> animations() const override { return m_animations; }
    std::optional<bool> highContrast() const override { return m_highContrast; }
    // On X the same setting reaches Qt as the XSETTINGS' Xft/DPI, and this
    // source is asked only on Wayland, where nothing else carries it.
    std::optional<double> textScale() const override { return m_textScale; }

public slots:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value)
    {
        const auto before = said();
        take(group, key, value.variant());
        if (said() != before)
            emit changed();
    }

private:
    struct Setting {
        QString group;
        QString key;
    };
    static inline const Setting settings[] = {{gnomeInterface, gnomeAnimations},
                                              {gnomeInterface, gnomeTextScale},
                                              {gnomeA11yInterface, gnomeHighContrast}};

    // Read's answer is the value in a variant, which portals before the
    // second version of the interface wrap in a second one. An answer of
    // any other kind (an error, a portal without the setting) leaves the
    // setting unsaid.
    void takeRead(const Setting &setting, const QDBusMessage &reply)
    {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("v"))
            return;
        QVariant value = reply.arguments().constFirst();
        for (int depth = 0; depth < 2 && value.metaType() == QMetaType::fromType<QDBusVariant>();
             ++depth)
            value = value.value<QDBusVariant>().variant();
        take(setting.group, setting.key, value);
    }

    std::tuple<std::optional<bool>, std::optional<bool>, std::optional<double>> said() const
    {
        return {m_animations, m_highContrast, m_textScale};
    }

    void take(const QString &group, const QString &key, const QVariant &value)
    {
        if (group == gnomeInterface && key == gnomeTextScale) {
            // A double in GSettings' schema; anything else says nothing.
            m_textScale = value.metaType() == QMetaType::fromType<double>()
                              ? std::optional(value.toDouble())
                              : std::nullopt;
            return;
        }
        std::optional<bool> *setting = nullptr;
        if (group == gnomeInterface && key == gnomeAnimations)
            setting = &m_animations;
        else if (group == gnomeA11yInterface && key == gnomeHighContrast)
            setting = &m_highContrast;
        if (setting)
            *setting = value.metaType() == QMetaType::fromType<bool>()
                           ? std::optional(value.toBool())
                           : std::nullopt;
    }

    std::optional<bool> m_animations;
    std::optional<bool> m_highContrast;
    std::optional<double> m_textScale;
};

} // namespace

std::unique_ptr<SettingsSource> xsettingsSource(std::chrono::milliseconds followAfter)
{
    return std::make_unique<XsettingsSource>(followAfter);
}

std::unique_ptr<SettingsSource> kdeglobalsSource(std::chrono::milliseconds followAfter)
{
    return std::make_unique<KdeglobalsSource>(followAfter);
}

std::unique_ptr<SettingsSource> portalSource(const QDBusConnection &bus,
                                             std::chrono::milliseconds startWait)
{
    return std::make_unique<PortalSource>(bus, startWait);
}

QDBusConnection sessionBusIfAny()
{
    const QString runtimeBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
        (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") || !QFileInfo::exists(runtimeBus)))
        return QDBusConnection(QStringLiteral("vantrel-no-bus"));
    return QDBusConnection::sessionBus();
}

std::vector<std::unique_ptr<SettingsSource>> platformSources()
{
    // A few milliseconds: the portal answers in well under one.
    constexpr std::chrono::milliseconds portalStartWait(5);
    // The watches are set up once the first frame is out: their round
    // trips to the X server and the bus are no part of the start.
    constexpr std::chrono::milliseconds followAfterStart(250);
    std::vector<std::unique_ptr<SettingsSource>> sources;
    sources.push_back(xsettingsSource(followAfterStart));
    sources.push_back(kdeglobalsSource(followAfterStart));
    // On X GNOME's settings come through XSETTINGS; the portal is for
    // Wayland clients.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        sources.push_back(portalSource(sessionBusIfAny(), portalStartWait));
    return sources;
}

} // namespace desktop

#include "settingssources.moc"
