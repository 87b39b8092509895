// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/platform.h"

// Built where no backend knows the platform's display servers: with nothing
// to ask one by, Qt chooses the display and says what it says of one that
// does not answer.
namespace desktop {

DisplayChoice displayForStart(const QByteArray &, const QByteArray &, std::function<void()>)
{
    return {};
}

} // namespace desktop
