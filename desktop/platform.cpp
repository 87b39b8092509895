#include "desktop/platform.h"

#include <QGuiApplication>
#include <cstdarg>
#include <cstdio>
#include <utility>
#if VANTREL_X11
#include <wayland-client.h>
#include <xcb/xcb.h>
#endif

namespace desktop {

namespace {

const QString needsDesktop =
    QStringLiteral("vantrel needs a graphical desktop to show its windows");

QString quoted(const QByteArray &name) { return u'"' + QString::fromLocal8Bit(name) + u'"'; }

QString cannotOpenX(const QByteArray &display)
{
    return QStringLiteral("cannot open the X display %1 named by DISPLAY; %2")
        .arg(quoted(display), needsDesktop);
}

QString cannotOpenWayland(const QByteArray &display)
{
    const QByteArray name = display.isEmpty() ? QByteArrayLiteral("wayland-0") : display;
    return QStringLiteral("cannot connect to the Wayland display %1%2; %3")
        .arg(quoted(name),
             display.isEmpty() ? QStringLiteral(", the default")
                               : QStringLiteral(" named by WAYLAND_DISPLAY"),
             needsDesktop);
}

// The user's own choice is Qt's to carry out; only a display that it
// would fail to open is caught here.
DisplayChoice checkChosen(const DisplaySetting &setting, const DisplayProbes &probes)
{
    const QByteArray &chosen = setting.chosenPlatform;
    if (chosen == "xcb") {
        if (setting.x11Display.isEmpty())
            return {{},
                    QStringLiteral("DISPLAY is not set for the X platform chosen; %1")
                        .arg(needsDesktop)};
        if (!probes.x11(setting.x11Display))
            return {{}, cannotOpenX(setting.x11Display)};
    } else if (chosen == "wayland" || chosen == "wayland-egl") {
        if (!probes.wayland(setting.waylandDisplay))
            return {{}, cannotOpenWayland(setting.waylandDisplay)};
    }
    return {};
}

#if VANTREL_X11
// libwayland-client reports a failed connection on standard error itself,
// where the program's own line says it; its other reports stay as they are.
void quietWaylandLog(const char *, va_list) {}
void waylandLogToStderr(const char *format, va_list arguments)
{
    std::vfprintf(stderr, format, arguments);
}
#endif

} // namespace

DisplayChoice chooseDisplay(const DisplaySetting &setting, const DisplayProbes &probes)
{
    // With nothing to ask a display server by, the choice is Qt's, and so
    // is what it says of a display that does not answer.
    if (!probes.x11 || !probes.wayland)
        return {};
    if (!setting.chosenPlatform.isEmpty())
        return checkChosen(setting, probes);

    const bool x11 = !setting.x11Display.isEmpty();
    const bool wayland = !setting.waylandDisplay.isEmpty();
    if (!x11 && !wayland)
        return {{},
                QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set; %1").arg(needsDesktop)};
    if (x11 && probes.x11(setting.x11Display))
        return {QByteArrayLiteral("xcb"), {}};
    if (wayland && probes.wayland(setting.waylandDisplay))
        return {QByteArrayLiteral("wayland"), {}};
    if (x11 && wayland)
        return {{},
                QStringLiteral("cannot open the X display %1 named by DISPLAY, nor the Wayland "
                               "display %2 named by WAYLAND_DISPLAY; %3")
                    .arg(quoted(setting.x11Display), quoted(setting.waylandDisplay), needsDesktop)};
    return {{}, x11 ? cannotOpenX(setting.x11Display) : cannotOpenWayland(setting.waylandDisplay)};
}

DisplaySetting displaySetting(int argc, char **argv)
{
    DisplaySetting setting{qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"),
                           qgetenv("WAYLAND_DISPLAY")};
    // Qt's own -platform and -display options go before the environment,
    // as they do in Qt.
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArrayView argument(argv[i]);
        if (argument == "-platform" || argument == "--platform")
            setting.chosenPlatform = argv[i + 1];
        else if (argument == "-display" || argument == "--display")
            setting.x11Display = argv[i + 1];
    }
    return setting;
}

#if VANTREL_X11
DisplayProbes connectionProbes()
{
    return {[](const QByteArray &display) {
                xcb_connection_t *connection =
                    xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
                const bool opened = xcb_connection_has_error(connection) == 0;
                xcb_disconnect(connection);
                return opened;
            },
            [](const QByteArray &display) {
                wl_log_set_handler_client(quietWaylandLog);
                wl_display *connection =
                    wl_display_connect(display.isEmpty() ? nullptr : display.constData());
                wl_log_set_handler_client(waylandLogToStderr);
                if (!connection)
                    return false;
                wl_display_disconnect(connection);
                return true;
            }};
}
#else
DisplayProbes connectionProbes() { return {}; }
#endif

TitleBars platformTitleBars()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
               ? TitleBars::Drawn
               : TitleBars::WindowManager;
}

PlatformForStart::PlatformForStart(const QByteArray &platform)
{
    if (platform.isEmpty())
        return;
    qputenv("QT_QPA_PLATFORM", platform);
    m_set = true;
}

void PlatformForStart::restore()
{
    if (std::exchange(m_set, false))
        qunsetenv("QT_QPA_PLATFORM");
}

} // namespace desktop
