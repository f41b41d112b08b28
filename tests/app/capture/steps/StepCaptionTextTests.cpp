#include "app/capture/StepCaptionText.h"
#include "core/capture/StepSequence.h"

#include <QFontMetrics>
#include <QImage>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <future>

namespace quillmere {
namespace {

bool isWhite(const Bitmap& picture, int x, int y)
{
    const Rgba pixel = picture.at(x, y);
    return pixel.r == 255 && pixel.g == 255 && pixel.b == 255;
}

int inkInside(const Bitmap& picture, const CaptionBox& box)
{
    int ink = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            ink += !isWhite(picture, x, y);
    return ink;
}

TEST(StepCaptionText, WrappingAndLineBreaksGrowTheHeight)
{
    const StepCaptionText text(false);
    const double one = text.textHeight("1.  Open", 600);
    EXPECT_GT(one, 28);
    EXPECT_LT(one, 2 * 28);
    EXPECT_NEAR(text.textHeight("1.  Open\nSave", 600), 2 * one, 1);
    const std::string long_(40, 'w');
    EXPECT_GT(text.textHeight("1.  " + long_ + " " + long_, 300), 2.5 * one) << "wrapped to the width";
    EXPECT_NEAR(text.textHeight("1.  \n\n", 600), 3 * one, 1) << "empty lines are kept";
}

TEST(StepCaptionText, InkStaysInsideTheBoxWhateverTheCaption)
{
    const StepCaptionText text(false);
    const std::vector<std::string> captions = {
        std::string(200, 'W'),
        "Line one\nLine two\nLine three\nLine four\nLine five",
        "Emoji 😀🎉 and right to left: שלום עולם مرحبا",
    };
    for (const std::string& caption : captions) {
        SCOPED_TRACE(caption);
        Bitmap picture(400, 200, {255, 255, 255, 255});
        const CaptionBox box{40, 50, 300, 70};
        text.drawText(caption, box, picture);
        EXPECT_GT(inkInside(picture, box), 50);
        int outside = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const bool inBox = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
                outside += !inBox && !isWhite(picture, x, y);
            }
        EXPECT_EQ(outside, 0);
    }
}

TEST(StepCaptionText, ChineseCaptionsHaveEveryGlyphInEitherInterfaceLanguage)
{
    const QString caption = QStringLiteral("打开设置，选择语言并确认");
    for (const bool simplified : {true, false}) {
        SCOPED_TRACE(simplified);
        const StepCaptionText text(simplified);
        const QImage device(1, 1, QImage::Format_RGBA8888);
        const QFontMetrics metrics(text.font(), &device);
        for (const QChar character : caption)
            EXPECT_TRUE(metrics.inFont(character)) << int(character.unicode());
        EXPECT_EQ(text.font().pixelSize(), 28);
        EXPECT_TRUE(text.font().bold());
    }
    EXPECT_TRUE(StepCaptionText(true).font().families().contains("Noto Sans CJK SC"));
}

TEST(StepCaptionText, TheSheetIsDrawnOnAWorkerThread)
{
    StepSequence steps;
    for (int i = 0; i < 2; ++i) {
        const Uuid id = *steps.reserve();
        steps.complete(id, image::encodePng(Bitmap(300, 100, {30, 90, 200, 255})));
    }
    steps.finish();
    steps.caption(steps.steps()[0].id, "Open the menu");
    auto sheet = std::async(std::launch::async, [&steps] { return steps.sheet(48'000'000, StepCaptionText(false)); });
    const Bitmap picture = sheet.get();
    EXPECT_EQ(picture.width, 640 + 64);
    EXPECT_GT(inkInside(picture, {32, 32, 640, 30}), 100) << "the first caption is drawn";
}

} // namespace
} // namespace quillmere
