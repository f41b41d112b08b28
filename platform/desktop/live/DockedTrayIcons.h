#pragma once

#include "platform/desktop/live/Xcb.h"

#include <QRect>

#include <vector>

namespace quillmere::desktop::live {

// An icon another program docked in the XEmbed tray, where it shows in
// root pixels.
struct DockedIcon {
    xcb_window_t window = XCB_NONE;
    QRect pixels;
};

struct DockedTray {
    // The owner of _NET_SYSTEM_TRAY_S<screen>; XCB_NONE without a tray.
    xcb_window_t owner = XCB_NONE;
    // Viewable windows of other clients that carry XEmbed information and
    // sit directly in one of the tray's windows, in the tray's window order.
    std::vector<DockedIcon> icons;
};

// The tray of the connection's screen and the icons showing in it now.
DockedTray readDockedTray(xcb::Connection& connection);

} // namespace quillmere::desktop::live
