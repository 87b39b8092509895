// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QList>
#include <utility>

#include "forms/random.h"

// A random source that hands out a fixed script of values, then 0.
class ScriptedRandom : public forms::RandomSource {
public:
    double next() override
    {
        ++m_draws;
        return m_next < m_values.size() ? m_values[m_next++] : 0.0;
    }
    int draws() const { return m_draws; }
    void script(QList<double> values)
    {
        m_values = std::move(values);
        m_next = 0;
    }

private:
    QList<double> m_values;
    qsizetype m_next = 0;
    int m_draws = 0;
};
