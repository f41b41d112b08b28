#include "platform/desktop/live/XTestPoster.h"

#include <xcb/xtest.h>

#include <array>

namespace quillmere::desktop::live {

namespace {

std::array<bool, 256> keysDown(xcb::Connection& connection)
{
    std::array<bool, 256> down{};
    const xcb::Reply<xcb_query_keymap_reply_t> reply(
        xcb_query_keymap_reply(connection.get(), xcb_query_keymap(connection.get()), nullptr));
    if (!reply)
        return down;
    for (int keycode = 0; keycode < 256; ++keycode)
        down[keycode] = (reply->keys[keycode / 8] >> (keycode % 8)) & 1;
    return down;
}

} // namespace

void XTestPoster::fakeKey(std::uint8_t keycode, bool down, std::int64_t userData)
{
    xcb_test_fake_input(connection_.get(), down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME,
        XCB_NONE, 0, 0, 0);
    ownPosts_.add(keycode, down, userData, OwnPosts::Clock::now());
}

XTestPoster::Adjustment XTestPoster::adjustModifiers(const KeyMap& map, std::uint16_t wanted, std::int64_t userData)
{
    Adjustment adjustment;
    const auto down = keysDown(connection_);
    const std::uint16_t ignored = map.lockMasks();
    std::uint16_t held = 0;
    for (int keycode = 0; keycode < 256; ++keycode) {
        const std::uint16_t mask = map.modifierMaskOf(static_cast<std::uint8_t>(keycode)) & ~ignored;
        if (!down[keycode] || !mask)
            continue;
        if (mask & wanted) {
            held |= mask;
        } else {
            adjustment.released.push_back(static_cast<std::uint8_t>(keycode));
            fakeKey(static_cast<std::uint8_t>(keycode), false, userData);
        }
    }
    for (std::uint16_t bit = 1; bit <= 0x80; bit <<= 1) {
        if (!(wanted & bit) || (held & bit))
            continue;
        if (const auto keycode = map.keycodeFor(bit)) {
            adjustment.pressed.push_back(*keycode);
            fakeKey(*keycode, true, userData);
        }
    }
    return adjustment;
}

void XTestPoster::undo(const Adjustment& adjustment, std::int64_t userData)
{
    for (auto keycode = adjustment.pressed.rbegin(); keycode != adjustment.pressed.rend(); ++keycode)
        fakeKey(*keycode, false, userData);
    for (const std::uint8_t keycode : adjustment.released)
        fakeKey(keycode, true, userData);
}

void XTestPoster::key(const KeyMap& map, std::uint8_t keycode, bool down, std::uint16_t modifiers, std::int64_t userData)
{
    // A release, or a modifier key itself, goes as it is: only presses
    // carry the flags the application acts on.
    if (!down || map.modifierMaskOf(keycode)) {
        fakeKey(keycode, down, userData);
        connection_.flush();
        return;
    }
    const Adjustment adjustment = adjustModifiers(map, modifiers, userData);
    fakeKey(keycode, true, userData);
    undo(adjustment, userData);
    connection_.flush();
}

void XTestPoster::moveTo(int x, int y)
{
    xcb_test_fake_input(connection_.get(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, connection_.root(),
        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
    connection_.flush();
}

void XTestPoster::button(const KeyMap& map, std::uint8_t button, bool down, std::uint16_t modifiers)
{
    const auto fake = [&] {
        xcb_test_fake_input(connection_.get(), down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, button,
            XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    };
    if (!down) {
        fake();
        connection_.flush();
        return;
    }
    const Adjustment adjustment = adjustModifiers(map, modifiers, 0);
    fake();
    undo(adjustment, 0);
    connection_.flush();
}

void XTestPoster::warp(int x, int y)
{
    xcb_warp_pointer(connection_.get(), XCB_NONE, connection_.root(), 0, 0, 0, 0, static_cast<std::int16_t>(x),
        static_cast<std::int16_t>(y));
    connection_.flush();
}

} // namespace quillmere::desktop::live
