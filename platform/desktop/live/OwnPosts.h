#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

namespace quillmere::desktop::live {

// The keys this process posted through XTest, in order. Every XTest client
// (ours, xdotool's) shares one synthetic device, so an event of that device
// is ours only when it matches what we posted, in the order we posted it;
// the match hands back the user data the post carried.
class OwnPosts {
public:
    using Clock = std::chrono::steady_clock;

    // How long the server may take to report our post before a later one
    // may be matched past it (it was dropped, say a release of a key let go
    // meanwhile), and how long a post is kept at most.
    static constexpr std::chrono::milliseconds inOrderWithin{50};
    static constexpr std::chrono::milliseconds keptFor{2000};

    void add(std::uint8_t keycode, bool down, std::int64_t userData, Clock::time_point now);
    // The user data of our post this event of the synthetic device is;
    // nothing when another client posted it.
    std::optional<std::int64_t> match(std::uint8_t keycode, bool down, Clock::time_point now);

    bool empty() const { return posts_.empty(); }

private:
    void forgetOld(Clock::time_point now);

    struct Post {
        std::uint8_t keycode;
        bool down;
        std::int64_t userData;
        Clock::time_point at;
    };
    std::deque<Post> posts_;
};

} // namespace quillmere::desktop::live
