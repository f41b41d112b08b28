#pragma once

#include "platform/desktop/HotKeyCenter.h"

namespace quillmere::desktop {

// Hot keys as passive grabs of the root window on the input thread's own
// connection (a grab on Qt's connection ends when Qt activates a window).
// Every chord is refused in a Wayland session or without an X server.
class LiveHotKeyCenter final : public HotKeyCenter {
    Q_OBJECT
public:
    LiveHotKeyCenter();

    bool registerHotKey(int keyCode, std::uint32_t carbonModifiers, std::uint32_t signature, std::uint32_t id) override;
    void unregisterHotKey(std::uint32_t signature, std::uint32_t id) override;
};

} // namespace quillmere::desktop
