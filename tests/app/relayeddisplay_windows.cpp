// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "tests/app/relayeddisplay.h"

// Windows has no X server of the suite's own to relay to.
class RelayedDisplay::Relay {};

RelayedDisplay::RelayedDisplay(const QByteArray &, int) {}
RelayedDisplay::~RelayedDisplay() = default;
QByteArray RelayedDisplay::display() const { return {}; }
int RelayedDisplay::accepted() const { return 0; }
bool RelayedDisplay::firstOpenAsSecondCame() const { return false; }
