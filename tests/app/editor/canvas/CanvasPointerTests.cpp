#include "tests/app/editor/canvas/CanvasFixture.h"

#include <cmath>
#include <functional>

namespace quillmere::testing {
namespace {

using Shape = Annotation::Shape;

struct CanvasPointerTest : CanvasFixture {};

TEST_F(CanvasPointerTest, ThePictureFillsTheViewAndKeepsAMarginWithABackgroundOrWhileCropping)
{
    EXPECT_DOUBLE_EQ(canvas->fit().scale, 0.5);
    EXPECT_EQ(canvas->fit().origin, QPointF(0, 0));

    model->setTool(AnnotationTool::crop);
    const auto cropping = canvas->fit();
    EXPECT_NEAR(cropping.scale, std::min(168.0 / 400, 118.0 / 300), 1e-9);
    EXPECT_GE(cropping.origin.y(), 16 - 1e-9);

    // A picture smaller than the view is enlarged without limit.
    model->setTool(AnnotationTool::arrow);
    canvas->resize(2000, 1500);
    EXPECT_DOUBLE_EQ(canvas->fit().scale, 5);
}

// What one press, drag and release leaves in the model, per tool.
TEST_F(CanvasPointerTest, DrawingKeepsOrDropsMarksByTheirSize)
{
    struct Case {
        const char* name;
        AnnotationTool tool;
        Point from;
        Point to;
        Qt::KeyboardModifiers modifiers;
        std::function<void(const std::vector<Annotation>&)> expect;
    };
    const auto none = [](const std::vector<Annotation>& marks) { EXPECT_TRUE(marks.empty()); };
    const Case cases[] = {
        {"box click", AnnotationTool::rectangle, {100, 100}, {100, 100}, {}, none},
        {"box of 3", AnnotationTool::rectangle, {100, 100}, {103, 103}, {}, none},
        {"box of 4", AnnotationTool::rectangle, {100, 100}, {104, 104}, {},
         [](const std::vector<Annotation>& marks) {
             ASSERT_EQ(marks.size(), 1u);
             EXPECT_EQ(marks[0].shape.box(), makeRect(100, 100, 4, 4));
         }},
        {"arrow click", AnnotationTool::arrow, {100, 100}, {100, 100}, {}, none},
        {"arrow of 3", AnnotationTool::arrow, {100, 100}, {103, 100}, {}, none},
        {"arrow of 4", AnnotationTool::arrow, {100, 100}, {104, 100}, {},
         [](const std::vector<Annotation>& marks) { ASSERT_EQ(marks.size(), 1u); }},
        {"pen click", AnnotationTool::pen, {50, 60}, {50, 60}, {},
         [](const std::vector<Annotation>& marks) {
             ASSERT_EQ(marks.size(), 1u);
             EXPECT_EQ(marks[0].shape.as<Shape::Pen>()->points, (std::vector<Point>{{50, 60}}));
         }},
        {"highlighter click", AnnotationTool::highlighter, {50, 60}, {50, 60}, {},
         [](const std::vector<Annotation>& marks) { ASSERT_EQ(marks.size(), 1u); }},
        {"beyond the picture", AnnotationTool::ellipse, {100, 100}, {-50, 500}, {},
         [](const std::vector<Annotation>& marks) {
             ASSERT_EQ(marks.size(), 1u);
             EXPECT_EQ(marks[0].shape.box(), makeRect(0, 100, 100, 200));
         }},
        {"square to the upper left", AnnotationTool::rectangle, {200, 200}, {150, 170}, Qt::ShiftModifier,
         [](const std::vector<Annotation>& marks) {
             ASSERT_EQ(marks.size(), 1u);
             EXPECT_EQ(marks[0].shape.box(), makeRect(150, 150, 50, 50));
         }},
        {"arrow in 45° steps", AnnotationTool::arrow, {100, 100}, {200, 110}, Qt::ShiftModifier,
         [](const std::vector<Annotation>& marks) {
             ASSERT_EQ(marks.size(), 1u);
             const auto* arrow = marks[0].shape.as<Shape::Arrow>();
             EXPECT_NEAR(arrow->tip.y, 100, 1e-9);
             EXPECT_NEAR(arrow->tip.x, 100 + std::hypot(100, 10), 1e-9);
         }},
        {"straight highlighter", AnnotationTool::highlighter, {100, 100}, {160, 158}, Qt::ShiftModifier,
         [](const std::vector<Annotation>& marks) {
             ASSERT_EQ(marks.size(), 1u);
             const auto& points = marks[0].shape.as<Shape::Highlighter>()->points;
             ASSERT_EQ(points.size(), 2u);
             EXPECT_NEAR(points[1].x - 100, points[1].y - 100, 1e-9);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        model->setTool(c.tool);
        drag(c.from, c.to, c.modifiers, c.from == c.to ? 0 : 3);
        c.expect(marks());
    }
}

TEST_F(CanvasPointerTest, ACounterIsAddedOnThePressNumberedAfterTheOthers)
{
    model->setTool(AnnotationTool::counter);
    mouse(QEvent::MouseButtonPress, {30, 30});
    ASSERT_EQ(marks().size(), 1u);
    mouse(QEvent::MouseButtonRelease, {30, 30});
    click({90, 30});
    const auto all = marks();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].shape.as<Shape::Counter>()->number, 2);
    EXPECT_DOUBLE_EQ(all[1].width, 4 * 2); // medium stroke at scale 2
    EXPECT_EQ(model->undoStack().size(), 2u);
}

TEST_F(CanvasPointerTest, WithACropMarksStayInsideIt)
{
    model->setCrop(makeRect(100, 100, 200, 100));
    model->setTool(AnnotationTool::rectangle);
    drag({150, 150}, {20, 290});
    ASSERT_EQ(marks().size(), 1u);
    EXPECT_EQ(marks()[0].shape.box(), makeRect(100, 150, 50, 50));
}

TEST_F(CanvasPointerTest, MovingAMarkIsOneUndoStepAndMovingItBackIsNone)
{
    const Annotation box = addMark(Shape{Shape::Rectangle{makeRect(100, 100, 80, 60)}});
    model->setTool(AnnotationTool::select);
    const std::size_t steps = model->undoStack().size();

    drag({100, 130}, {140, 150});
    EXPECT_EQ(model->selection(), box.id);
    EXPECT_EQ(marks()[0].shape.box(), makeRect(140, 120, 80, 60));
    EXPECT_EQ(model->undoStack().size(), steps + 1);

    drag({140, 150}, {180, 150});
    mouse(QEvent::MouseButtonPress, {180, 150});
    mouse(QEvent::MouseMove, {200, 170});
    mouse(QEvent::MouseMove, {180, 150});
    mouse(QEvent::MouseButtonRelease, {180, 150});
    EXPECT_EQ(model->undoStack().size(), steps + 2);

    // Shift keeps the larger direction only.
    drag({180, 150}, {220, 160}, Qt::ShiftModifier);
    EXPECT_EQ(marks()[0].shape.box(), makeRect(220, 120, 80, 60));
}

TEST_F(CanvasPointerTest, HandlesOfTheSelectionComeFirstAndCommandGrabsWithAnyTool)
{
    const Annotation under = addMark(Shape{Shape::Line{{100, 100}, {300, 100}}});
    const Annotation over = addMark(Shape{Shape::Rectangle{makeRect(90, 90, 40, 40)}});
    model->setTool(AnnotationTool::select);
    model->setSelection(under.id);

    // The line's start lies under the rectangle: its handle still wins.
    drag({100, 100}, {60, 50});
    EXPECT_EQ(model->selection(), under.id);
    EXPECT_EQ(model->edit().find(under.id)->shape.as<Shape::Line>()->start, (Point{60, 50}));
    EXPECT_EQ(model->edit().find(over.id)->shape, over.shape);

    // A drawing tool with Command (Ctrl) grabs the mark instead of drawing.
    model->setTool(AnnotationTool::rectangle);
    drag({130, 110}, {150, 110}, Qt::ControlModifier);
    EXPECT_EQ(model->selection(), over.id);
    EXPECT_EQ(marks().size(), 2u);
    EXPECT_EQ(model->edit().find(over.id)->shape.box(), makeRect(110, 90, 40, 40));
}

TEST_F(CanvasPointerTest, ASelectPressOnNothingClearsTheSelection)
{
    const Annotation box = addMark(Shape{Shape::Rectangle{makeRect(100, 100, 80, 60)}});
    model->setTool(AnnotationTool::select);
    click({100, 130});
    EXPECT_EQ(model->selection(), box.id);
    click({350, 20});
    EXPECT_EQ(model->selection(), std::nullopt);
}

TEST_F(CanvasPointerTest, CropDragsDrawMoveAndReshapeInsideThePicture)
{
    struct Case {
        const char* name;
        std::optional<Rect> before;
        Point from;
        Point to;
        std::optional<Rect> after;
    };
    const Case cases[] = {
        {"new", std::nullopt, {50.4, 40.2}, {250.6, 200.7}, makeRect(50, 40, 201, 161)},
        {"beyond the picture", std::nullopt, {300, 200}, {600, 600}, makeRect(300, 200, 100, 100)},
        {"a sliver", std::nullopt, {300, 200}, {305, 260}, std::nullopt},
        {"moved against the edge", makeRect(100, 100, 100, 80), {150, 140}, {450, 140}, makeRect(300, 100, 100, 80)},
        {"bottom-right corner", makeRect(100, 100, 100, 80), {200, 180}, {260, 250}, makeRect(100, 100, 160, 150)},
        {"top-left corner", makeRect(100, 100, 100, 80), {100, 100}, {0, 0}, makeRect(0, 0, 200, 180)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        model->setCrop(c.before);
        model->setTool(AnnotationTool::crop);
        drag(c.from, c.to);
        EXPECT_EQ(model->edit().crop, c.after);
    }
}

TEST_F(CanvasPointerTest, DoubleClickingATextMarkOpensItsWordsAndHidesIt)
{
    const Annotation words = addMark(Shape{Shape::Text{{60, 60}, "Hello", 40}});
    model->setTool(AnnotationTool::select);
    doubleClick({70, 75});
    ASSERT_NE(canvas->textField(), nullptr);
    EXPECT_EQ(canvas->textField()->text(), "Hello");
    EXPECT_EQ(canvas->textField()->geometry().topLeft(), QPoint(28, 30));
    // 40 pixels at half scale: the words keep their size on screen.
    const QLineEdit& field = *canvas->textField();
    EXPECT_NEAR(field.font().pointSizeF() * field.logicalDpiY() / 72, 20, 1e-6);
}

} // namespace
} // namespace quillmere::testing
