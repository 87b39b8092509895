// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

namespace forms {

// Tells assistive technology what the program's own widgets are: a
// ButtonLabel a button with a press action, a LinkLabel a link, a Form the
// window, dialog or alert its design names.
void registerAccessibility();

} // namespace forms
