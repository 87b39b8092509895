// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "desktop/freedesktop/kdeglobals.h"
#include "desktop/freedesktop/settingssources.h"
#include "desktop/freedesktop/xsettings.h"
#include "desktop/motion.h"
#include "desktop/settings.h"
#include "tests/desktop/scratchconfig.h"

using desktop::Motion;

namespace {

// What xsettingsd served for a file with a theme name, animations off, a
// caret blink time and a colour (read back with xprop): the settings in the
// order of their names, least significant byte first.
const QByteArray servedByXsettingsd =
    QByteArray::fromHex("0000000001000000040000000200090047746b2f436f6c6f7200000001000000"
                        "01000300020004000000140047746b2f456e61626c65416e696d6174696f6e73"
                        "0100000000000000000013004e65742f437572736f72426c696e6b54696d6500"
                        "01000000b004000001000d004e65742f5468656d654e616d6500000001000000"
                        "070000004164776169746100");

// The numbers are written out as each setting's type byte, so they belong to the format and can't
// be renumbered. Rows that need a type that is none of these use a bare 3.
enum Type : quint8 { Integer = 0, String = 1, Color = 2 };

// One setting before it is laid out as bytes. The value goes into the property as it is,
// unchecked, which lets a row pair a type with a value that does not fit it.
struct Setting {
    quint8 type;
    QByteArray name;
    QByteArray value; // already in the property's byte order
    quint32 serial = 0;
};

// Shifting takes the bytes out from the least significant up, and the index places them: 7 becomes
// 07 00 00 00, or 00 00 00 07 with msbFirst. The result does not depend on the machine's own byte
// order.
QByteArray card32(quint32 value, bool msbFirst)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[msbFirst ? 3 - i : i] = char(value >> (8 * i) & 0xFF);
    return bytes;
}

// Fills up with zero bytes to a multiple of four: 9 bytes become 12, while 20 or 0 stay as they
// are. The length fields written elsewhere hold the size before padding, so a reader has to round
// up by itself.
QByteArray padded(QByteArray bytes)
{
    while (bytes.size() % 4 != 0)
        bytes.append('\0');
    return bytes;
}

// A property as an XSETTINGS manager writes it; count, when given, replaces
// the true number of settings.
QByteArray settingsProperty(const QList<Setting> &settings, bool msbFirst = false,
                            quint32 serial = 7, std::optional<quint32> count = std::nullopt)
{
    // The header takes 12 bytes: one that tells the byte order, three unused, the serial and the
    // count.
    QByteArray bytes(1, char(msbFirst ? 1 : 0));
    bytes.append(3, '\0');
    bytes += card32(serial, msbFirst);
    bytes += card32(count.value_or(quint32(settings.size())), msbFirst);
    for (const Setting &setting : settings) {
        bytes.append(char(setting.type));
        bytes.append('\0');
        // The name's length is a 16-bit number in the property's byte order, split by hand since
        // card32 writes four bytes. For 20 it is 14 00, or 00 14 with msbFirst.
        const auto length = quint16(setting.name.size());
        bytes.append(char(msbFirst ? length >> 8 : length & 0xFF));
        bytes.append(char(msbFirst ? length & 0xFF : length >> 8));
        bytes += padded(setting.name);
        bytes += card32(setting.serial, msbFirst);
        bytes += setting.value;
    }
    return bytes;
}

// msbFirst must be the same here and in the settingsProperty call that takes the setting, because
// the value is turned into bytes now and not touched again.
Setting integer(const QByteArray &name, quint32 value, bool msbFirst = false)
{
    return {Integer, name, card32(value, msbFirst)};
}

Setting string(const QByteArray &name, const QByteArray &text, bool msbFirst = false)
{
    return {String, name, card32(quint32(text.size()), msbFirst) + padded(text)};
}

Setting color(const QByteArray &name)
{
    // A colour has no length field, so a reader gets past it only by knowing that it takes 8
    // bytes.
    return {Color, name, QByteArray::fromHex("ffff0000ffffffff")};
}

const QByteArray animations = "Gtk/EnableAnimations";

const QByteArray instant = "[KDE]\nAnimationDurationFactor=0\n";
const QByteArray normalSpeed = "[KDE]\nAnimationDurationFactor=1\n";

// The most the program reads of one kdeglobals.
constexpr qsizetype readLimit = 1 << 20;

