#include "tests/app/capture/DeliveryFixture.h"

#include "app/imaging/MarkText.h"
#include "app/imaging/TextLines.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace testing;
using TextRecognizer::NormalizedRect;
using TextRecognizer::Observation;

// Hand-made observations on a 1000 × 100 picture: the line from x 100 to 900,
// y 40 to 60; glyph boxes given in pixels.
constexpr double W = 1000, H = 100;
const PixelRect lineBox{100, 40, 800, 20};

NormalizedRect normalized(double x, double width)
{
    return {x / W, 1 - 60 / H, width / W, 20 / H};
}

Observation observed(std::string text, const std::vector<std::pair<double, double>>& glyphs)
{
    Observation observation{std::move(text), normalized(100, 800), {}};
    std::size_t byte = 0;
    for (const auto& [x, width] : glyphs) {
        if (width > 0)
            observation.glyphs.push_back({byte, byte + 1, normalized(x, width)});
        ++byte;
    }
    return observation;
}

TEST(TextLineCharacters, OneBoxPerCharacterWithGapsGivenToSpaces)
{
    // "ab  c": the first space takes the whole gap, the second none.
    const auto boxes = TextLines::characters(observed("ab  c", {{100, 20}, {120, 20}, {0, 0}, {0, 0}, {200, 20}}),
                                             lineBox, W, H);
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[2], (PixelRect{140, 40, 60, 20}));
    EXPECT_EQ(boxes[3], (PixelRect{200, 40, 0, 20}));
    EXPECT_EQ(boxes[4], (PixelRect{200, 40, 20, 20}));
}

TEST(TextLineCharacters, AnUntrustworthyBoxGivesNoBoxesAtAll)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::pair<double, double>> glyphs;
        std::size_t expected;
    };
    const std::vector<Case> cases = {
        {"a box as wide as the line in a long line", "abc", {{100, 10}, {100, 780}, {890, 10}}, 0},
        {"a box as wide as the line in a short line", "ab", {{100, 790}, {890, 10}}, 2},
        {"centres running right to left", "abc", {{300, 20}, {200, 20}, {400, 20}}, 0},
        {"a glyph box of half a pixel counts as missing", "abc", {{100, 20}, {120, 0.5}, {140, 20}}, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextLines::characters(observed(c.text, c.glyphs), lineBox, W, H).size(), c.expected) << c.name;
}

TEST(TextLineCharacters, ABoxSharedByAWordIsSplitByTheLettersWidths)
{
    const auto boxes = TextLines::characters(observed("mi", {{100, 60}, {100, 60}}), lineBox, W, H);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_GT(boxes[0].width, boxes[1].width);
    EXPECT_DOUBLE_EQ(boxes[0].width + boxes[1].width, 60);
    EXPECT_DOUBLE_EQ(boxes[1].x, 100 + boxes[0].width);
}

TEST(TextLineCharacters, ReadsTheLinesOfARenderedPicture)
{
    const QImage picture = DeliveryTest::text({"Quillmere 2026", "", "Hello world"});
    const auto lines = TextLines::find(picture);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Quillmere 2026");
    EXPECT_EQ(lines[1].text, "Hello world");
    ASSERT_EQ(lines[0].chars.size(), 14u);
    EXPECT_LT(lines[0].chars[0].midX(), lines[0].chars[13].midX());
    EXPECT_LT(lines[0].rect.maxY(), lines[1].rect.minY());
    EXPECT_TRUE(TextLines::find(DeliveryTest::picture()).empty());
}

QImage darkTextOnLight()
{
    QImage image(400, 60, QImage::Format_RGBA8888);
    image.fill(QColor(240, 240, 230));
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 90));
    painter.drawText(QPointF(20, 38), QStringLiteral("Total 120"));
    return image;
}

TEST(TextLinePatch, PadsTheCoverAndSamplesTheColours)
{
    const QImage picture = darkTextOnLight();
    for (const auto& [height, pad] : {std::pair(20.0, 4.0), std::pair(10.0, 2.0)}) {
        const ScreenshotLine line{"Total 120", {20, 20, 110, height}, {}};
        const auto retext = TextLines::patch(line, picture);
        EXPECT_EQ(retext.cover, makeRect(20 - pad, 20 - pad, 110 + 2 * pad, height + 2 * pad));
        EXPECT_EQ(retext.text, retext.original);
        EXPECT_EQ(retext.weight, 0);
        EXPECT_FALSE(retext.fittedSize);
        EXPECT_FALSE(retext.inkChosen);
    }
    const auto retext = TextLines::patch({"Total 120", {20, 20, 110, 22}, {}}, picture);
    EXPECT_NEAR(retext.fill.red * 255, 240, 2);
    EXPECT_NEAR(retext.ink.blue * 255, 90, 40);
    EXPECT_LT(retext.ink.red, retext.ink.blue);

    const auto blank = TextLines::patch({"", {20, 20, 110, 20}, {}}, picture);
    EXPECT_DOUBLE_EQ(blank.fontSize, 0.82 * 20);
}

