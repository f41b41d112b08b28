#include "platform/desktop/live/OwnPosts.h"

namespace quillmere::desktop::live {

void OwnPosts::add(std::uint8_t keycode, bool down, std::int64_t userData, Clock::time_point now)
{
    forgetOld(now);
    posts_.push_back({keycode, down, userData, now});
}

void OwnPosts::forgetOld(Clock::time_point now)
{
    while (!posts_.empty() && now - posts_.front().at > keptFor)
        posts_.pop_front();
}

std::optional<std::int64_t> OwnPosts::match(std::uint8_t keycode, bool down, Clock::time_point now)
{
    forgetOld(now);
    for (auto post = posts_.begin(); post != posts_.end(); ++post) {
        if (post->keycode == keycode && post->down == down) {
            const std::int64_t userData = post->userData;
            // What we posted before it never came: the server dropped it.
            posts_.erase(posts_.begin(), post + 1);
            return userData;
        }
        // A recent post of ours still on its way comes first.
        if (now - post->at < inOrderWithin)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace quillmere::desktop::live
