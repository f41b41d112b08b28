#include "core/capture/RecordingPlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quillmere {
namespace {

namespace plan = RecordingPlan;

TEST(RecordingPlan, VideoSize)
{
    struct Row { Size area; double max; Size expected; };
    const Row rows[] = {
        {{3024, 1964}, 1920, {1920, 1246}},
        {{1001, 501}, 4000, {1000, 500}},
        {{1, 1}, 4000, {2, 2}},
        {{0, 500}, 4000, {0, 0}},
        {{500, -1}, 4000, {0, 0}},
        {{1964, 3024}, 1920, {1246, 1920}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(plan::videoSize(row.area, row.max), row.expected) << row.area.width << "×" << row.area.height;
}

TEST(RecordingPlan, BitRate)
{
    EXPECT_EQ(plan::bitRate({1920, 1080}, 30), 7'464'960);
    EXPECT_EQ(plan::bitRate({320, 240}, 10), 2'000'000);
    EXPECT_EQ(plan::bitRate({7680, 4320}, 60), 60'000'000);
    EXPECT_EQ(plan::bitRate({1000, 1000}, 17), 2'040'000);
}

TEST(RecordingPlan, Timecode)
{
    struct Row { double seconds; const char* text; };
    const Row rows[] = {
        {59.9, "0:59"},
        {61, "1:01"},
        {3599.99, "59:59"},
        {3600, "1:00:00"},
        {3725.5, "1:02:05"},
        {-5, "0:00"},
        {std::numeric_limits<double>::infinity(), "0:00"},
        {-std::numeric_limits<double>::infinity(), "0:00"},
        {std::numeric_limits<double>::quiet_NaN(), "0:00"},
        {1e300, "277777777:46:40"}, // limited to 10^12 seconds
    };
    for (const auto& row : rows)
        EXPECT_EQ(plan::timecode(row.seconds), row.text) << row.seconds;
}

TEST(RecordingPlan, GifForAShortMovie)
{
    const auto gif = plan::gif(10, {1600, 1000}, 15, 800, 900);
    EXPECT_DOUBLE_EQ(gif.delay, 0.07);
    ASSERT_EQ(gif.times.size(), 142u);
    EXPECT_DOUBLE_EQ(gif.times[0], 0);
    EXPECT_DOUBLE_EQ(gif.times[1], 0.07);
    EXPECT_NEAR(gif.times.back(), 9.87, 1e-9);
    EXPECT_EQ(gif.size, (Size{800, 500}));
}

TEST(RecordingPlan, GifSlowsDownToStayWithinTheFrameLimit)
{
    const auto gif = plan::gif(120, {1280, 720}, 30, 1280, 900);
    EXPECT_DOUBLE_EQ(gif.delay, 0.14);
    EXPECT_EQ(gif.times.size(), 857u);
    EXPECT_EQ(gif.size, (Size{1280, 720})); // narrower than the limit: unchanged
}

TEST(RecordingPlan, GifStartingDelay)
{
    struct Row { int fps; double hundredths; };
    const Row rows[] = {{60, 2}, {0, 100}, {-3, 100}, {15, 7}, {10, 10}, {1000, 2}, {33, 3}};
    for (const auto& row : rows)
        EXPECT_DOUBLE_EQ(plan::gifDelayHundredths(1, row.fps, 1000), row.hundredths) << row.fps;
}

TEST(RecordingPlan, GifOfNothingMuch)
{
    const auto tiny = plan::gif(0.05, {400, 300}, 10, 800, 900);
    EXPECT_EQ(tiny, (plan::GIF{{0.0}, 0.1, {400, 300}}));
    for (const double duration : {0.0, -1.0, std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()}) {
        const auto gif = plan::gif(duration, {400, 300}, 10, 100, 900);
        EXPECT_EQ(gif.times, std::vector<double>{0.0});
        EXPECT_DOUBLE_EQ(gif.delay, 0.1);
        EXPECT_EQ(gif.size, (Size{400, 300}));
    }
    EXPECT_EQ(plan::gif(5, {0, 300}, 10, 100, 900).size, (Size{0, 300}));
    // A sliver stays at least one pixel high.
    EXPECT_EQ(plan::gif(1, {4000, 1}, 10, 100, 900).size, (Size{100, 1}));
}

TEST(RecordingPlan, GifEndsForAnyLimitAndLength)
{
    // A limit of 0 or less counts as one frame; a very long movie gets one long delay.
    const auto none = plan::gif(10, {100, 100}, 10, 100, 0);
    EXPECT_DOUBLE_EQ(none.delay, 10);
    EXPECT_EQ(none.times.size(), 1u);
    EXPECT_EQ(plan::gif(10, {100, 100}, 10, 100, -5), none);

    const auto day = plan::gif(86400, {100, 100}, 30, 100, 900);
    EXPECT_DOUBLE_EQ(day.delay, 96);
    EXPECT_EQ(day.times.size(), 900u);

    const auto endless = plan::gif(1e300, {100, 100}, 30, 100, 3);
    EXPECT_TRUE(std::isfinite(endless.delay));
    EXPECT_LE(endless.times.size(), 4u);
}

// The frame fit as a search, one hundredth at a time.
double searchedDelay(double duration, int fps, int maxFrames)
{
    double delay = std::round(100.0 / std::max(fps, 1));
    if (delay < 2)
        delay = 2;
    while (100 * duration / delay > maxFrames)
        delay += 1;
    return delay;
}

TEST(RecordingPlan, DirectFitMatchesTheSearch)
{
    const double durations[] = {0.01, 0.05, 0.3, 1, 2.5, 7, 9.99, 10, 12.34, 30, 59.97, 60, 90.1, 120,
                                299.99, 300, 600, 1234.5};
    const int rates[] = {1, 5, 10, 12, 15, 20, 24, 25, 30, 50, 60};
    const int limits[] = {1, 2, 7, 50, 100, 150, 300, 450, 600, 900, 1000, 3000};
    for (const double d : durations)
        for (const int r : rates)
            for (const int n : limits)
                ASSERT_DOUBLE_EQ(plan::gifDelayHundredths(d, r, n), searchedDelay(d, r, n))
                    << d << " s, " << r << " fps, " << n << " frames";
    // Exact multiples, where the two ways of dividing could round apart.
    for (int n = 1; n <= 2000; n += 7)
        for (int hundredths = 2; hundredths <= 40; ++hundredths) {
            const double d = n * hundredths / 100.0;
            ASSERT_DOUBLE_EQ(plan::gifDelayHundredths(d, 30, n), searchedDelay(d, 30, n)) << d << " s, " << n;
        }
}

} // namespace
} // namespace quillmere