TEST(TextLinePatch, CutsBetweenLettersMoveIntoTheGaps)
{
    const QImage picture = darkTextOnLight();
    const auto lines = TextLines::find(picture);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].chars.size(), 9u);
    const auto retext = TextLines::patch(lines[0], picture);
    ASSERT_EQ(retext.chars.size(), 9u);
    for (std::size_t i = 0; i + 1 < retext.chars.size(); ++i)
        EXPECT_EQ(maxX(retext.chars[i]), retext.chars[i + 1].minX()) << "neighbours meet at the cut " << i;

    const auto pixels = TextLines::Pixels::of(retext.cover, picture);
    ASSERT_TRUE(pixels);
    const std::vector<Rect> one = {makeRect(20, 20, 10, 20)};
    EXPECT_EQ(TextLines::cutsOnGaps(one, retext.line, *pixels, {}), one);
}

TEST(TextLineFit, RefitsColoursAlwaysAndWeightOnlyForAlignedEdits)
{
    const QImage picture = darkTextOnLight();
    const auto lines = TextLines::find(picture);
    ASSERT_EQ(lines.size(), 1u);
    Annotation::Retext base = TextLines::patch(lines[0], picture);
    ASSERT_EQ(base.chars.size(), 9u);

    struct Case {
        const char* name;
        std::string text;
        bool dropABox;
        bool inkChosen;
        bool fitted;
    };
    const std::vector<Case> cases = {
        {"a one-letter edit widens to three letters", "Total 150", false, false, true},
        {"boxes that do not match only resample", "Total 150", true, false, false},
        {"a chosen ink stays", "Total 150", false, true, true},
    };
    for (const Case& c : cases) {
        Annotation::Retext retext = base;
        retext.text = c.text;
        if (c.dropABox)
            retext.chars.pop_back();
        retext.inkChosen = c.inkChosen;
        if (c.inkChosen)
            retext.ink = DocumentColor{1, 0, 0, 1};
        retext.fill = DocumentColor{0, 1, 0, 1};
        const auto fitted = TextLines::fit(retext, picture);
        EXPECT_NEAR(fitted.fill.red * 255, 240, 2) << c.name;
        EXPECT_EQ(fitted.fittedSize.has_value(), c.fitted) << c.name;
        if (c.fitted) {
            EXPECT_LE(*fitted.fittedSize, 1.1 * retext.line.height()) << c.name;
        }
        if (c.inkChosen) {
            EXPECT_EQ(fitted.ink, (DocumentColor{1, 0, 0, 1})) << c.name;
        }
        EXPECT_EQ(fitted.chars, retext.chars) << c.name;
        EXPECT_EQ(fitted.text, retext.text) << c.name;
    }
}

TEST(TextLineTranslation, DrawsReplacementsOverTheirLinesOnly)
{
    const QImage picture = darkTextOnLight();
    const std::vector<ScreenshotLine> lines = {{"Total 120", {18, 20, 120, 24}, {}}, {"", PixelRect::null(), {}}};
    const auto same = TextLines::translated(picture, lines, {});
    ASSERT_TRUE(same);
    EXPECT_EQ(same->convertToFormat(QImage::Format_RGBA8888), picture);
    const auto ignored = TextLines::translated(picture, lines, {{1, "nichts"}, {7, "none"}});
    EXPECT_EQ(ignored->convertToFormat(QImage::Format_RGBA8888), picture);
    const auto changed = TextLines::translated(picture, lines, {{0, "总计 120"}});
    ASSERT_TRUE(changed);
    const QImage drawn = changed->convertToFormat(QImage::Format_RGBA8888);
    EXPECT_NE(drawn, picture);
    EXPECT_EQ(drawn.copy(200, 0, 200, 60), picture.copy(200, 0, 200, 60)) << "outside the line nothing changes";
}

TEST(TextLineInk, RenderedBoldTextHasMoreInkThanRegular)
{
    EXPECT_GT(TextLines::inkShare("Hello", 20, 0.4, 24), TextLines::inkShare("Hello", 20, 0, 24));
    EXPECT_GT(TextLines::inkShare("Hello", 20, 0, 24), 0.05);
}

} // namespace
} // namespace quillmere