// Comment lines of 64 bytes, as many as make up the size.
QByteArray comments(qsizetype size)
{
    // 63 marks and a line end make 64 bytes, so readLimit gives 16384 whole lines and exactly
    // readLimit bytes. A size that is no multiple of 64 comes out shorter.
    QByteArray line(63, '#');
    line.append('\n');
    return line.repeated(size / line.size());
}

// A manager's property as the XSETTINGS source reads it, from bytes given
// here rather than from a display.
class FixedXsettings : public desktop::SettingsSource {
public:
    // The view is read only while the constructor runs, so the bytes need not outlive it. A
    // property that cannot be read leaves m_animations without a value, and the source is then
    // silent, not against animations.
    explicit FixedXsettings(QByteArrayView property)
        : m_animations(desktop::xsettingsEnableAnimations(property))
    {}
    std::optional<bool> animations() const override { return m_animations; }
    std::optional<bool> highContrast() const override { return std::nullopt; }

private:
    std::optional<bool> m_animations;
};

// The motion the desktop's settings give with no option: the kdeglobals
// source as the program makes it, read once (its watch, set up from the
// event loop, never starts here), beside the XSETTINGS given, if any.
Motion kdeglobalsMotion(std::optional<QByteArray> xsettings = std::nullopt)
{
    // Picks the sources by hand where motionAtStart leaves the choice to DesktopSettings, so that
    // the result comes from kdeglobals and the property passed in.
    std::vector<std::unique_ptr<desktop::SettingsSource>> sources;
    sources.push_back(desktop::kdeglobalsSource(std::chrono::hours(1)));
    if (xsettings)
        sources.push_back(std::make_unique<FixedXsettings>(*xsettings));
    return desktop::DesktopSettings({}, std::move(sources)).motion();
}

// The motion at start, as the program settles it from its option and its
// platform's sources.
Motion motionAtStart(bool reduceMotion)
{
    desktop::LookOptions options;
    options.reduceMotion = reduceMotion;
    return desktop::DesktopSettings(options).motion();
}

} // namespace

// QTest handles the column values by meta-type, and the macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<QByteArray>)
Q_DECLARE_METATYPE(Motion)

class TestMotion : public QObject {
    Q_OBJECT

private slots:
    // Reading a setting that is not there or cannot be read says nothing.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void xsettingsProperty_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<bool>>("enabled");
        // No value and false are different results: false is a setting that was read as off, no
        // value a property that says nothing usable.
        const std::optional<bool> none;

        QTest::newRow("as xsettingsd serves it, animations off")
            << servedByXsettingsd << std::optional<bool>(false);
        QTest::newRow("animations on")
            << settingsProperty({integer(animations, 1)}) << std::optional(true);
        // The same four bytes read as a signed number would be -1, so testing for 1 or for greater
        // than 0 would fail here.
        QTest::newRow("any value but 0 is on")
            << settingsProperty({integer(animations, 0xFFFFFFFF)}) << std::optional(true);
        // The theme name stands in front so that its lengths, too, must be read most significant
        // byte first before the animations are reached. Each helper gets its own true.
        QTest::newRow("most significant byte first")
            << settingsProperty(
                   {string("Net/ThemeName", "Adwaita", true), integer(animations, 0, true)}, true)
            << std::optional(false);
        QTest::newRow("any serials")
            << settingsProperty({{Integer, animations, card32(0, false), 0xDEADBEEF}}, false,
                                0xFFFFFFFF)
            << std::optional(false);
        // An empty string is four zero bytes of length with no text or padding after them, so the
        // next setting starts right there. A wrong step over the colour or the string would miss
        // the integer.
        QTest::newRow("after a colour and an empty string")
            << settingsProperty({color("Gtk/Color"), string("Net/FallbackIconTheme", ""),
                                 integer(animations, 0)})
            << std::optional(false);

        QTest::newRow("the setting twice, the later one counts")
            << settingsProperty({integer(animations, 1), integer(animations, 0)})
            << std::optional(false);

        QTest::newRow("no settings at all") << settingsProperty({}) << none;
        QTest::newRow("other settings only")
            << settingsProperty({integer("Net/CursorBlink", 0), string("Net/ThemeName", "Adwaita")})
            << none;
        QTest::newRow("a name that only begins alike")
            << settingsProperty({integer("Gtk/EnableAnimationsX", 0)}) << none;
        QTest::newRow("a name in other case")
            << settingsProperty({integer("gtk/enableanimations", 0)}) << none;
        QTest::newRow("empty property") << QByteArray() << none;
        QTest::newRow("header only, cut short") << servedByXsettingsd.first(10) << none;

