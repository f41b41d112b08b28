#pragma once

#include "platform/desktop/live/Xcb.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <optional>

namespace quillmere::desktop {

// Trays do not colour template images as a menu bar does. Where the tray's
// colour is known, the shape is drawn in `ink` and, for hosts that honour
// it, marked a mask. Where it is not (a StatusNotifierItem host draws it on
// a panel we never see), the shape goes light on a dark plate, which reads
// on light and dark panels alike. A dimmed item shows the icon's disabled look.
QIcon trayIconFrom(const QPixmap& image, bool isTemplate, bool dimmed, const std::optional<QColor>& ink);

// The tray's foreground: _NET_SYSTEM_TRAY_COLORS of the tray that owns
// _NET_SYSTEM_TRAY_S<n>; none when it does not give them.
std::optional<QColor> trayForeground(xcb::Connection& connection);

// The colour most of the picture's outermost ring of pixels shows: around a
// docked icon, the tray's own background. None for an empty picture.
std::optional<QColor> ringColour(const QImage& picture);

// The WCAG contrast ratio of two opaque colours, 1 to 21, in either order.
double contrastRatio(const QColor& one, const QColor& other);

// Light or dark ink, whichever stands out more against the background.
QColor inkAgainst(const QColor& background);

inline const QColor lightTrayInk{0xF2, 0xF2, 0xF2};
inline const QColor darkTrayInk{0x1E, 0x1E, 0x20};
// The plate under a template whose tray colour is unknown.
inline const QColor trayPlate{0x2C, 0x2C, 0x30};

} // namespace quillmere::desktop
