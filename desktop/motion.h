#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <optional>

namespace desktop {

// Whether the windows move on their own: as designed, or held still for a
// user who asked for reduced motion (the flashing labels and the moving
// background are the kind of fast, large flashing that troubles people with
// photosensitive epilepsy or migraine).
enum class Motion { Animated, Reduced };

// The value of Gtk/EnableAnimations in the bytes of an XSETTINGS manager's
// _XSETTINGS_SETTINGS property: GNOME's "Animations" switch as GTK
// desktops hand it to every X client. Nothing when the property does not
// hold the setting as an integer, or is not a well-formed property.
std::optional<bool> xsettingsEnableAnimations(QByteArrayView property);

// The AnimationDurationFactor of the [KDE] group in the text of a
// kdeglobals file: KDE Plasma's animation speed, 0 for instant. Nothing
// when the group does not set it or sets no number.
std::optional<double> kdeAnimationDurationFactor(QStringView kdeglobals);

// What the desktop asks for, read once: XSETTINGS on X11, then the user's
// kdeglobals among the generic configuration places. A setting that cannot
// be read leaves the windows animated, without a word.
Motion desktopMotion();

// The option wins; otherwise the desktop decides.
Motion motionAtStart(bool reduceMotionOption);

} // namespace desktop
