// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <string_view>

namespace cli {

// The engine's terminal text for a Qt string: control characters escaped,
// cut short after `longest` code units. Every line the program writes to a
// terminal with text it did not write itself (an argument, a name, a
// server's reason) goes through here, from the command line, --explain and
// the desktop's start alike.
QString terminalText(QStringView text, std::size_t longest = std::u16string_view::npos);

} // namespace cli
