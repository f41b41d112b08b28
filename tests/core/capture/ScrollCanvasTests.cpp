#include "core/capture/ScrollCanvas.h"
#include "core/capture/ScrollTrail.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmere {
namespace {

using Row = std::string;
using ScrollStitch::Match;

// Frame `name` of `height` rows; its row i is "name:i".
std::vector<Row> frameRows(const std::string& name, int height) {
    std::vector<Row> rows;
    for (int i = 0; i < height; ++i)
        rows.push_back(name + ":" + std::to_string(i));
    return rows;
}

ScrollCanvas<Row>::RowSource source(const std::string& name) {
    return [name](int i) { return name + ":" + std::to_string(i); };
}

TEST(ScrollCanvas, SingleFrameAssemblesUnchanged) {
    ScrollCanvas<Row> canvas(frameRows("a", 6));
    EXPECT_EQ(canvas.assembled(), frameRows("a", 6));
    EXPECT_EQ(canvas.height(), 6);
    EXPECT_EQ(canvas.frameHeight(), 6);
}

TEST(ScrollCanvas, KeepsTheMostCentralRowForEachPosition) {
    ScrollCanvas<Row> canvas(frameRows("a", 10));
    canvas.add(Match(4, 0, 0), std::nullopt, source("b"));
    EXPECT_EQ(canvas.offset(), 4);
    EXPECT_EQ(canvas.height(), 14);
    // Position 4: a's row 4 (score 4) beats b's row 0 (0); position 7: b's row 3
    // (score 3) beats a's row 7 (2); position 6: a's row 6 (3) beats b's row 2 (2).
    const std::vector<Row> expected{"a:0", "a:1", "a:2", "a:3", "a:4", "a:5", "a:6",
                                    "b:3", "b:4", "b:5", "b:6", "b:7", "b:8", "b:9"};
    EXPECT_EQ(canvas.assembled(), expected);
}

TEST(ScrollCanvas, BarsComeOnceFromTheLatestFrameAndScrollingUpGoesNegative) {
    ScrollCanvas<Row> canvas(frameRows("a", 8));
    canvas.add(Match(2, 2, 1), std::nullopt, source("b")); // header 2, footer 1, band 5
    canvas.add(Match(-4, 2, 1), std::nullopt, source("c"));
    EXPECT_EQ(canvas.low(), -2);
    EXPECT_EQ(canvas.high(), 10);
    EXPECT_EQ(canvas.top(), 2);
    EXPECT_EQ(canvas.bottom(), 1);
    // Band rows 2 … 6 score 0, 1, 2, 1, 0; an equal score keeps the row stored first.
    const std::vector<Row> expected{"c:0", "c:1",                      // header bar
                                    "c:2", "c:3", "c:4", "a:3", "a:4", // positions 0 … 4
                                    "a:5", "b:4", "b:5", "b:6",        // positions 5 … 8
                                    "c:7"};                            // footer bar
    EXPECT_EQ(canvas.assembled(), expected);
}

TEST(ScrollCanvas, FooterIsCutSoThatOneBandRowRemains) {
    ScrollCanvas<Row> canvas(frameRows("a", 10));
    canvas.add(Match(1, 3, 9, 3, 9), std::nullopt, source("b"));
    EXPECT_EQ(canvas.top(), 3);
    EXPECT_EQ(canvas.bottom(), 6);
    const std::vector<Row> expected{"b:0", "b:1", "b:2", "a:3", "b:3", "b:4", "b:5", "b:6", "b:7", "b:8", "b:9"};
    EXPECT_EQ(canvas.assembled(), expected);
}

TEST(ScrollCanvas, PlacesAfterAnOlderFrameWhenGivenAnOrigin) {
    ScrollCanvas<Row> canvas(frameRows("a", 6));
    canvas.add(Match(3, 0, 0), std::nullopt, source("b"));
    canvas.add(Match(5, 0, 0), 0, source("c")); // relative to the first frame
    EXPECT_EQ(canvas.offset(), 5);
    EXPECT_EQ(canvas.high(), 11);
}

TEST(ScrollTrail, KeepsAtMostItsLimit) {
    ScrollTrail none(0);
    none.append({1}, 0);
    none.append({2}, 5);
    EXPECT_EQ(none.limit(), 1);
    ASSERT_EQ(none.entries().size(), 1u);
    EXPECT_EQ(none.entries()[0].offset, 5);

    ScrollTrail trail(40);
    for (int i = 0; i < 41; ++i)
        trail.append({std::uint64_t(i + 1)}, i);
    ASSERT_EQ(trail.entries().size(), 40u);
    EXPECT_EQ(trail.entries().front().offset, 1);
    EXPECT_EQ(trail.entries().back().offset, 40);
}

std::vector<std::uint64_t> pageSlice(int from, int count) {
    std::vector<std::uint64_t> prints;
    for (int i = 0; i < count; ++i)
        prints.push_back(std::uint64_t(1000 + from + i));
    return prints;
}

TEST(ScrollTrail, LocatesAgainstOlderEntries) {
    ScrollTrail trail(40);
    trail.append(pageSlice(0, 40), 0);
    trail.append(pageSlice(30, 40), 30);
    trail.append(pageSlice(500, 40), 90); // somewhere unrelated
    const auto located = trail.locate(pageSlice(10, 40), 0, 0);
    ASSERT_TRUE(located);
    EXPECT_EQ(located->origin + located->match.shift, 10);
    EXPECT_EQ(trail.locate(pageSlice(2000, 40), 0, 0), std::nullopt);
    EXPECT_EQ(trail.locate(pageSlice(10, 40), 20, 20), std::nullopt); // empty band
}

TEST(ScrollTrail, FrameFittingInTwoPlacesIsNotLocated) {
    // The same content appears at two canvas positions, 100 rows apart.
    ScrollTrail trail(40);
    trail.append(pageSlice(0, 40), 0);
    trail.append(pageSlice(0, 40), 100);
    EXPECT_EQ(trail.locate(pageSlice(5, 40), 0, 0), std::nullopt);
}

TEST(ScrollTrail, VerificationRejectsPositionsOtherEntriesContradict) {
    ScrollTrail trail(40);
    trail.append(pageSlice(0, 40), 0);
    // A later entry claims the rows 5 … 44 hold something else entirely.
    trail.append(pageSlice(700, 40), 5);
    EXPECT_EQ(trail.locate(pageSlice(5, 40), 0, 0), std::nullopt);
}

} // namespace
} // namespace quillmere
