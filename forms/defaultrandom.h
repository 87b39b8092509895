// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QRandomGenerator>

#include "forms/random.h"

namespace forms {

// Never seeded by the program, so every run draws the same sequence.
class DefaultRandom : public RandomSource {
public:
    double next() override { return m_generator.generateDouble(); }

private:
    QRandomGenerator m_generator;
};

} // namespace forms
