#include "platform/desktop/Session.h"

#include <cstdlib>
#include <string_view>

namespace quillmere::desktop::session {

void chooseQtPlatform()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::string_view(platform).starts_with("offscreen"))
        return;
    // Without an X server (no XWayland either) Qt is left to its own choice.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return;
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
}

bool isWayland()
{
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return type && std::string_view(type) == "wayland";
}

} // namespace quillmere::desktop::session
