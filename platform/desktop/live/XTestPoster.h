#pragma once

#include "platform/desktop/live/KeyMap.h"
#include "platform/desktop/live/OwnPosts.h"
#include "platform/desktop/live/Xcb.h"

#include <cstdint>

namespace quillmere::desktop::live {

// Synthetic input through XTest, as the core keyboard and pointer would
// produce it. Presses arrive with exactly the modifiers asked for: modifier
// keys held that are not wanted are released first and pressed again after,
// the ones wanted and not held are pressed around the event. Every key event
// sent is noted in the own-posts queue with the caller's user data.
class XTestPoster {
public:
    XTestPoster(xcb::Connection& connection, OwnPosts& ownPosts) : connection_(connection), ownPosts_(ownPosts) {}

    void key(const KeyMap& map, std::uint8_t keycode, bool down, std::uint16_t modifiers, std::int64_t userData);
    // Buttons 1 (left), 3 (right), 4 and 5 (wheel); position in root pixels.
    void moveTo(int x, int y);
    void button(const KeyMap& map, std::uint8_t button, bool down, std::uint16_t modifiers);
    void warp(int x, int y);

private:
    struct Adjustment {
        std::vector<std::uint8_t> released;
        std::vector<std::uint8_t> pressed;
    };
    Adjustment adjustModifiers(const KeyMap& map, std::uint16_t wanted, std::int64_t userData);
    void undo(const Adjustment& adjustment, std::int64_t userData);
    void fakeKey(std::uint8_t keycode, bool down, std::int64_t userData);

    xcb::Connection& connection_;
    OwnPosts& ownPosts_;
};

} // namespace quillmere::desktop::live
