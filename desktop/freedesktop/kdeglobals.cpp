// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/freedesktop/kdeglobals.h"

#include <QByteArrayView>
#include <QFile>
#include <QStandardPaths>
#include <QString>

namespace desktop {

namespace {

// A kdeglobals past this is read only up to the end of its last whole line
// within it.
constexpr qint64 kdeglobalsReadLimit = 1 << 20;

const QByteArrayView kdeGroup = "KDE";
const QByteArrayView animationKey = "AnimationDurationFactor";

// The one entry the program needs, [KDE] AnimationDurationFactor, kept as
// KConfig keeps it while it reads the kdeglobals files from the least to the
// most specific: a later line or file overrules an earlier one unless the
// entry was locked ("Key[$i]=", or set in a "[KDE][$i]" group), or, for a
// key not set yet, its group was locked in an earlier file. The user's own
// file skips a group a system file locked; the system files, read as
// defaults, do not skip it and are held only by those two rules. A line
// "[$i]" locks the whole file: no file after it is read, and every group
// after that line is locked. "Key[$d]" deletes an earlier value. An entry
// for one language only ("Key[de]=") is not read: KDE writes none for this
// key.
class KdeAnimationSpeed {
public:
    // False when the file locked itself, so that no file after it counts.
    bool read(QByteArrayView text, bool systemFile)
    {
        bool fileLocked = false;
        bool groupLocked = false; // the group being read, in this file
        bool inGroup = false;
        bool skipGroup = false;
        bool lockGroup = false; // at the end of this file, for files after it
        qsizetype at = 0;
        while (at < text.size()) {
            qsizetype end = text.indexOf('\n', at);
            if (end < 0)
                end = text.size();
            const QByteArrayView line = text.sliced(at, end - at).trimmed();
            at = end + 1;
            if (line.isEmpty() || line.front() == '#')
                continue;
            if (line.front() == '[') {
                groupLocked = fileLocked;
                const std::optional<QByteArray> group = groupName(line, fileLocked, groupLocked);
                if (!group) // a broken header leaves the group as it was
                    continue;
                inGroup = *group == kdeGroup;
                skipGroup = inGroup && m_groupLocked && !systemFile;
                if (inGroup && groupLocked) // already so when skipped
                    lockGroup = true;
                continue;
            }
            if (inGroup && !skipGroup)
                readEntry(line, groupLocked);
        }
        if (lockGroup)
            m_groupLocked = true;
        return !fileLocked;
    }

    std::optional<double> factor() const
    {
        if (!m_value)
            return std::nullopt;
        bool isNumber = false;
        const double factor = m_value->toDouble(&isNumber);
        if (!isNumber)
            return std::nullopt;
        return factor;
    }

private:
    // The group a "[A][B]" line opens, its parts joined as KConfig joins
    // them; a "[$i]" at its end locks the group, or the file when no name
    // came before it.
    static std::optional<QByteArray> groupName(QByteArrayView line, bool &fileLocked,
                                               bool &groupLocked)
    {
        QByteArray name;
        qsizetype start = 1;
        qsizetype end = 0;
        do {
            end = line.indexOf(']', start);
            if (end < 0)
                return std::nullopt;
            if (end + 1 == line.size() && end == start + 2 && line[start] == '$' &&
                line[start + 1] == 'i') {
                (name.isEmpty() ? fileLocked : groupLocked) = true;
            } else {
                if (!name.isEmpty())
                    name += '\x1d';
                name += line.sliced(start, end - start);
            }
        } while ((start = end + 2) <= line.size() && line[end + 1] == '[');
        return name;
    }

    void readEntry(QByteArrayView line, bool locked)
    {
        const qsizetype equals = line.indexOf('=');
        QByteArrayView key = equals < 0 ? line : line.first(equals).trimmed();
        const QByteArrayView value =
            equals < 0 ? QByteArrayView() : line.sliced(equals + 1).trimmed();
        bool localized = false;
        // The markers after the key, read from the last one back.
        for (qsizetype open; (open = key.lastIndexOf('[')) >= 0; key.truncate(open)) {
            const qsizetype close = key.indexOf(']', open);
            if (close < 0)
                return;
            if (close > open + 1 && key[open + 1] == '$') {
                for (qsizetype i = open + 2; i < close; ++i) {
                    if (key[i] == 'i') {
                        locked = true;
                    } else if (key[i] == 'd') {
                        if (key.first(open) == animationKey)
                            set(std::nullopt, locked);
                        return;
                    }
                }
            } else if (localized) {
                return; // a second language: not an entry
            } else {
                localized = true;
            }
        }
        if (equals >= 0 && !localized && key == animationKey)
            set(value.toByteArray(), locked);
    }

    void set(std::optional<QByteArray> value, bool locked)
    {
        if (m_set ? m_locked : m_groupLocked)
            return;
        m_set = true;
        m_value = std::move(value);
        m_locked = locked; // it was not, or this line is not reached
    }

    bool m_set = false;
    std::optional<QByteArray> m_value; // nothing once deleted
    bool m_locked = false;
    bool m_groupLocked = false;
};

QByteArray readKdeglobals(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = file.read(kdeglobalsReadLimit);
    if (!file.atEnd())
        text.truncate(text.lastIndexOf('\n') + 1);
    return text;
}

} // namespace

// The files in the order KConfig reads them: the system's from the last
// folder of XDG_CONFIG_DIRS to the first, then the user's own.
std::optional<double> kdeAnimationDurationFactor()
{
    const QStringList files = QStandardPaths::locateAll(QStandardPaths::GenericConfigLocation,
                                                        QStringLiteral("kdeglobals"));
    const QString userFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const bool hasUserFile = !files.isEmpty() && files.front().startsWith(userFolder);
    KdeAnimationSpeed speed;
    for (qsizetype i = files.size() - 1; i >= 0; --i) {
        const bool systemFile = i > 0 || !hasUserFile;
        if (!speed.read(readKdeglobals(files[i]), systemFile))
            break;
    }
    return speed.factor();
}

} // namespace desktop
