// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include "forms/buttonlabel.h"

namespace forms {

// A label that serves as a web link: read out as a link, pressed as a button.
class LinkLabel : public ButtonLabel {
    Q_OBJECT

public:
    using ButtonLabel::ButtonLabel;
};

} // namespace forms
