// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/freedesktop/xsettings.h"

#include <cstdint>

namespace desktop {

namespace {

// Reads the fields of an XSETTINGS property in the byte order its first
// byte names. Every read checks the length, so a truncated property or a
// count or length out of range ends the reading instead of running past
// the end.
class XSettingsReader {
public:
    explicit XSettingsReader(QByteArrayView bytes) : m_bytes(bytes) {}

    void setMsbFirst(bool msbFirst) { m_msbFirst = msbFirst; }

    std::optional<std::uint32_t> card(int size)
    {
        if (size > m_bytes.size() - m_at)
            return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i) {
            const auto byte =
                std::uint32_t(std::uint8_t(m_bytes[m_at + (m_msbFirst ? i : size - 1 - i)]));
            value = value << 8 | byte;
        }
        m_at += size;
        return value;
    }

    // A field of n bytes, followed by padding to the next multiple of four.
    std::optional<QByteArrayView> padded(std::uint32_t n)
    {
        const qsizetype length = qsizetype(n);
        const qsizetype withPadding = (length + 3) / 4 * 4;
        if (withPadding > m_bytes.size() - m_at)
            return std::nullopt;
        const QByteArrayView field = m_bytes.sliced(m_at, length);
        m_at += withPadding;
        return field;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    bool m_msbFirst = false;
};

enum SettingType : std::uint32_t { Integer = 0, String = 1, Color = 2 };

// Hands each setting of an XSETTINGS property to use, by its name, type and
// value (an integer's four bytes, a string's text); false when the
// property is not well formed, whatever was handed over before.
template <class Use>
bool readXsettings(QByteArrayView property, Use use)
{
    XSettingsReader reader(property);
    const std::optional<std::uint32_t> byteOrder = reader.card(1);
    if (!byteOrder || *byteOrder > 1)
        return false;
    reader.setMsbFirst(*byteOrder == 1);
    const bool header = reader.card(3) && reader.card(4); // unused bytes, serial
    const std::optional<std::uint32_t> count = reader.card(4);
    if (!header || !count)
        return false;

    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::optional<std::uint32_t> type = reader.card(1);
        const bool unused = bool(reader.card(1));
        const std::optional<std::uint32_t> nameLength = reader.card(2);
        if (!type || !unused || !nameLength)
            return false;
        const std::optional<QByteArrayView> name = reader.padded(*nameLength);
        if (!name || !reader.card(4)) // the serial of its last change
            return false;
        switch (*type) {
        case Integer: {
            const std::optional<std::uint32_t> value = reader.card(4);
            if (!value)
                return false;
            use(*name, Integer, *value, QByteArrayView());
            break;
        }
        case String: {
            const std::optional<std::uint32_t> length = reader.card(4);
            const std::optional<QByteArrayView> text =
                length ? reader.padded(*length) : std::nullopt;
            if (!text)
                return false;
            use(*name, String, 0, *text);
            break;
        }
        case Color: // red, blue, green and alpha, 16 bits each
            if (!reader.padded(8))
                return false;
            break;
        default: // a value of unknown length: nothing after it can be read
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<bool> xsettingsEnableAnimations(QByteArrayView property)
{
    std::optional<bool> enabled;
    const bool read = readXsettings(property, [&](QByteArrayView name, std::uint32_t type,
                                                  std::uint32_t value, QByteArrayView) {
        if (type == Integer && name == QByteArrayView("Gtk/EnableAnimations"))
            enabled = value != 0;
    });
    return read ? enabled : std::nullopt;
}

std::optional<QByteArray> xsettingsThemeName(QByteArrayView property)
{
    std::optional<QByteArray> theme;
    const bool read = readXsettings(
        property, [&](QByteArrayView name, std::uint32_t type, std::uint32_t, QByteArrayView text) {
            if (type == String && name == QByteArrayView("Net/ThemeName"))
                theme = text.toByteArray();
        });
    return read ? theme : std::nullopt;
}

bool xsettingsWellFormed(QByteArrayView property)
{
    return readXsettings(property,
                         [](QByteArrayView, std::uint32_t, std::uint32_t, QByteArrayView) {});
}

bool isHighContrastTheme(QByteArrayView themeName)
{
    return themeName == QByteArrayView("HighContrast") ||
           themeName == QByteArrayView("HighContrastInverse");
}

} // namespace desktop
