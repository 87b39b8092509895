// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include "forms/label.h"

namespace forms {

// A label that serves as a button: assistive technology sees a button
// with the caption as its name and a press action.
class ButtonLabel : public Label {
    Q_OBJECT

public:
    using Label::Label;
};

} // namespace forms
