// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// Linear interpolation between the closest ranks; q = 0.5 is the median.
template <class T>
double quantile(std::vector<T> values, double q)
{
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const std::size_t low = std::size_t(at);
    const std::size_t high = std::min(low + 1, values.size() - 1);
    return double(values[low]) + (at - double(low)) * (double(values[high]) - double(values[low]));
}

template <class T>
double median(std::vector<T> values)
{
    return quantile(std::move(values), 0.5);
}
