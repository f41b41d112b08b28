#pragma once

#include "platform/desktop/live/Xcb.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace quillmere::desktop {

// Trays do not colour template images as a menu bar does: the shape is
// drawn in the tray's foreground and, for hosts that honour it, marked a
// mask. A dimmed item shows the icon's disabled look.
QIcon trayIconFrom(const QPixmap& image, bool isTemplate, bool dimmed, const QColor& foreground);

// The tray's foreground: _NET_SYSTEM_TRAY_COLORS of the tray that owns
// _NET_SYSTEM_TRAY_S<n> when it gives them, else light, for the usual dark panel.
QColor trayForeground(xcb::Connection& connection);

// The foreground when the tray says nothing.
inline const QColor defaultTrayForeground{0xF2, 0xF2, 0xF2};

} // namespace quillmere::desktop
