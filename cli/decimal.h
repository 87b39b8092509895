// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>

namespace cli {

// A number's decimal digits, with no locale and no allocation.
class Decimal {
public:
    explicit Decimal(int number)
        : m_size(std::size_t(std::to_chars(m_digits.begin(), m_digits.end(), number).ptr -
                             m_digits.begin()))
    {}

    operator std::string_view() const { return {m_digits.data(), m_size}; }

private:
    std::array<char, 12> m_digits;
    std::size_t m_size;
};

} // namespace cli