        QTest::newRow("the setting as a string")
            << settingsProperty({string(animations, "0")}) << none;
        QTest::newRow("the setting as a colour") << settingsProperty({color(animations)}) << none;
        // How long a value is follows from its type, so after a type like 3 the start of the next
        // setting cannot be known and the whole property is given up.
        QTest::newRow("a type of unknown length before it")
            << settingsProperty({{3, "Net/Other", card32(0, false)}, integer(animations, 0)})
            << none;
        // Here the next setting does start right after the unknown one's serial, and a reader that
        // skipped nothing would find it by luck. It is still not to be read.
        QTest::newRow("a type of unknown length, its value empty, before it")
            << settingsProperty({{3, "Net/Other", QByteArray()}, integer(animations, 0)}) << none;
        QTest::newRow("unknown byte order")
            << QByteArray(1, '\2') + settingsProperty({integer(animations, 0)}).sliced(1) << none;
        // Read in the wrong order, the count of 1 turns into 0x01000000, which is 16777216
        // settings in a property of 44 bytes.
        QTest::newRow("least significant first, marked most significant first")
            << QByteArray(1, '\1') + settingsProperty({integer(animations, 0)}).sliced(1) << none;
        // The one setting present is complete and says off, yet it must not be returned: a
        // property either reads whole or says nothing.
        QTest::newRow("more settings counted than present")
            << settingsProperty({integer(animations, 0)}, false, 1, 2) << none;
        QTest::newRow("a count of garbage")
            << settingsProperty({integer(animations, 0)}, false, 1, 0xFFFFFFF0) << none;
        // The count is what limits the reading, not the bytes left over, so the well-formed
        // setting after the header is ignored.
        QTest::newRow("a count of none, with the setting after it")
            << settingsProperty({integer(animations, 0)}, false, 1, 0) << none;
        // The name claims 80 bytes and the cut leaves 24 of them: 40 less the 12 of the header and
        // the 4 before the name. Those 24 begin with the wanted name, so comparing without
        // checking the length would find it.
        QTest::newRow("a name longer than the property")
            << settingsProperty({{Integer, animations + QByteArray(60, 'x'), card32(0, false)}})
                   .first(40)
            << none;
        // 0x7FFFFFFF rounded up to a multiple of four is 0x80000000, which does not fit a signed
        // 32-bit number, so the row tries the padding arithmetic as well as the check against the
        // bytes that are left.
        QTest::newRow("a string longer than the property, before the setting")
            << settingsProperty({{String, "Net/ThemeName", card32(0x7FFFFFFF, false) + "Adwa"},
                                 integer(animations, 0)})
            << none;
    }

    void xsettingsProperty()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<bool>, enabled);
        QCOMPARE(desktop::xsettingsEnableAnimations(bytes), enabled);
    }

    void xsettingsThemeName_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<std::optional<QByteArray>>("theme");
        QTest::addColumn<bool>("highContrast");
        const QByteArray theme = "Net/ThemeName";
        QTest::newRow("as xsettingsd serves it")
            << servedByXsettingsd << std::optional<QByteArray>("Adwaita") << false;
        QTest::newRow("GNOME's high contrast") << settingsProperty({string(theme, "HighContrast")})
                                               << std::optional<QByteArray>("HighContrast") << true;
        QTest::newRow("GNOME's inverse high contrast, most significant byte first")
            << settingsProperty({string(theme, "HighContrastInverse", true)}, true)
            << std::optional<QByteArray>("HighContrastInverse") << true;
        QTest::newRow("a theme that only begins alike")
            << settingsProperty({string(theme, "HighContrastish")})
            << std::optional<QByteArray>("HighContrastish") << false;
        QTest::newRow("a theme in other case")
            << settingsProperty({string(theme, "highcontrast")})
            << std::optional<QByteArray>("highcontrast") << false;
        QTest::newRow("the theme twice, the later one counts")
            << settingsProperty({string(theme, "HighContrast"), string(theme, "Adwaita")})
            << std::optional<QByteArray>("Adwaita") << false;
        QTest::newRow("the theme as an integer")
            << settingsProperty({integer(theme, 1)}) << std::optional<QByteArray>() << false;
        // The count says 2 and one setting is there. The theme read first must not be given out
        // before the rest has proved readable.
        QTest::newRow("a well-formed theme before a broken setting")
            << settingsProperty({string(theme, "HighContrast")}, false, 7, 2)
            << std::optional<QByteArray>() << false;
    }

    void xsettingsThemeName()
    {
        QFETCH(QByteArray, property);
        QFETCH(std::optional<QByteArray>, theme);
        QFETCH(bool, highContrast);
        QCOMPARE(desktop::xsettingsThemeName(property), theme);
        QCOMPARE(desktop::isHighContrastTheme(theme.value_or(QByteArray())), highContrast);
    }

    // A property cut anywhere is not read as one, whatever it held before
    // the cut.
    void xsettingsPropertyTruncated()
    {
        // The negation asks whether there is a value, not whether it is true: a cut property read
        // as animations off would hold false and still fail here. The full length is left out,
        // being the one that reads.
        for (qsizetype length = 0; length < servedByXsettingsd.size(); ++length)
            QVERIFY2(!desktop::xsettingsEnableAnimations(servedByXsettingsd.first(length)),
                     qPrintable(QString::number(length)));
    }

    void kdeglobals_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("system");
        QTest::addColumn<Motion>("motion");
        // A null array stands for no file, where an empty one would stand for an empty file; the
        // test tells them apart with isNull().
        const QByteArray none; // no file

        QTest::newRow("no file anywhere") << none << none << Motion::Animated;
        QTest::newRow("animation speed instant")
            << QByteArray("[General]\nColorScheme=BreezeDark\n\n[KDE]\nAnimationDurationFactor=0\n")
            << none << Motion::Reduced;
        QTest::newRow("instant written as 0.0")
            << QByteArray("[KDE]\nAnimationDurationFactor=0.0\n") << none << Motion::Reduced;
        QTest::newRow("spaces around the entry, carriage returns")
            << QByteArray("  [KDE]  \r\n  AnimationDurationFactor = 0 \r\n") << none
            << Motion::Reduced;
        QTest::newRow("the last line without a line end")
            << QByteArray("[KDE]\nAnimationDurationFactor=0") << none << Motion::Reduced;
        QTest::newRow("what follows a group's closing bracket is no part of its name")
            << QByteArray("[KDE]x]\nAnimationDurationFactor=0\n") << none << Motion::Reduced;
        // Nested group names must be kept apart: joined without a separator, KD and E would pass
        // for KDE.
        QTest::newRow("a group below one whose names run together as KDE")
            << QByteArray("[KD][E]\nAnimationDurationFactor=0\n") << none << Motion::Animated;
        QTest::newRow("an empty name before KDE's adds nothing")
            << QByteArray("[][KDE]\nAnimationDurationFactor=0\n") << none << Motion::Reduced;
        // This row and the next belong together: a line with an opening but no closing bracket
        // neither opens a group nor closes the one before it, so here the entry stays in KDE and
        // there in General.
        QTest::newRow("a broken group line leaves the group as it was")
            << QByteArray("[KDE]\n[Broken\nAnimationDurationFactor=0\n") << none << Motion::Reduced;
        QTest::newRow("a broken group line opens no group")
            << QByteArray("[General]\n[KDE\nAnimationDurationFactor=0\n") << none
            << Motion::Animated;
        QTest::newRow("a later line overrules an earlier one")
            << QByteArray("[KDE]\nAnimationDurationFactor=1\n[General]\nName=x\n"
                          "[KDE]\nAnimationDurationFactor=0\n")
            << none << Motion::Reduced;
        QTest::newRow("slower than normal")
            << QByteArray("[KDE]\nAnimationDurationFactor=2\n") << none << Motion::Animated;
        // Only a factor of exactly 0 is instant. Read as a whole number, 0.125 would be cut to 0.
        QTest::newRow("faster, not instant")
            << QByteArray("[KDE]\nAnimationDurationFactor=0.125\n") << none << Motion::Animated;
        QTest::newRow("below zero, not instant")
            << QByteArray("[KDE]\nAnimationDurationFactor=-1\n") << none << Motion::Animated;
        QTest::newRow("instant overruled by a later line")
            << QByteArray("[KDE]\nAnimationDurationFactor=0\nAnimationDurationFactor=1\n") << none
            << Motion::Animated;
        QTest::newRow("in another group")
            << QByteArray("[General]\nAnimationDurationFactor=0\n") << none << Motion::Animated;
        QTest::newRow("in a group below KDE")
            << QByteArray("[KDE][Extra]\nAnimationDurationFactor=0\n") << none << Motion::Animated;
        QTest::newRow("before any group")
            << QByteArray("AnimationDurationFactor=0\n[KDE]\nSingleClick=false\n") << none
            << Motion::Animated;
        QTest::newRow("commented out")
            << QByteArray("[KDE]\n#AnimationDurationFactor=0\n") << none << Motion::Animated;
        QTest::newRow("not a number")
            << QByteArray("[KDE]\nAnimationDurationFactor=instant\n") << none << Motion::Animated;
        QTest::newRow("empty value")
            << QByteArray("[KDE]\nAnimationDurationFactor=\n") << none << Motion::Animated;
        // The size is given because of the zero byte in the middle: without it the array would end
        // after the first 6 bytes.
        QTest::newRow("bytes that are not text")
            << QByteArray("\xff\xfe[KDE\0\1\n=\n\x80\x81", 13) << none << Motion::Animated;
        QTest::newRow("the system's instant")
            << QByteArray("[KDE]\nSingleClick=false\n")
            << QByteArray("[KDE]\nAnimationDurationFactor=0\n") << Motion::Reduced;
        QTest::newRow("the user's own speed overrules the system's instant")
            << QByteArray("[KDE]\nAnimationDurationFactor=1\n")
            << QByteArray("[KDE]\nAnimationDurationFactor=0\n") << Motion::Animated;
        // Which file counts is settled by the entry being there, not by what its value is worth.
        // The user's word is no number and asks for nothing, and still there is no falling back to
        // the system's 0.
        QTest::newRow("the user's value that is no number still overrules the system's instant")
            << QByteArray("[KDE]\nAnimationDurationFactor=instant\n")
            << QByteArray("[KDE]\nAnimationDurationFactor=0\n") << Motion::Animated;
        QTest::newRow("the user's empty value still overrules the system's instant")
            << QByteArray("[KDE]\nAnimationDurationFactor=\n")
            << QByteArray("[KDE]\nAnimationDurationFactor=0\n") << Motion::Animated;
    }

    // Read as the program reads it at start, through the generic
    // configuration places, by its platform's sources; there is no XSETTINGS
    // manager off X11.
    void kdeglobals()
    {
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, system);
        QFETCH(Motion, motion);
        ScratchConfig config;
        if (!user.isNull())
            config.writeUser(user);
        if (!system.isNull())
            config.writeSystem(system);
        QCOMPARE(motionAtStart(false), motion);
    }

    // KDE's lock-down: "[$i]" after a key, after a group or alone on a line,
    // read as KDE's configuration library reads it. Systems lists the system
    // folders, the first the most specific, as in XDG_CONFIG_DIRS.
    void kdeglobalsLocked_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArrayList>("systems");
        QTest::addColumn<Motion>("motion");
        const QByteArray none;

        QTest::newRow("the system's instant locked at the key holds against the user's speed")
            << normalSpeed << QByteArrayList{"[KDE]\nAnimationDurationFactor[$i]=0\n"}
            << Motion::Reduced;
        QTest::newRow("the system's instant in a locked group holds against the user's speed")
            << normalSpeed << QByteArrayList{"[KDE][$i]\nAnimationDurationFactor=0\n"}
            << Motion::Reduced;
        QTest::newRow("the system's file locked whole holds against the user's speed")
            << normalSpeed << QByteArrayList{"[$i]\n[KDE]\nAnimationDurationFactor=0\n"}
            << Motion::Reduced;
        // On a key the lock is found among other letters too. On a group only the exact [$i]
        // locks, as the [$ie] rows below show.
        QTest::newRow("a lock with other markers beside it")
            << normalSpeed << QByteArrayList{"[KDE]\nAnimationDurationFactor[$ei]=0\n"}
            << Motion::Reduced;
        QTest::newRow("a locked speed keeps the user's instant out")
            << instant << QByteArrayList{"[KDE]\nAnimationDurationFactor[$i]=1\n"}
            << Motion::Animated;
        // The lock works without a value to protect: the user's 0 is shut out, nothing else sets
        // the speed, and no entry means Animated.
        QTest::newRow("a locked group without the entry keeps the user's instant out")
            << instant << QByteArrayList{"[KDE][$i]\nSingleClick=false\n"} << Motion::Animated;
        QTest::newRow("a file locked whole keeps the user's instant out")
            << instant << QByteArrayList{"[$i]\n[General]\nName=x\n"} << Motion::Animated;
        // The lock covers the group's entries from earlier in the file too, so the 0 read before
        // it still holds against the user's 1.
        QTest::newRow("a group locked after the entry, further down the file")
            << normalSpeed
            << QByteArrayList{"[KDE]\nAnimationDurationFactor=0\n[General]\n[KDE][$i]\nA=b\n"}
            << Motion::Reduced;
        QTest::newRow("a file locked whole locks its entries against its own later lines")
            << normalSpeed
            << QByteArrayList{"[$i]\n[KDE]\nAnimationDurationFactor=0\nAnimationDurationFactor=1\n"}
            << Motion::Reduced;
        QTest::newRow("a locked entry holds against a later line of its own file")
            << none
            << QByteArrayList{"[KDE]\nAnimationDurationFactor[$i]=0\nAnimationDurationFactor=1\n"}
            << Motion::Reduced;
        // Compare the file and key locks above: those freeze an entry against later lines of its
        // own file, while a locked group stays open to the rest of its file.
        QTest::newRow("in a locked group a later line of its own file still counts")
            << none
            << QByteArrayList{"[KDE][$i]\nSingleClick=false\n[KDE]\nAnimationDurationFactor=0\n"}
            << Motion::Reduced;
        QTest::newRow("the user's own marked key is read as the key")
            << QByteArray("[KDE]\nAnimationDurationFactor[$i]=0\n") << QByteArrayList{}
            << Motion::Reduced;
        QTest::newRow("the user's own locked group is read as the group")
            << QByteArray("[KDE][$i]\nAnimationDurationFactor=0\n") << QByteArrayList{}
            << Motion::Reduced;

        QTest::newRow("a lock on another key leaves the user's speed")
            << normalSpeed
            << QByteArrayList{"[KDE]\nSingleClick[$i]=false\nAnimationDurationFactor=0\n"}
            << Motion::Animated;
        QTest::newRow("a lock on another group leaves the user's speed")
            << normalSpeed
            << QByteArrayList{"[General][$i]\nName=x\n[KDE]\nAnimationDurationFactor=0\n"}
            << Motion::Animated;
        // What follows the closing bracket is ignored, so the line opens a plain KDE group. The
        // entry in it is an ordinary one and the user's 1 overrules it.
        QTest::newRow("a marker apart from the group is no lock")
            << normalSpeed << QByteArrayList{"[KDE] [$i]\nAnimationDurationFactor=0\n"}
            << Motion::Animated;
        QTest::newRow("a marker before the last part names a group below")
            << none << QByteArrayList{"[KDE][$i][Extra]\nAnimationDurationFactor=0\n"}
            << Motion::Animated;
        // The user's instant is the probe here: had the line locked KDE, the 0 would be kept out
        // and the result would be Animated. The next row and the [$ie] row with the instant work
        // the same way.
        QTest::newRow("a marker before the group's name locks nothing")
            << instant << QByteArrayList{"[$i][KDE]\nSingleClick=false\n"} << Motion::Reduced;
        QTest::newRow("another marker after the group names a group below")
            << instant << QByteArrayList{"[KDE][$e]\nSingleClick=false\n"} << Motion::Reduced;
        QTest::newRow("a marker that only begins as a lock names a group below")
            << normalSpeed << QByteArrayList{"[KDE][$ie]\nAnimationDurationFactor=0\n"}
            << Motion::Animated;
        QTest::newRow("a marker that only begins as a lock leaves the user's instant")
            << instant << QByteArrayList{"[KDE][$ie]\nSingleClick=false\n"} << Motion::Reduced;
        QTest::newRow("a marker with no closing bracket is no entry")
            << none << QByteArrayList{"[KDE]\nAnimationDurationFactor[$i=0\n"} << Motion::Animated;

        QTest::newRow("the user deletes the system's instant")
            << QByteArray("[KDE]\nAnimationDurationFactor[$d]\n") << QByteArrayList{instant}
            << Motion::Animated;
        QTest::newRow("the user cannot delete a locked instant")
            << QByteArray("[KDE]\nAnimationDurationFactor[$d]\n")
            << QByteArrayList{"[KDE]\nAnimationDurationFactor[$i]=0\n"} << Motion::Reduced;
        // The deletion is itself locked, so the entry stays gone and the user's 0 cannot bring it
        // back.
        QTest::newRow("a locked deletion keeps the user's instant out")
            << instant << QByteArrayList{"[KDE]\nAnimationDurationFactor[$id]\n"}
            << Motion::Animated;
        QTest::newRow("deleting another key leaves the entry")
            << QByteArray("[KDE]\nSingleClick[$d]\n") << QByteArrayList{instant} << Motion::Reduced;
        QTest::newRow("an entry for one language only")
            << QByteArray("[KDE]\nAnimationDurationFactor[de]=0\n") << QByteArrayList{}
            << Motion::Animated;
        QTest::newRow("an entry for two languages is no entry")
            << QByteArray("[KDE]\nAnimationDurationFactor[de][fr]=0\n") << QByteArrayList{instant}
            << Motion::Reduced;

        QTest::newRow("a deletion for two languages deletes nothing")
            << QByteArray("[KDE]\nAnimationDurationFactor[$d][de][fr]\n") << QByteArrayList{instant}
            << Motion::Reduced;
        // Without an equals sign the line is dropped and the system's 0 stays. With one and
        // nothing after it, as in the empty value row of kdeglobals_data, the entry exists and
        // overrules.
        QTest::newRow("a key without a value is no entry")
            << QByteArray("[KDE]\nAnimationDurationFactor\n") << QByteArrayList{instant}
            << Motion::Reduced;

        QTest::newRow("the first system folder overrules the second")
            << none << QByteArrayList{normalSpeed, instant} << Motion::Animated;
        // The second folder is the less specific one, and its lock binds the more specific files:
        // the first folder's 1 is ignored just as a user's would be.
        QTest::newRow("a lock in the second system folder holds against the first")
            << none << QByteArrayList{normalSpeed, "[KDE]\nAnimationDurationFactor[$i]=0\n"}
            << Motion::Reduced;
        QTest::newRow("a group locked in the second folder holds against the first")
            << none << QByteArrayList{normalSpeed, "[KDE][$i]\nAnimationDurationFactor=0\n"}
            << Motion::Reduced;
        QTest::newRow("a group locked in the second folder keeps the entry from the first")
            << none << QByteArrayList{instant, "[KDE][$i]\nSingleClick=false\n"}
            << Motion::Animated;
        // Three files meet here: the second folder sets 1 and then locks the group, the first
        // folder's 0 still replaces it, and the user's 1 is kept out. The 0 is left, so Reduced.
        QTest::newRow("a group locked without the entry lets a system folder set it")
            << normalSpeed
            << QByteArrayList{"[KDE]\nAnimationDurationFactor=0\n",
                              "[KDE]\nAnimationDurationFactor=1\n[KDE][$i]\nA=b\n"}
            << Motion::Reduced;
        // Were the first folder taken for the user's because nothing more specific exists, its 0
        // would be kept out and the second folder's 1 would give Animated.
        QTest::newRow("with no user file the first system folder is still a system file")
            << none
            << QByteArrayList{"[KDE]\nAnimationDurationFactor=0\n",
                              "[KDE]\nAnimationDurationFactor=1\n[KDE][$i]\nA=b\n"}
            << Motion::Reduced;
        QTest::newRow("a file locked whole in the second folder hides the first")
            << none << QByteArrayList{instant, "[$i]\n[KDE]\nAnimationDurationFactor=1\n"}
            << Motion::Animated;
    }

    void kdeglobalsLocked()
    {
        QFETCH(QByteArray, user);
        QFETCH(QByteArrayList, systems);
        QFETCH(Motion, motion);
        ScratchConfig config(int(systems.size()));
        if (!user.isNull())
            config.writeUser(user);
        for (int i = 0; i < systems.size(); ++i)
            config.writeSystem(systems[i], i);
        QCOMPARE(kdeglobalsMotion(), motion);
    }

    // A kdeglobals is read only up to its last whole line within the first
    // MiB.
    void kdeglobalsHuge_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("system");
        QTest::addColumn<Motion>("motion");

        QTest::newRow("an entry before megabytes of comments")
            << instant + comments(3 * readLimit) << QByteArray() << Motion::Reduced;
        // The last 64 bytes within the limit are filled exactly: 38 for the group line and a
        // comment, 26 for the entry with its line end. One byte more and the line would be cut.
        QTest::newRow("an entry in the last line within the limit")
            << comments(readLimit - 64) + "[KDE]\n#" + QByteArray(30, '#') + '\n' +
                   "AnimationDurationFactor=0\n" + comments(readLimit)
            << QByteArray() << Motion::Reduced;
        QTest::newRow("an entry past the limit")
            << comments(readLimit) + instant << QByteArray() << Motion::Animated;
        const QByteArray cutEntry = "[KDE]\nAnimationDurationFactor=0";
        // 33 line ends and 31 bytes of entry fill the last 64, so the limit falls between 0 and
        // .5. Using the cut line would read 0 and give Reduced, though the file says 0.5.
        QTest::newRow("an entry cut by the limit")
            << comments(readLimit - 64) + QByteArray(64 - cutEntry.size(), '\n') + cutEntry + ".5\n"
            << QByteArray() << Motion::Animated;
        // Three MiB without a line end hold no whole line, so the user's file gives no entry at
        // all and the system's counts.
        QTest::newRow("a huge user file leaves the system's instant")
            << QByteArray(3 * readLimit, 'x') << instant << Motion::Reduced;
        QTest::newRow("a huge system file leaves the user's instant")
            << instant << QByteArray(3 * readLimit, '\n') << Motion::Reduced;
    }

    void kdeglobalsHuge()
    {
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, system);
        QFETCH(Motion, motion);
        ScratchConfig config;
        config.writeUser(user);
        if (!system.isNull())
            config.writeSystem(system);
        QCOMPARE(kdeglobalsMotion(), motion);
    }

    // Any one source asking for reduced motion is enough, whatever the
    // other says: the XSETTINGS given, beside the kdeglobals source.
    void sources_data()
    {
        QTest::addColumn<QByteArray>("xsettings");
        QTest::addColumn<QByteArray>("kdeglobals");
        QTest::addColumn<Motion>("motion");
        const QByteArray on = settingsProperty({integer(animations, 1)});
        const QByteArray off = settingsProperty({integer(animations, 0)});

        // Animations on is no veto: it only means that this source does not ask for less.
        QTest::newRow("GTK's animations on, KDE's instant") << on << instant << Motion::Reduced;
        QTest::newRow("GTK's animations off, KDE's normal speed")
            << off << normalSpeed << Motion::Reduced;
        QTest::newRow("GTK's animations off, no kdeglobals")
            << off << QByteArray() << Motion::Reduced;
        QTest::newRow("both ask for motion") << on << normalSpeed << Motion::Animated;
        QTest::newRow("GTK's animations on, no kdeglobals")
            << on << QByteArray() << Motion::Animated;
        QTest::newRow("a broken property, KDE's instant")
            << off.first(off.size() - 1) << instant << Motion::Reduced;
    }

    void sources()
    {
        QFETCH(QByteArray, xsettings);
        QFETCH(QByteArray, kdeglobals);
        QFETCH(Motion, motion);
        ScratchConfig config;
        if (!kdeglobals.isNull())
            config.writeUser(kdeglobals);
        // The property is passed in every row, so both sources are present; a null kdeglobals only
        // means that no user file is written.
        QCOMPARE(kdeglobalsMotion(xsettings), motion);
    }

    void option_data()
    {
        QTest::addColumn<bool>("option");
        QTest::addColumn<QByteArray>("kdeglobals");
        QTest::addColumn<Motion>("motion");

        QTest::newRow("neither") << false << normalSpeed << Motion::Animated;
        QTest::newRow("the option alone") << true << normalSpeed << Motion::Reduced;
        // The option being off is not a wish for motion, so the desktop's instant still counts.
        QTest::newRow("the desktop alone") << false << instant << Motion::Reduced;
        QTest::newRow("both") << true << instant << Motion::Reduced;
    }

    void option()
    {
        QFETCH(bool, option);
        QFETCH(QByteArray, kdeglobals);
        QFETCH(Motion, motion);
        ScratchConfig config;
        config.writeUser(kdeglobals);
        QCOMPARE(motionAtStart(option), motion);
    }
};

// The test class is declared in this .cpp, so its meta-object code is pulled in by the include
// that follows; without it the program would not link.
QTEST_MAIN(TestMotion)
#include "tst_motion.moc"
