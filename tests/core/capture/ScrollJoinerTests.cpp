#include "core/capture/ScrollJoiner.h"
#include "tests/core/capture/ScrollTestPage.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::PixelRow;
using testing::ScrollTestPage;
using Joiner = ScrollJoiner<PixelRow>;
using Outcome = Joiner::Outcome;

Outcome offer(Joiner& joiner, const Bitmap& frame) {
    return joiner.add(testing::printsOf(frame), testing::profilesOf(frame),
                      [&](int y) { return testing::rowOf(frame, y); });
}

const char* name(Outcome outcome) {
    switch (outcome) {
    case Outcome::added: return "added";
    case Outcome::same: return "same";
    case Outcome::lost: return "lost";
    }
    return "?";
}

// Noise over a band of rows, as if something else covered that part of the view.
Bitmap covered(Bitmap frame, int fromRow, int toRow, std::uint32_t seed) {
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const std::uint32_t v = testing::mix(seed * 65537u + std::uint32_t(y * 1000 + x));
            frame.set(x, y, {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), 255});
        }
    return frame;
}

TEST(ScrollJoiner, ReassemblesThePageScrollingDownThenUp) {
    const ScrollTestPage page;
    struct Run {
        const char* name;
        std::vector<int> scrolls;
    };
    const Run runs[] = {
        {"down from the top", {0, 17, 40, 75, 100, 140, 190, 230, 284, 296}},
        {"down from the middle, then up past the start", {150, 170, 230, 296, 250, 200, 120, 60, 5, 0}},
        {"single-row steps at the end", {200, 201, 202, 203, 250, 296, 295, 200, 120, 50, 0}},
    };
    for (const auto& run : runs) {
        Joiner joiner(0.2);
        for (int scroll : run.scrolls)
            ASSERT_EQ(name(offer(joiner, page.frame(scroll))), std::string("added")) << run.name << " at " << scroll;
        const Bitmap result = testing::bitmapOf(joiner.assembled(), page.width);
        EXPECT_EQ(result.height, joiner.height()) << run.name;
        EXPECT_TRUE(result == page.full()) << run.name;
        EXPECT_FALSE(joiner.lost());
    }
}

TEST(ScrollJoiner, ScrollingUpGoesToNegativePositions) {
    const ScrollTestPage page;
    Joiner joiner(0.2);
    offer(joiner, page.frame(200));
    EXPECT_EQ(offer(joiner, page.frame(150)), Outcome::added);
    EXPECT_EQ(joiner.canvas()->low(), -50);
    EXPECT_EQ(joiner.height(), page.frameHeight + 50);
}

TEST(ScrollJoiner, FirstFrameStartsTheCanvas) {
    const ScrollTestPage page;
    Joiner joiner(0.2);
    EXPECT_TRUE(joiner.assembled().empty());
    EXPECT_EQ(joiner.height(), 0);
    EXPECT_EQ(offer(joiner, page.frame(0)), Outcome::added);
    EXPECT_EQ(joiner.height(), page.frameHeight);
    EXPECT_TRUE(testing::bitmapOf(joiner.assembled(), page.width) == page.frame(0));
}

TEST(ScrollJoiner, RepeatedAndNearlyRepeatedFramesAreSame) {
    const ScrollTestPage page;
    Joiner joiner(0.2);
    offer(joiner, page.frame(30));
    EXPECT_EQ(offer(joiner, page.frame(30)), Outcome::same);
    // Two changed rows of 120: fewer than one in fifty.
    EXPECT_EQ(offer(joiner, covered(page.frame(30), 50, 52, 1)), Outcome::same);
    EXPECT_EQ(joiner.height(), page.frameHeight);
}

TEST(ScrollJoiner, LostFrameIsSkippedAndTheNextGoodFrameRecovers) {
    const ScrollTestPage page;
    ScrollTestPage otherPage;
    otherPage.seed = 99;
    Joiner joiner(0.2);
    offer(joiner, page.frame(0));
    offer(joiner, page.frame(40));
    EXPECT_EQ(offer(joiner, otherPage.frame(60)), Outcome::lost);
    EXPECT_TRUE(joiner.lost());
    EXPECT_EQ(joiner.height(), page.frameHeight + 40);

    // Another size is ignored and leaves the flag alone.
    ScrollTestPage shorter = page;
    shorter.frameHeight = 100;
    EXPECT_EQ(offer(joiner, shorter.frame(60)), Outcome::same);
    EXPECT_TRUE(joiner.lost());

    EXPECT_EQ(offer(joiner, page.frame(100)), Outcome::added);
    EXPECT_FALSE(joiner.lost());
    EXPECT_EQ(joiner.canvas()->offset(), 100);

    // A repeated frame clears the flag as well.
    EXPECT_EQ(offer(joiner, otherPage.frame(0)), Outcome::lost);
    EXPECT_EQ(offer(joiner, page.frame(100)), Outcome::same);
    EXPECT_FALSE(joiner.lost());
}

TEST(ScrollJoiner, ExactMatchMustOverlapMoreThanTwentyThreeBandRows) {
    // Band: 120 rows - 10 header - 6 footer = 104.
    struct Case {
        int scroll;
        Outcome expected;
    };
    const ScrollTestPage page;
    for (const Case c : {Case{80, Outcome::added}, Case{81, Outcome::lost}}) {
        Joiner joiner(0.2);
        offer(joiner, page.frame(0));
        EXPECT_EQ(name(offer(joiner, page.frame(c.scroll))), std::string(name(c.expected))) << c.scroll;
    }
}

TEST(ScrollJoiner, TrailPlacesAFrameTheLastOneOverlapsTooLittle) {
    const ScrollTestPage page;
    Joiner joiner(0.2);
    offer(joiner, page.frame(100));
    offer(joiner, page.frame(180));
    // 90 rows up from the last frame: 14 band rows shared with it, 94 with the first.
    EXPECT_EQ(offer(joiner, page.frame(90)), Outcome::added);
    EXPECT_EQ(joiner.canvas()->offset(), -10);
    EXPECT_EQ(joiner.height(), 80 + 120 + 10);
    const Bitmap result = testing::bitmapOf(joiner.assembled(), page.width);
    for (int y = page.header; y < result.height - page.footer; ++y)
        for (int x = 0; x < page.width; x += 7)
            ASSERT_EQ(result.at(x, y), page.contentPixel(x, 90 + y - page.header)) << y;
}

TEST(ScrollJoiner, TrailPlacingAtTheLastPositionIsSame) {
    const ScrollTestPage page;
    Joiner joiner(0.2);
    for (int scroll : {0, 10, 20, 30, 40})
        offer(joiner, page.frame(scroll));
    const int height = joiner.height();
    // The lower band rows changed (a tooltip, say): the last frame no longer
    // matches, but the older frames put it right where the last one is.
    EXPECT_EQ(offer(joiner, covered(page.frame(40), 102, 114, 7)), Outcome::same);
    EXPECT_EQ(joiner.height(), height);
    EXPECT_FALSE(joiner.lost());
}

} // namespace
} // namespace quillmere
