#include "desktop/motion.h"

#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <cstdint>

#include "desktop/x11.h"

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

// The first line that sets a key in a group of a KDE configuration file is
// overruled by a later one, as KConfig reads it.
std::optional<QStringView> kdeEntry(QStringView text, QStringView group, QStringView key)
{
    std::optional<QStringView> found;
    bool inGroup = false;
    for (const QStringView rawLine : text.tokenize(u'\n')) {
        const QStringView line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inGroup = line.size() == group.size() + 2 && line.endsWith(u']') &&
                      line.sliced(1, group.size()) == group;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (inGroup && equals > 0 && line.first(equals).trimmed() == key)
            found = line.sliced(equals + 1).trimmed();
    }
    return found;
}

} // namespace

std::optional<bool> xsettingsEnableAnimations(QByteArrayView property)
{
    XSettingsReader reader(property);
    const std::optional<std::uint32_t> byteOrder = reader.card(1);
    if (!byteOrder || *byteOrder > 1)
        return std::nullopt;
    reader.setMsbFirst(*byteOrder == 1);
    const bool header = reader.card(3) && reader.card(4); // unused bytes, serial
    const std::optional<std::uint32_t> count = reader.card(4);
    if (!header || !count)
        return std::nullopt;

    std::optional<bool> enabled;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::optional<std::uint32_t> type = reader.card(1);
        const bool unused = bool(reader.card(1));
        const std::optional<std::uint32_t> nameLength = reader.card(2);
        if (!type || !unused || !nameLength)
            return std::nullopt;
        const std::optional<QByteArrayView> name = reader.padded(*nameLength);
        if (!name || !reader.card(4)) // the serial of its last change
            return std::nullopt;
        switch (*type) {
        case Integer: {
            const std::optional<std::uint32_t> value = reader.card(4);
            if (!value)
                return std::nullopt;
            if (*name == QByteArrayView("Gtk/EnableAnimations"))
                enabled = *value != 0;
            break;
        }
        case String: {
            const std::optional<std::uint32_t> length = reader.card(4);
            if (!length || !reader.padded(*length))
                return std::nullopt;
            break;
        }
        case Color: // red, blue, green and alpha, 16 bits each
            if (!reader.padded(8))
                return std::nullopt;
            break;
        default: // a value of unknown length: nothing after it can be read
            return std::nullopt;
        }
    }
    return enabled;
}

std::optional<double> kdeAnimationDurationFactor(QStringView kdeglobals)
{
    const std::optional<QStringView> entry =
        kdeEntry(kdeglobals, u"KDE", u"AnimationDurationFactor");
    if (!entry)
        return std::nullopt;
    bool isNumber = false;
    const double factor = entry->toDouble(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return factor;
}

Motion desktopMotion()
{
    const std::optional<bool> gtkAnimations = xsettingsEnableAnimations(xsettingsProperty());
    if (gtkAnimations && !*gtkAnimations)
        return Motion::Reduced;
    // The user's own file comes first and overrules the system's.
    const QStringList files = QStandardPaths::locateAll(QStandardPaths::GenericConfigLocation,
                                                        QStringLiteral("kdeglobals"));
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (const std::optional<double> factor =
                kdeAnimationDurationFactor(QString::fromUtf8(file.readAll())))
            return *factor == 0 ? Motion::Reduced : Motion::Animated;
    }
    return Motion::Animated;
}

Motion motionAtStart(bool reduceMotionOption)
{
    return reduceMotionOption ? Motion::Reduced : desktopMotion();
}

} // namespace desktop
