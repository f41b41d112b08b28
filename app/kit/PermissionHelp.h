#pragma once

#include <QString>

class QWidget;

namespace quillmere {

class Localization;
class Popover;

// What the permission buttons do on this desktop. There are no privacy
// settings to open: keys, key grabs and screen capture come with an Xorg
// session and are missing only in a Wayland one. A request that finds a
// permission missing says so, with what to do, in one short text.
namespace permission_help {

QString explanation(Localization& localization);

// The explanation in a popover under the button that asked.
void explain(QWidget* button, Localization& localization);
void explain(QWidget* button);

// Without a button (a request the app makes itself): a toast.
void announce();

// The popover explain() opened, while it is open.
Popover* shown();

} // namespace permission_help

} // namespace quillmere
