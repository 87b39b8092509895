#pragma once

namespace forms {

// Tells assistive technology what the program's own widgets are: a
// ButtonLabel a button with a press action, a LinkLabel a link, a Form the
// window, dialog or alert its design names.
void registerAccessibility();

} // namespace forms
