#include "core/capture/ScreenshotTranslation.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

std::vector<ScreenshotLine> fiveLines()
{
    std::vector<ScreenshotLine> lines;
    for (int i = 0; i < 5; ++i)
        lines.push_back({"line " + std::to_string(i), {0, 20.0 * i, 100, 18}, {}});
    return lines;
}

TEST(ScreenshotTranslation, MatchesAnswersToLinesByIndex)
{
    const auto lines = fiveLines();
    const std::vector<ScreenshotTranslation::Response> responses = {
        {"3", "Zeile drei"},
        {"+1", "Zeile\neins\r\n\n"},
        {"2", " \t Zwei\n  Zeilen\u3000"},
        {std::nullopt, "lost"},
        {"", "lost"},
        {"two", "lost"},
        {"-1", "lost"},
        {"5", "lost"},
        {"1x", "lost"},
        {"99999999999999999999", "lost"},
        {"0", "line 0"},  // only repeats the recognised text
        {"2", " \t \n "}, // blank
        {"4", "first"},
        {"4", "second"},
    };
    const std::map<int, std::string> expected = {{1, "Zeile eins"}, {2, "Zwei   Zeilen"}, {3, "Zeile drei"}, {4, "second"}};
    EXPECT_EQ(ScreenshotTranslation::replacements(lines, responses), expected);
    EXPECT_TRUE(ScreenshotTranslation::replacements({}, responses).empty());
}

TEST(ScreenshotTranslation, FontSizeFillsTheTighterDirection)
{
    EXPECT_DOUBLE_EQ(ScreenshotTranslation::fontSize({0, 0, 200, 20}, {100, 20}, 14), 14);
    EXPECT_DOUBLE_EQ(ScreenshotTranslation::fontSize({0, 0, 30, 20}, {0, 0}, 2), 40);
    EXPECT_DOUBLE_EQ(ScreenshotTranslation::fontSize({0, 0, 50, 40}, {100, 20}, 10), 5);
}

} // namespace
} // namespace quillmere
