#include "core/capture/Annotation.h"
#include "tests/core/capture/MarkTestText.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using Shape = Annotation::Shape;
const testing::MarkTestText kText;

Annotation mark(Shape shape, double width)
{
    return Annotation{Uuid::random(), std::move(shape), {0, 0, 0, 1}, width};
}

TEST(MarkGeometry, HitTesting)
{
    struct Case {
        const char* what;
        Annotation mark;
        double tolerance;
        Point at;
        bool hit;
    };
    const Annotation box = mark({Shape::Rectangle{makeRect(100, 100, 200, 100)}}, 4);
    const Annotation small = mark({Shape::Rectangle{makeRect(100, 100, 6, 6)}}, 4);
    const Annotation arrow = mark({Shape::Arrow{{0, 0}, {100, 0}}}, 4);
    const Annotation dot = mark({Shape::Pen{{{10, 10}}}}, 4);
    const Annotation stroke = mark({Shape::Highlighter{{{0, 0}, {10, 0}, {10, 10}}}}, 1);
    const Annotation ellipse = mark({Shape::Ellipse{makeRect(0, 0, 100, 50)}}, 2);
    const Case cases[] = {
        {"rectangle left edge", box, 3, {100, 150}, true},
        {"rectangle just outside, within reach", box, 3, {95.5, 150}, true},
        {"rectangle beyond reach", box, 3, {94, 150}, false},
        {"rectangle centre goes through", box, 3, {200, 150}, false},
        {"small rectangle anywhere inside its grown rect", small, 3, {103, 103}, true},
        {"small rectangle at the grown rect's near edge", small, 3, {95, 95}, true},
        {"small rectangle at the grown rect's far edge (excluded)", small, 3, {111, 103}, false},
        {"arrow side within reach", arrow, 2, {50, 4}, true},
        {"arrow side beyond reach", arrow, 2, {50, 4.1}, false},
        {"beyond the tip, near the end point", arrow, 2, {104, 0}, true},
        {"behind the tail", arrow, 2, {-5, 0}, false},
        {"one-point pen within twice the reach", dot, 2, {10, 17.9}, true},
        {"one-point pen beyond", dot, 2, {10, 18.1}, false},
        {"empty pen", mark({Shape::Pen{{}}}, 4), 100, {0, 0}, false},
        {"highlighter second segment", stroke, 1, {13, 5}, true},
        {"highlighter inside the corner", stroke, 1, {5, 5}, false},
        {"ellipse outline", ellipse, 2, {100, 25}, true},
        {"ellipse centre", ellipse, 2, {50, 25}, false},
        {"flat ellipse never", mark({Shape::Ellipse{makeRect(0, 0, 0, 50)}}, 4), 10, {0, 25}, false},
        {"pixelate anywhere inside", mark({Shape::Pixelate{makeRect(0, 0, 10, 10)}}, 4), 0, {5, 5}, true},
        {"spotlight within tolerance", mark({Shape::Spotlight{makeRect(0, 0, 10, 10)}}, 40), 2, {11, 5}, true},
        {"blur: width plays no part", mark({Shape::Blur{makeRect(0, 0, 10, 10)}}, 40), 2, {13, 5}, false},
        {"text inside its measured box", mark({Shape::Text{{10, 10}, "abcd", 20}}, 4), 0, {49, 33}, true},
        {"text beyond its measured box", mark({Shape::Text{{10, 10}, "abcd", 20}}, 4), 0, {51, 20}, false},
        {"counter within its disc's square", mark({Shape::Counter{{50, 50}, 3}}, 4), 0, {67.9, 67.9}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mark.hit(c.at, c.tolerance, kText), c.hit) << c.what;
}

TEST(MarkGeometry, BoundsAndHandles)
{
    struct Case {
        const char* what;
        Annotation mark;
        Rect bounds;
        std::vector<Point> handles;
    };
    const Case cases[] = {
        {"arrow grown by its width", mark({Shape::Arrow{{100, 10}, {0, 50}}}, 4), makeRect(-4, 6, 108, 48), {{100, 10}, {0, 50}}},
        {"line", mark({Shape::Line{{0, 0}, {10, 0}}}, 2), makeRect(-2, -2, 14, 4), {{0, 0}, {10, 0}}},
        {"box corners clockwise", mark({Shape::Blur{makeRect(10, 20, 30, 40)}}, 9), makeRect(10, 20, 30, 40),
         {{10, 20}, {40, 20}, {40, 60}, {10, 60}}},
        {"pen half a width", mark({Shape::Pen{{{0, 0}, {10, 20}}}}, 4), makeRect(-2, -2, 14, 24), {}},
        {"highlighter twice its width", mark({Shape::Highlighter{{{0, 0}, {10, 20}}}}, 4), makeRect(-8, -8, 26, 36), {}},
        {"counter of width 2", mark({Shape::Counter{{0, 0}, 1}}, 2), makeRect(-14, -14, 28, 28), {}},
        {"counter of width 4", mark({Shape::Counter{{0, 0}, 1}}, 4), makeRect(-18, -18, 36, 36), {}},
        {"counter of width 8", mark({Shape::Counter{{0, 0}, 1}}, 8), makeRect(-36, -36, 72, 72), {}},
        {"text: the measured semibold size", mark({Shape::Text{{5, 6}, "abc", 20}}, 4), makeRect(5, 6, 30, 24), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mark.bounds(kText), c.bounds) << c.what;
        EXPECT_EQ(c.mark.handles(), c.handles) << c.what;
    }
    EXPECT_TRUE(isNull(mark({Shape::Pen{{}}}, 4).bounds(kText)));
    EXPECT_TRUE(isNull(mark({Shape::Highlighter{{}}}, 4).bounds(kText)));
}

TEST(MarkGeometry, ReshapingAndMovingKeepIdentityAndStyle)
{
    const Annotation box = mark({Shape::Rectangle{makeRect(10, 10, 100, 50)}}, 4);
    EXPECT_EQ(box.reshaped(2, {0, 0}).shape, (Shape{Shape::Rectangle{makeRect(0, 0, 10, 10)}}));
    EXPECT_EQ(box.reshaped(0, {200, 100}).shape, (Shape{Shape::Rectangle{makeRect(110, 60, 90, 40)}}));
    const Annotation reshaped = box.reshaped(1, {5, 5});
    EXPECT_EQ(reshaped.id, box.id);
    EXPECT_EQ(reshaped.color, box.color);
    EXPECT_EQ(reshaped.width, box.width);

    const Annotation arrow = mark({Shape::Arrow{{0, 0}, {10, 10}}}, 4);
    EXPECT_EQ(arrow.reshaped(1, {20, 5}).shape, (Shape{Shape::Arrow{{0, 0}, {20, 5}}}));
    EXPECT_EQ(arrow.reshaped(0, {-1, -1}).shape, (Shape{Shape::Arrow{{-1, -1}, {10, 10}}}));

    for (const Shape& unchanged : {Shape{Shape::Counter{{1, 1}, 2}}, Shape{Shape::Text{{1, 1}, "a", 12}},
                                   Shape{Shape::Pen{{{1, 1}, {2, 2}}}}, Shape{Annotation::Retext{}}}) {
        const Annotation m = mark(unchanged, 4);
        EXPECT_EQ(m.reshaped(0, {50, 50}), m);
    }

    struct Move {
        Shape before;
        Shape after;
    };
    Annotation::Retext retext;
    retext.line = makeRect(0, 0, 50, 10);
    retext.cover = makeRect(0, 0, 52, 12);
    retext.chars = {makeRect(0, 0, 5, 10)};
    retext.offset = {1, 1};
    Annotation::Retext movedRetext = retext;
    movedRetext.offset = {6, -2};
    const Move moves[] = {
        {{Shape::Line{{0, 0}, {1, 1}}}, {Shape::Line{{5, -3}, {6, -2}}}},
        {{Shape::Spotlight{makeRect(1, 2, 3, 4)}}, {Shape::Spotlight{makeRect(6, -1, 3, 4)}}},
        {{Shape::Pen{{}}}, {Shape::Pen{{}}}},
        {{Shape::Highlighter{{{0, 0}, {1, 1}}}}, {Shape::Highlighter{{{5, -3}, {6, -2}}}}},
        {{Shape::Text{{0, 0}, "a", 12}}, {Shape::Text{{5, -3}, "a", 12}}},
        {{Shape::Counter{{0, 0}, 9}}, {Shape::Counter{{5, -3}, 9}}},
        {{retext}, {movedRetext}},
    };
    for (const Move& m : moves) {
        const Annotation before = mark(m.before, 4);
        const Annotation after = before.moved({5, -3});
        EXPECT_EQ(after.shape, m.after);
        EXPECT_EQ(after.id, before.id);
    }
}

} // namespace
} // namespace quillmere
