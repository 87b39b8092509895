// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QString>
#include <cstdint>

#include "forms/image.h"
#include "forms/label.h"
#include "forms/linklabel.h"
#include "windows/windowhost.h"

class QUrl;

namespace windows {

// The address behind the About window's link, a build setting.
QString webPageAddress();

// Whether the link may hand this address to the desktop: http or https
// with a host, nothing that would open a file or run a program.
bool isWebAddress(const QUrl &url);

// Names the program and its maker; any key, or a click anywhere but on the
// icon and the web link, leads back to a fresh Form1.
class frmAbout : public ProgramWindow {
public:
    explicit frmAbout(WindowHost &program);

    void Form_Activate() override;
    void Form_Click() override;
    void Form_KeyPress(std::int16_t &KeyAscii) override;
    // Any key continues, F2 too, which gives no key code.
    void Form_HoldStillKey() override;
    void Label1_Click();
    void lblAbout_Click();
    void lblWebLink_Click();

    // Back to front, as they are stacked.
    forms::Label lblAbout;       // the text about the program
    forms::Label Label1;         // "Press any key to Continue..."
    forms::Image Image1;         // the program icon
    forms::LinkLabel lblWebLink; // the web page's link

private:
    void closeAbout();
};

} // namespace windows
