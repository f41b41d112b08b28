#include "ScrollPictures.h"

#include "app/scrolling/ScrollStitcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace quillmere {
namespace {

using testing::pictureOf;
using testing::ScrollTestPage;
using testing::straight;
using Outcome = ScrollStitcher::Outcome;

Outcome offer(ScrollStitcher& stitcher, const QImage& picture)
{
    const auto frame = stitcher.render(picture);
    EXPECT_TRUE(frame);
    return frame ? stitcher.add(*frame) : Outcome::lost;
}

TEST(ScrollStitcher, TheEdgeCasesHold)
{
    struct Case {
        const char* name;
        std::function<::testing::AssertionResult()> check;
    };
    const ScrollTestPage page{.width = 120};
    const Case cases[] = {
        {"a 600 x 500 area on a 2x screen", [] {
             const ScrollStitcher stitcher(1200, 1000, 2, 30000);
             if (stitcher.bytesPerRow() != 4800 || stitcher.ignoringRight() != 32)
                 return ::testing::AssertionFailure() << stitcher.bytesPerRow() << " " << stitcher.ignoringRight();
             const ScrollStitcher points(600, 500, 2, 30000);
             if (points.bytesPerRow() != 2400)
                 return ::testing::AssertionFailure() << points.bytesPerRow();
             return ::testing::AssertionSuccess();
         }},
        {"a change in the rightmost 16 points leaves every print", [&] {
             const ScrollStitcher stitcher(page.width, page.frameHeight, 2, 30000);
             QImage changed = pictureOf(page.frame(30));
             for (int y = 0; y < changed.height(); ++y)
                 for (int x = changed.width() - 32; x < changed.width(); ++x)
                     changed.setPixelColor(x, y, QColor(x, y % 256, 7));
             const auto before = stitcher.render(pictureOf(page.frame(30)));
             const auto after = stitcher.render(changed);
             if (before->prints != after->prints)
                 return ::testing::AssertionFailure() << "prints changed";
             QImage inside = pictureOf(page.frame(30));
             inside.setPixelColor(page.width - 33, 50, Qt::black);
             if (stitcher.render(inside)->prints == before->prints)
                 return ::testing::AssertionFailure() << "one column more to the left is seen";
             return ::testing::AssertionSuccess();
         }},
        {"the first frame is added and starts the canvas", [&] {
             ScrollStitcher stitcher(page.width, page.frameHeight, 2, 30000);
             if (offer(stitcher, pictureOf(page.frame(40))) != Outcome::added)
                 return ::testing::AssertionFailure() << "not added";
             if (straight(*stitcher.result()) != pictureOf(page.frame(40)))
                 return ::testing::AssertionFailure() << "the canvas is not the frame";
             return ::testing::AssertionSuccess();
         }},
        {"a full canvas takes no more frames", [&] {
             ScrollStitcher stitcher(page.width, page.frameHeight, 2, page.frameHeight + 20);
             offer(stitcher, pictureOf(page.frame(0)));
             if (offer(stitcher, pictureOf(page.frame(20))) != Outcome::added || !stitcher.isFull())
                 return ::testing::AssertionFailure() << "did not fill up at " << stitcher.canvasHeight();
             const int full = stitcher.canvasHeight();
             if (offer(stitcher, pictureOf(page.frame(60))) == Outcome::added || stitcher.canvasHeight() != full)
                 return ::testing::AssertionFailure() << "grew past the limit";
             return ::testing::AssertionSuccess();
         }},
        {"no frame, no picture", [&] {
             const ScrollStitcher stitcher(page.width, page.frameHeight, 2, 30000);
             return stitcher.result() ? ::testing::AssertionFailure() : ::testing::AssertionSuccess();
         }},
        {"a picture that cannot be drawn gives no frame", [&] {
             const ScrollStitcher stitcher(page.width, page.frameHeight, 2, 30000);
             return stitcher.render(QImage()) ? ::testing::AssertionFailure() : ::testing::AssertionSuccess();
         }},
    };
    for (const Case& entry : cases)
        EXPECT_TRUE(entry.check()) << entry.name;
}

TEST(ScrollStitcher, APageScrolledDownThenUpComesBackByteForByte)
{
    const ScrollTestPage page{.width = 120, .content = 500};
    ScrollStitcher stitcher(page.width, page.frameHeight, 2, 30000);
    for (int scroll : {120, 150, 210, 270, 330, page.lastScroll(), 340, 280, 200, 130, 60, 0})
        ASSERT_EQ(offer(stitcher, pictureOf(page.frame(scroll))), Outcome::added) << "at " << scroll;
    const auto result = stitcher.result();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->format(), QImage::Format_RGBA8888_Premultiplied);
    EXPECT_EQ(straight(*result), pictureOf(page.full()));
    EXPECT_FALSE(stitcher.joiner().lost());
}

TEST(ScrollStitcher, PicturesInOtherFormatsGiveTheSameBytes)
{
    const ScrollTestPage page{.width = 120};
    const ScrollStitcher stitcher(page.width, page.frameHeight, 1, 30000);
    const QImage picture = pictureOf(page.frame(10));
    const auto rgba = stitcher.render(picture);
    const auto rgb32 = stitcher.render(picture.convertToFormat(QImage::Format_RGB32));
    ASSERT_TRUE(rgba && rgb32);
    EXPECT_EQ(rgba->rgba, rgb32->rgba);
    EXPECT_EQ(rgba->prints, rgb32->prints);
    EXPECT_EQ(int(rgba->profiles.size()), page.frameHeight * 64);
    EXPECT_EQ(rgba->rgba.pixel(5, 5), picture.pixel(5, 5));
}

} // namespace
} // namespace quillmere
