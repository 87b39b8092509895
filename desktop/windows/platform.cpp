// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/platform.h"

// Windows has one display, which Qt's windows platform opens: there is
// nothing to choose and no server to ask.
namespace desktop {

DisplayChoice displayForStart(const QByteArray &, const QByteArray &, std::function<void()>)
{
    return {};
}

} // namespace desktop
