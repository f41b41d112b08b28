#include "platform/desktop/live/OwnPosts.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// Telling our XTest posts from other XTest clients' (xdotool's) on the one
// synthetic device they share.

namespace quillmere::desktop::live {
namespace {

using namespace std::chrono_literals;
using Clock = OwnPosts::Clock;

struct Arrival {
    std::uint8_t keycode;
    bool down;
    Clock::duration after; // since the posts were made
    std::optional<std::int64_t> expected;
};

struct Case {
    const char* name;
    std::vector<Arrival> arrivals;
};

TEST(OwnPosts, MatchesOurPostsInOrderAndLeavesOthersForeign)
{
    // We post: Shift up (1), Ctrl down (2), V down (3), Ctrl up (4), Shift down (5), marked 7.
    const Case cases[] = {
        {"ours alone, in order",
         {{50, false, 1ms, 7}, {37, true, 1ms, 7}, {55, true, 1ms, 7}, {37, false, 1ms, 7}, {50, true, 1ms, 7}}},
        {"someone else's key in between",
         {{50, false, 1ms, 7}, {38, true, 1ms, std::nullopt}, {37, true, 1ms, 7}, {38, false, 1ms, std::nullopt},
          {55, true, 1ms, 7}}},
        {"someone else's V before ours is on its way",
         {{55, true, 1ms, std::nullopt}, {50, false, 2ms, 7}, {37, true, 2ms, 7}, {55, true, 2ms, 7}}},
        {"a post the server dropped is passed over once it is overdue",
         {{37, true, 80ms, 7}, {55, true, 80ms, 7}, {37, false, 80ms, 7}}},
        {"a post is forgotten after a while",
         {{50, false, 3s, std::nullopt}}},
    };
    for (const Case& test : cases) {
        OwnPosts posts;
        const auto start = Clock::now();
        posts.add(50, false, 7, start);
        posts.add(37, true, 7, start);
        posts.add(55, true, 7, start);
        posts.add(37, false, 7, start);
        posts.add(50, true, 7, start);
        for (const Arrival& arrival : test.arrivals)
            EXPECT_EQ(posts.match(arrival.keycode, arrival.down, start + arrival.after), arrival.expected)
                << test.name << ": keycode " << int(arrival.keycode) << (arrival.down ? " down" : " up");
    }
}

TEST(OwnPosts, EachPostIsMatchedOnce)
{
    OwnPosts posts;
    const auto now = Clock::now();
    posts.add(55, true, 0, now);
    EXPECT_EQ(posts.match(55, true, now), std::optional<std::int64_t>(0));
    EXPECT_EQ(posts.match(55, true, now), std::nullopt);
    EXPECT_TRUE(posts.empty());
}

} // namespace
} // namespace quillmere::desktop::live
