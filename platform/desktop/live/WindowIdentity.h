#pragma once

#include "platform/desktop/live/Xcb.h"

#include <QIcon>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillmere::desktop::live {

// What a client window says about the application that owns it.
struct WindowIdentity {
    std::int64_t pid = 0;
    std::string wmInstance;
    std::string wmClass;
    std::string title;
};

// Reads pids, classes and icons of other clients' windows. The process id
// comes from _NET_WM_PID, else from the X-Resource extension (clients such
// as xmessage set no _NET_WM_PID).
class WindowReader {
public:
    explicit WindowReader(xcb::Connection& connection);

    // Nothing when the window is gone.
    std::optional<WindowIdentity> identify(xcb_window_t window);
    // The largest pictures of _NET_WM_ICON; null when the window has none.
    QIcon icon(xcb_window_t window);
    // The window managers' client list, bottom to top; without a window
    // manager the viewable children of the root that carry a class.
    std::vector<xcb_window_t> clients();

private:
    std::int64_t pidFromResources(xcb_window_t window);

    xcb::Connection& connection_;
    bool resources_ = false;
};

// A process's program name from /proc, without its folder; empty when
// unknown.
std::string programOf(std::int64_t pid);

} // namespace quillmere::desktop::live
