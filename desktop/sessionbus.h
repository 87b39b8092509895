// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QString>

namespace desktop {

// The desktop's session bus made safe to use, before Qt starts: a bus that
// takes connections and never answers (a stopped dbus-daemon) would hold
// every call on it for ever, Qt's accessibility bridge and the settings
// sources alike, and with no bus at all the bus library would start one of
// its own that outlives the program. Where the bus named or found does not
// answer within a few seconds, or none is there, the environment is left
// naming no bus, so that nothing in the program waits for one or starts
// one; the settings then come from the desktop's files. Returns the user's
// line when a bus was there but did not answer; empty otherwise. Defined
// by the platform's backend, which CMake picks; where there is no session
// bus to ask it does nothing.
QString prepareSessionBus();

} // namespace desktop
