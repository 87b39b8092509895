// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QString>
#include <QStringView>

namespace cli {

// C0 and C1 control characters and DEL, which a terminal may act on.
constexpr bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Text as a terminal may be given it, whoever wrote it (a name, an argument,
// an X server's reason): each control character as \xNN, so that none of
// them reaches the terminal as such, and cut short after `longest` code
// units, marked by "...". A character is never split. Every line the
// program writes to a terminal with text it did not write itself goes
// through here, from the command line, --explain and the desktop's start
// alike.
QString terminalText(QStringView text, qsizetype longest = -1);

} // namespace cli
