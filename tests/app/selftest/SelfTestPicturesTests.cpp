#include "app/kit/BitmapImage.h"
#include "app/selftest/SelfTestPictures.h"
#include "platform/media/TextRecognizer.h"

#include <QColor>
#include <QPainter>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using SelfTest::RGB;
using SelfTest::ScrollPage;

void expectNear(const RGB& got, const QColor& want, const std::string& where)
{
    EXPECT_NEAR(got.r, want.redF(), 0.01) << where;
    EXPECT_NEAR(got.g, want.greenF(), 0.01) << where;
    EXPECT_NEAR(got.b, want.blueF(), 0.01) << where;
}

TEST(SelfTestPictures, TheTestPictureHasItsColoursWhereTheChecksLook)
{
    const auto picture = SelfTest::makeImage(1200, 700, "Invoice total 4,280 USD");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSize(1200, 700));
    EXPECT_EQ(picture->format(), QImage::Format_RGBA8888_Premultiplied);

    struct Case {
        int x, y;
        QColor colour;
    };
    const QColor background = QColor::fromRgbF(0.96f, 0.96f, 0.97f);
    const std::vector<Case> cases{
        {4, 4, background},
        {1195, 695, background},
        {832, 350, QColor::fromHsvF(0, 0.7f, 0.9f)},
        {1107, 350, QColor::fromHsvF(11 / 12.0f, 0.7f, 0.9f)},
        // The bars span rows 300 to 399 from the top too.
        {900, 300, QColor::fromHsvF(3 / 12.0f, 0.7f, 0.9f)},
        {900, 399, QColor::fromHsvF(3 / 12.0f, 0.7f, 0.9f)},
        {900, 299, background},
        {900, 400, background},
        {819, 350, background},
        {1120, 350, background},
    };
    for (const Case& c : cases)
        expectNear(SelfTest::pixel(*picture, c.x, c.y), c.colour, std::to_string(c.x) + "," + std::to_string(c.y));

    // The text sits with its box's lower-left corner 360 up from the bottom:
    // dark pixels above row 340 from the top, none below it.
    int darkAbove = 0, darkBelow = 0;
    for (int y = 250; y < 420; ++y)
        for (int x = 100; x < 700; ++x)
            if (SelfTest::pixel(*picture, x, y).r < 0.5)
                ++(y < 340 ? darkAbove : darkBelow);
    EXPECT_GT(darkAbove, 500);
    EXPECT_EQ(darkBelow, 0);
}

TEST(SelfTestPictures, EdgeCasesOfMakingReadingStackingAndComparing)
{
    EXPECT_FALSE(SelfTest::makeImage(0, 700, "x"));
    EXPECT_FALSE(SelfTest::makeImage(1200, 0, "x"));
    EXPECT_FALSE(SelfTest::makeImage(-5, 10, "x"));

    // Narrower than 821 pixels: no bar anywhere.
    const auto narrow = SelfTest::makeImage(820, 700, "");
    ASSERT_TRUE(narrow);
    for (int x = 0; x < 820; x += 7)
        expectNear(SelfTest::pixel(*narrow, x, 350), QColor::fromRgbF(0.96f, 0.96f, 0.97f), std::to_string(x));

    const auto picture = SelfTest::makeImage(1200, 700, "Invoice");
    ASSERT_TRUE(picture);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {1200, 0}, {0, 700}})
        EXPECT_TRUE(SelfTest::pixel(*picture, x, y).isUnread()) << x << "," << y;
    EXPECT_TRUE(SelfTest::pixel(QImage(), 0, 0).isUnread());

    EXPECT_FALSE(SelfTest::stacked({}));
    EXPECT_TRUE(SelfTest::samePixels(*picture, *picture));
    EXPECT_TRUE(SelfTest::samePixels(*picture, picture->convertToFormat(QImage::Format_ARGB32)));
    EXPECT_FALSE(SelfTest::samePixels(*picture, picture->copy(0, 0, 1200, 699)));
    QImage touched = *picture;
    touched.setPixelColor(600, 600, QColor(touched.pixelColor(600, 600).red() ^ 1, 0, 0));
    EXPECT_FALSE(SelfTest::samePixels(*picture, touched)) << "one channel of one pixel";

    // A narrower picture below is stretched to the first one's width.
    QImage strip(300, 20, QImage::Format_RGBA8888_Premultiplied);
    strip.fill(Qt::blue);
    const auto both = SelfTest::stacked({*picture, strip});
    ASSERT_TRUE(both);
    EXPECT_EQ(both->size(), QSize(1200, 720));
    expectNear(SelfTest::pixel(*both, 1190, 710), Qt::blue, "stretched strip");
    expectNear(SelfTest::pixel(*both, 832, 350), QColor::fromHsvF(0, 0.7f, 0.9f), "first picture on top");
}

TEST(SelfTestPictures, TheScrollPageRepeatsEvery420Pixels)
{
    EXPECT_EQ(ScrollPage::scrolls.size(), 15u);
    EXPECT_EQ(ScrollPage::scrolls.back() + ScrollPage::viewHeight, ScrollPage::height);
    const std::vector<std::string> first{
        "Line 1: invoice frame menu",
        "Line 2: menu total notch window",
        "Line 3: window scroll shelf pixel capture",
        "Line 4: capture invoice frame menu total notch",
        "Line 5: notch window scroll shelf pixel capture invoice",
    };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ScrollPage::line(i), first[static_cast<std::size_t>(i)]);
    const auto words = [](int index) {
        const std::string text = ScrollPage::line(index);
        return text.substr(text.find(':'));
    };
    EXPECT_EQ(words(5), words(0)) << "the words repeat every five lines";
    EXPECT_EQ(words(15), words(0)) << "line 16 is line 1 again, at the same indentation";

    const auto page = ScrollPage::make();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->content.size(), QSize(600, 3000));
    EXPECT_EQ(page->bar.size(), QSize(600, 60));
    // Line 16 stands 420 pixels below line 1, at the same indentation.
    const auto firstInk = [&page](int top) {
        for (int x = 0; x < 600; ++x)
            for (int y = top; y < top + 28; ++y)
                if (SelfTest::pixel(page->content, x, y).r < 0.5)
                    return x;
        return -1;
    };
    EXPECT_EQ(firstInk(14), firstInk(434));
    EXPECT_GE(firstInk(14), 24);

    const auto view = page->view(300);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->size(), QSize(600, 500));
    EXPECT_TRUE(SelfTest::samePixels(view->copy(0, 0, 600, 60), page->bar));
    EXPECT_TRUE(SelfTest::samePixels(view->copy(0, 60, 600, 440), page->content.copy(0, 300, 600, 440)));
    EXPECT_FALSE(page->view(2561));

    // Text is read back, never compared pixel by pixel.
    const auto read = TextRecognizer::recognize(toBitmap(page->content.copy(0, 0, 600, 120)));
    ASSERT_TRUE(read);
    EXPECT_NE(read->find("invoice frame menu"), std::string::npos) << *read;
    const auto header = TextRecognizer::recognize(toBitmap(page->bar));
    ASSERT_TRUE(header);
    EXPECT_NE(header->find("Sticky header"), std::string::npos) << *header;
}

} // namespace
} // namespace quillmere
