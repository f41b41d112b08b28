#pragma once

#include "platform/desktop/live/Xcb.h"

#include <atomic>
#include <chrono>
#include <optional>

namespace quillmere::desktop::live {

// Whether another client holds the keyboard, as password prompts and
// screen lockers do, asked without ever taking it: a keyboard grab dated
// far ahead of the server's time is refused as AlreadyGrabbed while
// someone holds the keyboard, and as InvalidTime otherwise.
class SecureEntryProbe {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds interval{250};

    explicit SecureEntryProbe(xcb::Connection& connection) : connection_(connection) {}

    // On the connection's thread. False in `timeBehind` unless the server
    // granted the grab: the time given was not ahead of it after all.
    bool probe(xcb_timestamp_t serverTime, bool& timeBehind);

    // Any thread: the last answer while it is younger than the interval.
    std::optional<bool> recentAnswer() const;
    // Any thread: the last answer, however old.
    bool lastAnswer() const { return held_.load(); }

private:
    xcb::Connection& connection_;
    std::atomic<bool> held_ = false;
    std::atomic<Clock::rep> probedAt_ = 0;
};

} // namespace quillmere::desktop::live
