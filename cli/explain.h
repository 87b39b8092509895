// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QString>
#include <cstdio>

#include "cli/commandline.h"

namespace cli {

// The longest name the name box holds, in UTF-16 code units; the engine
// counts positions in 16 bits.
constexpr int longestName = 32767;

// Explains the command line's names, or each line of `in` when it names
// none (up to a line of Ctrl+Z alone where `in` is Windows' console), on
// `out`; each name that cannot be explained gets one line on `err`
// instead. What is explained goes out before more input is waited for, and
// the first write that fails ends it, with one line on `err`. Returns 0
// when every name was explained, 1 otherwise.
int explainNames(const CommandLine &commandLine, std::FILE *in, std::FILE *out, std::FILE *err);

// Breaks text at spaces into lines of at most width characters where the
// words allow, the first after `first` and the others after `rest` (which
// count towards the width); width 0 keeps it on one line.
QString wrapped(const QString &text, int width, const QString &first, const QString &rest);

} // namespace cli
