// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "windows/frmabout.h"

#include <QIcon>
#include <QStringList>
#include <QUrl>

#include "forms/fonts.h"
#include "forms/twips.h"
#include "vantrel/version.h"
#include "windows/theme.h"

namespace windows {

using namespace theme;
using namespace forms;

namespace {

constexpr FormDesign design{6060, 3630, navy, /*titleBar=*/false, /*icon=*/true};
constexpr AccessibleDesign accessible{QAccessible::Dialog, "About", "Press any key to Continue..."};

// VANTREL_VERSION has to be a string literal, as it is joined to its neighbour at compile time.
// The lines are later read as Latin-1, so a character beyond ASCII saved as UTF-8 would show as
// several wrong ones.
const char *const aboutLines[] = {
    "Vantrel Dedadaveve",
    "Version: " VANTREL_VERSION,
    "Created: January 2004",
    "Author: Perrow",
    "Freeware",
    "",
    "For more freewares visit:",
    "",
};

// The program icon at every size it is drawn in (resources/make_icon.py),
// each read only when a scale asks for it.
constexpr int aboutIconSizes[] = {16, 20, 24, 32, 40, 48, 64, 256};

QIcon aboutIcon()
{
    QIcon icon;
    for (const int side : aboutIconSizes)
        icon.addFile(QStringLiteral(":/about/icon-%1.png").arg(side), QSize(side, side));
    return icon;
}

} // namespace

QString webPageAddress() { return QStringLiteral(VANTREL_WEB_PAGE); }

// QUrl keeps schemes in lower case, so an address written with HTTP passes as well. A file: or
// mailto: address fails on its scheme, and a web address without a host fails on the host.
bool isWebAddress(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

frmAbout::frmAbout(WindowHost &program)
    : ProgramWindow(program, design, accessible), lblAbout(client()), Label1(client()),
      Image1(client()), lblWebLink(client())
{
    place(lblWebLink, 1080, 2640, 4335, 255);
    lblWebLink.setCaption(QUrl(webPageAddress()).host());
    whiteOnNavy(lblWebLink);
    setDesignFont(lblWebLink, "MS Sans Serif", 8.25, true);
    lblWebLink.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblWebLink.setCursor(Qt::PointingHandCursor); // the custom pointer (99), no picture
    lblWebLink.onClick = handler([this] { lblWebLink_Click(); });

    place(Image1, 840, 600, 840, 840);
    Image1.setIcon(aboutIcon());

    place(Label1, 3360, 3240, 2655, 375);
    Label1.setCaption(QStringLiteral("Press any key to Continue..."));
    whiteOnNavy(Label1);
    setDesignFont(Label1, "MS Sans Serif", 9.75, false);
    Label1.onClick = handler([this] { Label1_Click(); });

    place(lblAbout, 720, 600, 4935, 1935);
    lblAbout.setCaption(QStringLiteral("Runtime Info"));
    whiteOnNavy(lblAbout);
    setDesignFont(lblAbout, "Garamond", 12, true);
    lblAbout.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblAbout.onClick = handler([this] { lblAbout_Click(); });
}

// The text is built anew at each activation, so coming back to the window does not add the lines
// twice. Eight entries give seven line feeds.
void frmAbout::Form_Activate()
{
    // Joined, not terminated: the empty last line is what leaves the text
    // ending in a single line feed.
    QStringList lines;
    for (const char *line : aboutLines)
        lines.append(QLatin1String(line));
    lblAbout.setCaption(lines.join(QLatin1Char('\n')));
}

void frmAbout::Form_Click() { closeAbout(); }

void frmAbout::Form_KeyPress(std::int16_t &) { closeAbout(); }

void frmAbout::Form_HoldStillKey() { closeAbout(); }

void frmAbout::Label1_Click() { closeAbout(); }

void frmAbout::lblAbout_Click() { closeAbout(); }

void frmAbout::lblWebLink_Click()
{
    // Only a web address goes to the desktop's opener; the result is not
    // shown, and the window stays as it was.
    const QUrl url(webPageAddress(), QUrl::StrictMode);
    // Strict parsing leaves a malformed address invalid instead of repairing it, so it is turned
    // down here and the click does nothing.
    if (isWebAddress(url))
        program().openUrl(url);
}

// The one way back for keys and clicks. Form1 is shown before the handler returns, which keeps the
// program from ending with no window loaded.
void frmAbout::closeAbout()
{
    unloadForm();
    program().showForm1();
}

} // namespace windows
