// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QString>

namespace forms {

// The family that stands in on this system for one the windows were
// designed with (the embedded Garamond always; the others where the system
// has no font of that name); the name itself where the system has it.
QString familyFor(const QString &requested);

} // namespace forms
