// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <array>
#include <string_view>

#include "engine/module1.h"

namespace engine {

// Text n - 1 is the description for personality number n.
extern const std::array<std::string_view, personalityCount> personalityTexts;

} // namespace engine
