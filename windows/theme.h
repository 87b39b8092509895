// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include "forms/colors.h"
#include "forms/label.h"

// The design values the windows share, as their tables give them.
namespace windows::theme {

constexpr forms::OleColor navy = 0x00400000;
constexpr forms::OleColor cyan = 0x00FFFF00;
constexpr forms::OleColor teal = 0x00C0C000;
constexpr forms::OleColor white = 0x00FFFFFF;

// A label drawn on its own navy background, in foreColor.
inline void opaque(forms::Label &label, forms::OleColor foreColor)
{
    label.setForeColor(foreColor);
    label.setBackColor(navy);
    label.setOpaque(true);
}

inline void whiteOnNavy(forms::Label &label) { opaque(label, white); }

} // namespace windows::theme
