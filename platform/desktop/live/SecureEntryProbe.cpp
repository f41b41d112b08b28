#include "platform/desktop/live/SecureEntryProbe.h"

namespace quillmere::desktop::live {

namespace {

// About twelve days: well ahead of the server's time, and within the half
// month before which X reads a time as an earlier one.
constexpr xcb_timestamp_t lead = 0x40000000;

} // namespace

bool SecureEntryProbe::probe(xcb_timestamp_t serverTime, bool& timeBehind)
{
    const auto cookie = xcb_grab_keyboard(connection_.get(), 0, connection_.root(), serverTime + lead,
        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    const xcb::Reply<xcb_grab_keyboard_reply_t> reply(xcb_grab_keyboard_reply(connection_.get(), cookie, nullptr));
    bool held = false;
    timeBehind = false;
    if (reply) {
        held = reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED || reply->status == XCB_GRAB_STATUS_FROZEN;
        if (reply->status == XCB_GRAB_STATUS_SUCCESS) {
            xcb_ungrab_keyboard(connection_.get(), XCB_CURRENT_TIME);
            connection_.flush();
            timeBehind = true;
        }
    }
    held_.store(held);
    probedAt_.store(Clock::now().time_since_epoch().count());
    return held;
}

std::optional<bool> SecureEntryProbe::recentAnswer() const
{
    const auto age = Clock::duration(Clock::now().time_since_epoch().count() - probedAt_.load());
    if (age >= interval)
        return std::nullopt;
    return held_.load();
}

} // namespace quillmere::desktop::live
