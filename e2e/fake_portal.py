# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""A desktop portal of a case's own, for a desktop without GNOME's: its
Settings interface alone, on the session bus under the portal's name.

    fake_portal.py NAMESPACE KEY VALUE...

Read answers each setting given (VALUE a number, served as a double, as
GSettings has text-scaling-factor) and NotFound for any other. Each line on
standard input, "NAMESPACE KEY VALUE", sets one and announces it by
SettingChanged, as the portal does when gsettings changes it. It prints
"serving" once it holds the name, and "changed" after each announcement."""

import sys

from gi.repository import Gio, GLib

SERVICE = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
INTERFACE = "org.freedesktop.portal.Settings"
INTROSPECTION = """
<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="Read">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <signal name="SettingChanged">
      <arg type="s" name="namespace"/>
      <arg type="s" name="key"/>
      <arg type="v" name="value"/>
    </signal>
  </interface>
</node>
"""


def main(arguments):
    if len(arguments) % 3:
        sys.exit("usage: fake_portal.py [NAMESPACE KEY VALUE]...")
    settings = {(arguments[i], arguments[i + 1]): float(arguments[i + 2])
                for i in range(0, len(arguments), 3)}
    loop = GLib.MainLoop()
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)

    def called(connection, sender, path, interface, method, parameters, invocation):
        if method != "Read":
            invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)
            return
        namespace, key = parameters.unpack()
        if (namespace, key) not in settings:
            invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound",
                                         "Requested setting not found")
            return
        invocation.return_value(GLib.Variant("(v)", (GLib.Variant("d", settings[namespace, key]),)))

    interface = Gio.DBusNodeInfo.new_for_xml(INTROSPECTION).interfaces[0]
    bus.register_object(PATH, interface, called, None, None)

    def told(channel, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        namespace, key, value = line.split()
        settings[namespace, key] = float(value)
        bus.emit_signal(None, PATH, INTERFACE, "SettingChanged",
                        GLib.Variant("(ssv)", (namespace, key, GLib.Variant("d", float(value)))))
        bus.flush_sync(None)
        print("changed", flush=True)
        return True

    def acquired(connection, name):
        GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, told)
        print("serving", flush=True)

    def lost(connection, name):
        print("the name {} is held by another".format(name), file=sys.stderr, flush=True)
        loop.quit()

    Gio.bus_own_name_on_connection(bus, SERVICE, Gio.BusNameOwnerFlags.DO_NOT_QUEUE,
                                   acquired, lost)
    loop.run()


if __name__ == "__main__":
    main(sys.argv[1:])
