// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "cli/windowsarguments.h"

#include <cstddef>

namespace cli {

std::wstring quotedWindowsArgument(std::wstring_view argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring_view::npos)
        return std::wstring(argument);
    std::wstring quoted(1, L'"');
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are literal unless a quote follows them: then each
        // is written twice, and the quote once more escaped.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

std::wstring windowsCommandLine(std::wstring_view program,
                                const std::vector<std::wstring> &arguments)
{
    std::wstring line(1, L'"');
    line.append(program);
    line += L'"';
    for (const std::wstring &argument : arguments) {
        line += L' ';
        line += quotedWindowsArgument(argument);
    }
    return line;
}

} // namespace cli
