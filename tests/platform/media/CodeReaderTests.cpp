#include "platform/media/CodePicture.h"
#include "platform/media/CodeReader.h"
#include "tests/platform/media/Pictures.h"

#include <gtest/gtest.h>

#include <QImage>

namespace quillmere {
namespace {

using media::drawCode;
using media::Symbology;

Bitmap qr(const char* text)
{
    auto picture = drawCode(text, Symbology::qr, 6, 0);
    EXPECT_TRUE(picture.has_value());
    return picture.value_or(Bitmap());
}

QImage whitePaper(int width, int height)
{
    QImage paper(width, height, QImage::Format_RGBA8888);
    paper.fill(Qt::white);
    return paper;
}

std::vector<std::string> textsOf(const std::vector<CodeReader::Code>& codes)
{
    std::vector<std::string> texts;
    for (const auto& code : codes)
        texts.push_back(code.text);
    return texts;
}

TEST(CodeReader, QrAtTopRightComesBeforeBarcodeAtBottomLeft)
{
    QImage paper = whitePaper(1000, 800);
    testing::place(paper, qr("https://example.org/top-right"), 700, 60);
    const auto barcode = drawCode("BOTTOM-LEFT-42", Symbology::code128, 3, 0, 120);
    ASSERT_TRUE(barcode.has_value());
    testing::place(paper, *barcode, 60, 560);

    const auto codes = CodeReader::read(testing::toBitmapPicture(paper));
    EXPECT_EQ(textsOf(codes), (std::vector<std::string>{"https://example.org/top-right", "BOTTOM-LEFT-42"}));
    ASSERT_EQ(codes.size(), 2u);
    // Boxes are pixels from the top left.
    EXPECT_NEAR(codes[0].box.minX(), 700, 8);
    EXPECT_NEAR(codes[0].box.minY(), 60, 8);
    EXPECT_GT(codes[1].box.minY(), 500);
}

TEST(CodeReader, SameTopEdgeReadsLeftFirst)
{
    QImage paper = whitePaper(1000, 500);
    testing::place(paper, qr("right"), 600, 100);
    testing::place(paper, qr("left"), 100, 100);
    EXPECT_EQ(textsOf(CodeReader::read(testing::toBitmapPicture(paper))), (std::vector<std::string>{"left", "right"}));
}

TEST(CodeReader, SameCodeTwiceIsListedOnce)
{
    QImage paper = whitePaper(1000, 500);
    testing::place(paper, qr("twice"), 100, 100);
    testing::place(paper, qr("twice"), 600, 180);
    EXPECT_EQ(textsOf(CodeReader::read(testing::toBitmapPicture(paper))), (std::vector<std::string>{"twice"}));
}

TEST(CodeReader, InvertedQrIsRead)
{
    QImage paper = whitePaper(500, 500);
    testing::place(paper, qr("light on dark"), 100, 100);
    paper.invertPixels(QImage::InvertRgb);
    EXPECT_EQ(textsOf(CodeReader::read(testing::toBitmapPicture(paper))), (std::vector<std::string>{"light on dark"}));
}

TEST(CodeReader, PictureWithoutCodesGivesNone)
{
    EXPECT_TRUE(CodeReader::read(testing::toBitmapPicture(whitePaper(400, 300))).empty());
    EXPECT_TRUE(CodeReader::read(Bitmap()).empty());
}

TEST(CodeReader, WarmUpReadsItsGeneratedCode)
{
    EXPECT_TRUE(CodeReader::warmUp());
}

TEST(CodeReader, UrlOnlyForWebAddressesWithAHost)
{
    struct Case {
        const char* text;
        bool isUrl;
    };
    const Case cases[] = {
        {"https://example.org/page?q=1", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"Http://example.org", true},
        {"http://", false},
        {"https:///path-only", false},
        {"ftp://example.org/file", false},
        {"mailto:someone@example.org", false},
        {"example.org", false},
        {"just some words", false},
    };
    for (const auto& item : cases) {
        const CodeReader::Code code{item.text, {}};
        EXPECT_EQ(code.url().has_value(), item.isUrl) << item.text;
        if (item.isUrl)
            EXPECT_EQ(code.url(), item.text);
    }
}

TEST(CodeReader, CodesAreEqualByText)
{
    EXPECT_EQ((CodeReader::Code{"same", {1, 2, 3, 4}}), (CodeReader::Code{"same", {9, 9, 9, 9}}));
    EXPECT_NE((CodeReader::Code{"one", {}}), (CodeReader::Code{"two", {}}));
}

} // namespace
} // namespace quillmere
