#pragma once

#include "platform/desktop/ScreenCapture.h"
#include "platform/desktop/live/LiveDisplays.h"
#include "platform/desktop/live/Xcb.h"

#include <QRect>

#include <vector>

namespace quillmere::desktop {

// One window of the X session: what the window list reports and where its
// frame lies in root pixels.
struct LiveWindow {
    WindowInfo info;
    QRect framePixels;
};

// The viewable windows on the current desktop, front to back: the window
// manager's stacking list (_NET_CLIENT_LIST_STACKING) reversed, frames
// grown by _NET_FRAME_EXTENTS; without a window manager, the root's mapped
// children. Numbers are the clients' window ids. A window that vanishes
// while it is read is left out.
std::vector<LiveWindow> readWindowList(xcb::Connection& connection, const LiveDisplays& displays);

} // namespace quillmere::desktop
