#include "core/capture/Annotation.h"
#include "tests/core/capture/MarkTestText.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using Retext = Annotation::Retext;
const testing::MarkTestText kText;

// A line at (10, 100) of one box 10 pixels wide per character, `height` high,
// its cover 2 pixels larger on the left and 4 above and below, reaching 8
// pixels past the last box.
Retext line(const std::string& original, const std::string& text, std::size_t boxes, double height = 20)
{
    Retext r;
    r.line = makeRect(10, 100, 10.0 * boxes, height);
    r.cover = makeRect(8, 96, 10.0 * boxes + 10, height + 8);
    for (std::size_t i = 0; i < boxes; ++i)
        r.chars.push_back(makeRect(10 + 10.0 * i, 100, 10, height));
    r.original = original;
    r.text = text;
    r.fontSize = 18;
    return r;
}

TEST(RetextLayout, WhatChangedAndWhereItGoes)
{
    struct Case {
        const char* what;
        Retext retext;
        std::size_t prefix, suffix;
        std::string inserted;
        Retext::Span span;
        std::optional<Rect> tail;
    };
    const Case cases[] = {
        {"one digit changed", line("Total 120", "Total 150", 9), 7, 1, "5", {80, 90}, makeRect(90, 96, 18, 28)},
        {"one character inserted", line("ab", "aXb", 2), 1, 1, "X", {20, 20}, makeRect(20, 96, 18, 28)},
        {"inserted in front", line("ab", "Xab", 2), 0, 2, "X", {10, 10}, makeRect(10, 96, 28, 28)},
        {"one character removed", line("abc", "ac", 3), 1, 1, "", {20, 30}, makeRect(30, 96, 18, 28)},
        {"boxes that do not match replace the line", line("Total 120", "Total 150", 8), 0, 0, "Total 150", {10, 90},
         std::nullopt},
        {"a longer line keeps the old one as prefix", line("ab", "abcd", 2), 2, 0, "cd", {30, 30}, std::nullopt},
        {"grapheme clusters count as one character", line("e\u0301x", "e\u0301y", 2), 1, 0, "y", {20, 30}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.retext.unchanged(), (TextPatch::Unchanged{c.prefix, c.suffix}));
        EXPECT_EQ(c.retext.inserted(), c.inserted);
        EXPECT_EQ(c.retext.span(), c.span);
        EXPECT_EQ(c.retext.tailArea(), c.tail);
    }
}

TEST(RetextLayout, TextTailAndCoverPlacement)
{
    // "Total 120" → "Total 150": the 5 replaces chars[7] (x 80…90).
    Retext r = line("Total 120", "Total 150", 9);
    r.offset = {3, -2};
    const Rect text = r.textRect(kText);
    // y = midY 110 − 0.5 × (16.2 + 5.4) − 0.06 × 18 + dy.
    EXPECT_DOUBLE_EQ(text.origin.x, 83);
    EXPECT_DOUBLE_EQ(text.origin.y, 110 - 10.8 - 1.08 - 2);
    EXPECT_DOUBLE_EQ(text.size.width, 9);
    EXPECT_DOUBLE_EQ(text.size.height, 1.2 * 18);
    EXPECT_EQ(r.tailOrigin(kText), (Point{92, 94}));
    // Left of the replaced box by the margin (1: 0.8 is raised), over the
    // whole cover height, to the moved tail's end (92 + 18) past cover.maxX 108.
    EXPECT_EQ(r.paintedCover(kText), makeRect(79, 96, 31, 28));

    // Removing "b" of "abc": nothing drawn, the tail closes up over the gap.
    Retext removed = line("abc", "ac", 3);
    removed.offset = {1, 0};
    EXPECT_EQ(removed.textRect(kText).size.width, 0);
    EXPECT_EQ(removed.tailOrigin(kText), (Point{21, 96}));

    // Words much longer than the old ones: 0.15 × the line height past them.
    Retext longer = line("ab", "ab and much more", 2);
    const Rect words = longer.textRect(kText);
    EXPECT_EQ(words.origin.x, 30);
    EXPECT_DOUBLE_EQ(maxX(longer.paintedCover(kText)), maxX(words) + 3);
    EXPECT_FALSE(longer.tailArea());
    EXPECT_EQ(longer.tailOrigin(kText).y, 96);
}

TEST(RetextLayout, SizesMarginsAndMoving)
{
    Retext r = line("ab", "aXb", 2);
    r.fittedSize = 13;
    const Rect text = r.textRect(kText);
    EXPECT_DOUBLE_EQ(text.size.height, 1.2 * 13) << "the fitted size is measured";
    EXPECT_DOUBLE_EQ(text.origin.y, 110 - 0.5 * (0.9 * 13 + 0.3 * 13) - 0.06 * 13) << "and placed";
    EXPECT_EQ(r.size(), 13);

    EXPECT_EQ(line("ab", "aXb", 2, 20).paintedCover(kText).origin.x, 20 - 1);
    EXPECT_EQ(line("ab", "aXb", 2, 50).paintedCover(kText).origin.x, 20 - 2);

    const Retext before = line("Total 120", "Total 150", 9);
    Annotation mark{Uuid::random(), {before}, {0, 0, 0, 1}, 4};
    const Annotation moved = mark.moved({5, -3});
    const Retext& after = *moved.shape.as<Retext>();
    EXPECT_EQ(after.line, before.line);
    EXPECT_EQ(after.cover, before.cover);
    EXPECT_EQ(after.chars, before.chars);
    EXPECT_EQ(after.textRect(kText).origin, (Point{before.textRect(kText).origin.x + 5, before.textRect(kText).origin.y - 3}));
    EXPECT_EQ(after.tailOrigin(kText), (Point{before.tailOrigin(kText).x + 5, before.tailOrigin(kText).y - 3}));
    const Rect coverBefore = before.paintedCover(kText), coverAfter = after.paintedCover(kText);
    EXPECT_EQ(coverAfter.origin, coverBefore.origin);
    EXPECT_EQ(coverAfter.size.height, coverBefore.size.height);

    // Bounds and hits use the cover and the new words.
    const Rect bounds = mark.bounds(kText);
    EXPECT_EQ(bounds, makeRect(79, 96, 29, 28));
    EXPECT_TRUE(mark.hit({100, 110}, 0, kText));
    EXPECT_FALSE(mark.hit({70, 110}, 0, kText));
}

} // namespace
} // namespace quillmere
