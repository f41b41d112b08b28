#include "core/capture/ScreenshotTable.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

// A line of 10-pixel-wide characters starting at x, each word placed at its
// own column; `gap` is the space left between words in pixels.
ScreenshotLine lineOf(std::vector<std::pair<std::string, double>> words, double y, double height = 20)
{
    ScreenshotLine line;
    line.rect = PixelRect::null();
    for (std::size_t w = 0; w < words.size(); ++w) {
        const auto& [word, x] = words[w];
        if (w > 0) {
            line.text += ' ';
            line.chars.push_back({line.chars.back().maxX(), y, x - line.chars.back().maxX(), height});
        }
        for (std::size_t i = 0; i < word.size(); ++i) {
            line.text += word[i];
            line.chars.push_back({x + 10.0 * static_cast<double>(i), y, 10, height});
        }
    }
    for (const auto& box : line.chars)
        line.rect = line.rect.united(box);
    return line;
}

TEST(ScreenshotTable, NeedsTwoColumns)
{
    EXPECT_EQ(ScreenshotTable::tsv({}), std::nullopt);
    // An ordinary space (10 px, under 0.85 of the 20-px height) keeps one cell.
    EXPECT_EQ(ScreenshotTable::tsv({lineOf({{"one", 0}, {"cell", 40}}, 0)}), std::nullopt);
    // A line whose boxes do not match its characters is a single cell.
    ScreenshotLine odd = lineOf({{"ab", 0}, {"cd", 100}}, 0);
    odd.chars.pop_back();
    EXPECT_EQ(ScreenshotTable::tsv({odd}), std::nullopt);
}

TEST(ScreenshotTable, SplitsWideGapsIntoColumnsAndRows)
{
    const std::vector<ScreenshotLine> lines = {
        lineOf({{"Item", 0}, {"Qty", 100}, {"Price", 200}}, 0),
        lineOf({{"Tea", 0}, {"2", 100}, {"(1,234.50)", 200}}, 30),
        lineOf({{"Cake", 0}, {"-3.5", 210}}, 60), // skips the middle column
        lineOf({{"=SUM(A1)", 100}}, 90),          // lands under the closest column
    };
    EXPECT_EQ(ScreenshotTable::tsv(lines),
              "Item\tQty\tPrice\nTea\t2\t-1234.50\nCake\t\t-3.5\n\t'=SUM(A1)\t");
}

TEST(ScreenshotTable, OrdersRowsByCentreAndCellsByLeftEdge)
{
    // Lines given bottom first, and a cell recognised as its own line.
    const std::vector<ScreenshotLine> lines = {
        lineOf({{"b2", 100}}, 31),
        lineOf({{"b1", 0}}, 30),
        lineOf({{"a1", 0}, {"a2", 100}}, 0),
        {"empty", PixelRect{5, 5, 0, 10}, {}},
        {"null", PixelRect::null(), {}},
    };
    EXPECT_EQ(ScreenshotTable::tsv(lines), "a1\ta2\nb1\tb2");
}

TEST(ScreenshotTable, FirstCellKeepsLeadingWhiteSpaceBox)
{
    // The leading space's box widens the first column to x = 0, so the wide
    // cell below lies closer to the second column.
    const std::vector<ScreenshotLine> lines = {
        {" ab", {0, 0, 160, 20}, {{0, 0, 100, 20}, {100, 0, 10, 20}, {150, 0, 10, 20}}},
        {"wide", {100, 30, 80, 20}, {}},
    };
    EXPECT_EQ(ScreenshotTable::tsv(lines), "a\tb\n\twide");
}

TEST(ScreenshotTable, FieldsAreSafeSpreadsheetCells)
{
    const std::pair<const char*, const char*> cases[] = {
        {"(1,234.50)", "-1234.50"},
        {"（1,234.50）", "-1234.50"},
        {"−42%", "-42%"},
        {"－ 7", "-7"},
        {"(1,234.50", "(1,234.50"},
        {"-12)", "'-12)"},
        {"=SUM(A1)", "'=SUM(A1)"},
        {"+12.5%", "+12.5%"},
        {"-3", "-3"},
        {"@handle", "'@handle"},
        {"+cmd", "'+cmd"},
        {"two\nlines", "two lines"},
        {"tab\tbed", "tab bed"},
        {"  padded \t", "padded"},
        {"plain", "plain"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(ScreenshotTable::field(in), out) << in;
    }
    // Through a table too: a cell holding a line break or tab.
    const std::vector<ScreenshotLine> lines = {
        {"a\nb", {0, 0, 50, 20}, {}},
        {"c\td", {100, 0, 50, 20}, {}},
    };
    EXPECT_EQ(ScreenshotTable::tsv(lines), "a b\tc d");
}

} // namespace
} // namespace quillmere
