#include "app/base/Preferences.h"
#include "app/editor/AnnotationModel.h"
#include "tests/app/base/ShellFixture.h"
#include "tests/app/editor/ModelFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillmere {
namespace {

using testing::arrowShape;
using testing::boxShape;
using testing::plainModel;
using testing::plainPicture;
using testing::textShape;
using Shape = Annotation::Shape;

const DocumentColor& paletteColor(int index)
{
    return AnnotationModel::palette()[static_cast<std::size_t>(index)];
}

// A remembering model over settings stored beforehand.
struct Remembering {
    testing::ShellFixture shell;
    std::unique_ptr<AnnotationModel> model;

    explicit Remembering(const PropertyValue::Dictionary& stored, AnnotationModel::Readers readers = {})
    {
        shell.defaults.setValues(stored);
        Preferences& prefs = shell.start();
        model = std::make_unique<AnnotationModel>(AnnotationModel::Setup{
            .image = plainPicture(200, 100), .remembers = true, .preferences = &prefs, .readers = std::move(readers)});
    }
    std::optional<PropertyValue> stored(const char* key) const { return shell.reader().object(key); }
};

TEST(AnnotationModelTest, ReadsTheLastChoicesByTheRules)
{
    struct Row {
        PropertyValue::Dictionary stored;
        AnnotationTool tool;
        int color;
        StrokeSize size;
        int points;
    };
    using enum AnnotationTool;
    const Row rows[] = {
        {{}, arrow, 0, StrokeSize::medium, 18},
        {{{"editor.tool", "pen"}}, pen, 0, StrokeSize::medium, 18},
        {{{"editor.tool", "crop"}}, arrow, 0, StrokeSize::medium, 18},
        {{{"editor.tool", "Pen"}}, arrow, 0, StrokeSize::medium, 18},
        {{{"editor.color", 4}}, arrow, 4, StrokeSize::medium, 18},
        {{{"editor.color", 9}}, arrow, 0, StrokeSize::medium, 18},
        {{{"editor.color", -1}}, arrow, 0, StrokeSize::medium, 18},
        {{{"editor.size", "large"}}, arrow, 0, StrokeSize::large, 26},
        {{{"editor.size", "small"}, {"editor.textPoints", 30}}, arrow, 0, StrokeSize::small, 30},
        {{{"editor.size", "huge"}}, arrow, 0, StrokeSize::medium, 18},
        {{{"editor.size", "large"}, {"editor.textPoints", 0}}, arrow, 0, StrokeSize::large, 26},
        {{{"editor.textPoints", 96}}, arrow, 0, StrokeSize::medium, 96},
        {{{"editor.textPoints", 97}}, arrow, 0, StrokeSize::medium, 18},
        {{{"editor.textPoints", 8}}, arrow, 0, StrokeSize::medium, 8},
        {{{"editor.textPoints", 7}, {"editor.size", "small"}}, arrow, 0, StrokeSize::small, 14},
    };
    for (const Row& row : rows) {
        Remembering editor(row.stored);
        const AnnotationModel& model = *editor.model;
        EXPECT_EQ(model.tool(), row.tool) << AnnotationTools::rawValue(row.tool);
        EXPECT_EQ(model.color(), paletteColor(row.color)) << row.color;
        EXPECT_EQ(model.size(), row.size) << StrokeSizes::rawValue(row.size);
        EXPECT_EQ(model.textPoints(), row.points) << row.points;
    }
}

TEST(AnnotationModelTest, WritesChoicesOnlyWhenRemembering)
{
    Remembering editor({});
    AnnotationModel& model = *editor.model;
    model.setTool(AnnotationTool::pen);
    model.setTool(AnnotationTool::crop);
    model.setColor(paletteColor(3));
    model.setColor(DocumentColor{0.1, 0.2, 0.3, 1}); // not one of the eight
    model.setSize(StrokeSize::small);
    model.setTextPoints(30);
    EXPECT_EQ(editor.stored("editor.tool"), PropertyValue("pen")) << "crop is never remembered";
    EXPECT_EQ(editor.stored("editor.color"), PropertyValue(3));
    EXPECT_EQ(editor.stored("editor.size"), PropertyValue("small"));
    EXPECT_EQ(editor.stored("editor.textPoints"), PropertyValue(30));

    // Restoring a file picks the select tool without writing it.
    model.restore(AnnotationProjectState{});
    EXPECT_EQ(model.tool(), AnnotationTool::select);
    EXPECT_EQ(editor.stored("editor.tool"), PropertyValue("pen"));

    testing::ShellFixture shell;
    shell.defaults.setValues({{"editor.tool", "pen"}, {"editor.color", 4}});
    Preferences& prefs = shell.start();
    AnnotationModel quiet({.image = plainPicture(50, 50), .preferences = &prefs});
    EXPECT_EQ(quiet.tool(), AnnotationTool::arrow);
    EXPECT_EQ(quiet.color(), paletteColor(0));
    EXPECT_EQ(quiet.size(), StrokeSize::medium);
    EXPECT_EQ(quiet.textPoints(), 18);
    quiet.setTool(AnnotationTool::ellipse);
    quiet.setColor(paletteColor(6));
    quiet.setSize(StrokeSize::large);
    quiet.setTextPoints(40);
    EXPECT_EQ(shell.reader().object("editor.tool"), PropertyValue("pen"));
    EXPECT_EQ(shell.reader().object("editor.color"), PropertyValue(4));
    EXPECT_FALSE(shell.reader().object("editor.size"));
    EXPECT_FALSE(shell.reader().object("editor.textPoints"));
}

TEST(AnnotationModelTest, UndoesRedoesAndRecordsALiveDragAsOneStep)
{
    auto model = plainModel();
    int announced = 0;
    QObject::connect(model.get(), &AnnotationModel::editChanged, [&] { ++announced; });

    const Annotation first = model->makeAnnotation(arrowShape(10, 10, 50, 50));
    model->add(first);
    model->add(model->makeAnnotation(boxShape(60, 60, 20, 20)));
    model->add(model->makeAnnotation(arrowShape(5, 90, 90, 5)));
    EXPECT_EQ(model->edit().annotations.size(), 3u);
    EXPECT_EQ(announced, 3);

    model->undo();
    model->undo();
    model->undo();
    EXPECT_TRUE(model->edit() == AnnotationEdit{});
    EXPECT_EQ(model->redoStack().size(), 3u);
    model->undo(); // empty stack: nothing
    EXPECT_EQ(model->redoStack().size(), 3u);
    model->redo();
    ASSERT_EQ(model->edit().annotations.size(), 1u);
    EXPECT_EQ(*model->edit().annotations[0], first);

    // A new mark drops what could be redone.
    model->add(model->makeAnnotation(boxShape(1, 1, 30, 30)));
    EXPECT_TRUE(model->redoStack().empty());
    EXPECT_EQ(model->undoStack().size(), 2u);

    // A drag that ends where it began records nothing.
    const std::size_t steps = model->undoStack().size();
    model->beginLive();
    model->continueLive(first.moved({30, 0}));
    model->continueLive(first);
    model->endLive();
    EXPECT_EQ(model->undoStack().size(), steps);

    // One that ends elsewhere is one step, which undo takes back whole.
    model->beginLive();
    for (int step = 1; step <= 20; ++step)
        model->continueLive(first.moved({double(step), 0}));
    EXPECT_EQ(model->undoStack().size(), steps) << "no step while dragging";
    model->endLive();
    EXPECT_EQ(model->undoStack().size(), steps + 1);
    EXPECT_EQ(*model->edit().find(first.id), first.moved({20, 0}));
    model->undo();
    EXPECT_EQ(*model->edit().find(first.id), first);
    model->endLive(); // no drag: nothing
    EXPECT_EQ(model->undoStack().size(), steps);
}

TEST(AnnotationModelTest, UndoStepsShareTheMarksTheyDoNotChange)
{
    auto model = plainModel();
    std::vector<Point> points(2000);
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = {double(i % 400), double(i % 300)};
    model->add(model->makeAnnotation({Shape::Pen{points}}));
    const Annotation arrow = model->makeAnnotation(arrowShape(10, 10, 60, 60));
    model->add(arrow);
    model->setSelection(arrow.id);
    for (int i = 0; i < 5; ++i)
        model->nudgeSelection({1, 0});
    const AnnotationRef& stroke = model->edit().annotations[0];
    for (const AnnotationEdit& step : model->undoStack())
        if (!step.annotations.empty())
            EXPECT_EQ(step.annotations[0].get(), stroke.get()) << "the same stroke, not a copy";
    EXPECT_EQ(*model->edit().find(arrow.id), arrow.moved({5, 0}));
}

TEST(AnnotationModelTest, SetsTheCropByItsRules)
{
    struct Row {
        std::optional<Rect> asked;
        std::optional<Rect> kept;
    };
    const Row rows[] = {
        {makeRect(10, 20, 100, 50), makeRect(10, 20, 100, 50)},
        {makeRect(0, 0, 400, 300), std::nullopt},   // the whole picture
        {makeRect(10, 10, 7, 200), std::nullopt},   // a sliver
        {makeRect(10, 10, 200, -7), std::nullopt},  // measured as absolute values
        {makeRect(10, 10, 8, 8), makeRect(10, 10, 8, 8)},
        {std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        auto model = plainModel(400, 300);
        model->setCrop(makeRect(50, 50, 100, 100));
        model->setCrop(row.asked);
        EXPECT_EQ(model->edit().crop, row.kept);
        EXPECT_EQ(model->undoStack().size(), row.kept == makeRect(50, 50, 100, 100) ? 1u : 2u);
        model->undo();
        EXPECT_EQ(model->edit().crop, makeRect(50, 50, 100, 100));
    }
    auto model = plainModel(400, 300);
    model->setCrop(makeRect(0, 0, 400, 300));
    EXPECT_TRUE(model->undoStack().empty()) << "no crop to remove: no step";
}

TEST(AnnotationModelTest, RestylesTheSelectedMarkInOneStep)
{
    auto model = plainModel();
    const Annotation arrow = model->makeAnnotation(arrowShape(10, 10, 60, 60));
    model->add(arrow);
    model->setTool(AnnotationTool::select);
    model->setSelection(arrow.id);
    const std::size_t before = model->undoStack().size();

    model->setColor(paletteColor(4));
    EXPECT_EQ(model->edit().find(arrow.id)->color, paletteColor(4));
    EXPECT_EQ(model->undoStack().size(), before + 1);
    model->setColor(paletteColor(4));
    EXPECT_EQ(model->undoStack().size(), before + 1) << "the same colour again records nothing";
    model->setSize(StrokeSize::large);
    EXPECT_EQ(model->edit().find(arrow.id)->width, 8);

    // A style on a text mark: colour, width and font size in one step.
    const Annotation text = model->makeAnnotation(textShape(20, 20, "Hi", 18));
    model->add(text);
    model->setSelection(text.id);
    const std::size_t steps = model->undoStack().size();
    model->apply({6, StrokeSize::small, 40});
    const Annotation& styled = *model->edit().find(text.id);
    EXPECT_EQ(styled.color, paletteColor(6));
    EXPECT_EQ(styled.width, 2);
    EXPECT_EQ(styled.shape.as<Shape::Text>()->fontSize, 40);
    EXPECT_EQ(model->undoStack().size(), steps + 1);
    EXPECT_EQ(model->style(), (AnnotationStyle{6, StrokeSize::small, 40}));

    // Index 8 is no palette colour: nothing at all changes.
    model->apply({8, StrokeSize::large, 60});
    EXPECT_EQ(model->style(), (AnnotationStyle{6, StrokeSize::small, 40}));
    EXPECT_EQ(model->undoStack().size(), steps + 1);

    // A retext mark takes only the colour, as its ink.
    Annotation::Retext words;
    words.line = makeRect(10, 10, 100, 20);
    words.original = "old";
    words.text = "new";
    words.fontSize = 16;
    Annotation retext = model->makeAnnotation({words});
    model->add(retext);
    model->setSelection(retext.id);
    const std::size_t retextSteps = model->undoStack().size();
    model->setSize(StrokeSize::large);
    model->setTextPoints(70);
    EXPECT_EQ(*model->edit().find(retext.id), retext);
    EXPECT_EQ(model->undoStack().size(), retextSteps);
    model->setColor(paletteColor(1));
    const auto& inked = *model->edit().find(retext.id)->shape.as<Annotation::Retext>();
    EXPECT_EQ(inked.ink, paletteColor(1));
    EXPECT_TRUE(inked.inkChosen);
    EXPECT_EQ(model->edit().find(retext.id)->color, paletteColor(1));
}

TEST(AnnotationModelTest, WorksOnTheSelectionOnlyWhenThereIsOne)
{
    auto model = plainModel();
    const Annotation a = model->makeAnnotation(arrowShape(10, 10, 60, 60));
    model->add(a);
    const std::size_t steps = model->undoStack().size();
    model->deleteSelection();
    model->nudgeSelection({5, 5});
    model->redo();
    EXPECT_EQ(model->undoStack().size(), steps);

    model->setSelection(a.id);
    model->setTool(AnnotationTool::pen);
    EXPECT_FALSE(model->selection()) << "another tool drops the selection";

    model->setTool(AnnotationTool::select);
    model->setSelection(a.id);
    model->undo(); // takes the selected arrow out
    EXPECT_FALSE(model->selection());
    model->redo();
    EXPECT_FALSE(model->selection()) << "redo never selects";

    model->setSelection(a.id);
    model->deleteSelection();
    EXPECT_TRUE(model->edit().annotations.empty());
    EXPECT_FALSE(model->selection());
}

TEST(AnnotationModelTest, NumbersCountersAndReplacesText)
{
    auto model = plainModel();
    std::vector<Uuid> counters;
    for (int i = 0; i < 3; ++i) {
        const Annotation counter = model->makeAnnotation({Shape::Counter{{20.0 * i, 20}, model->nextCounter()}});
        counters.push_back(counter.id);
        model->add(counter);
    }
    model->setTool(AnnotationTool::select);
    model->setSelection(counters[1]);
    model->deleteSelection();
    EXPECT_EQ(model->nextCounter(), 3);

    const Annotation text = model->makeAnnotation(textShape(50, 50, "before", 18));
    model->add(text);
    model->replaceText(text.id, "after");
    const auto* replaced = model->edit().find(text.id)->shape.as<Shape::Text>();
    EXPECT_EQ(replaced->string, "after");
    EXPECT_EQ(replaced->origin, (Point{50, 50}));
    const std::size_t steps = model->undoStack().size();
    model->replaceText(counters[0], "no text here");
    EXPECT_EQ(model->undoStack().size(), steps);

    // The topmost mark under the point.
    const Annotation under = model->makeAnnotation(boxShape(100, 100, 50, 50));
    const Annotation over = model->makeAnnotation(boxShape(100, 100, 50, 50));
    model->add(under);
    model->add(over);
    ASSERT_TRUE(model->annotation({100, 120}, 4));
    EXPECT_EQ(model->annotation({100, 120}, 4)->id, over.id);
    EXPECT_FALSE(model->annotation({390, 290}, 4));
}

TEST(AnnotationModelTest, MakesMarksInTheCurrentStyleAtTheScale)
{
    AnnotationModel model({.image = plainPicture(100, 100), .scale = 2});
    model.setSize(StrokeSize::large);
    model.setColor(paletteColor(4));
    const Annotation mark = model.makeAnnotation(arrowShape(0, 0, 10, 10));
    EXPECT_EQ(mark.width, 16);
    EXPECT_EQ(mark.color, paletteColor(4));
    EXPECT_NE(mark.id, model.makeAnnotation(arrowShape(0, 0, 10, 10)).id);
    EXPECT_EQ(AnnotationModel({.image = plainPicture(10, 10), .scale = 0.5}).scale(), 1);
}

TEST(AnnotationModelTest, TellsWhetherItIsEdited)
{
    Backdrop plain;
    plain.fill = Backdrop::Fill::none();
    plain.shadow = 30; // not looked at
    Backdrop padded = plain;
    padded.padding = 10;
    struct Row {
        const char* what;
        std::function<void(AnnotationModel&)> act;
        bool edited;
    };
    const Row rows[] = {
        {"fresh", [](AnnotationModel&) {}, false},
        {"plain backdrop", [&](AnnotationModel& m) { m.setBackdrop(plain); }, false},
        {"padded backdrop", [&](AnnotationModel& m) { m.setBackdrop(padded); }, true},
        {"a mark", [](AnnotationModel& m) { m.add(m.makeAnnotation(arrowShape(0, 0, 5, 5))); }, true},
        {"a crop", [](AnnotationModel& m) { m.setCrop(makeRect(0, 0, 50, 50)); }, true},
        {"a watermark", [](AnnotationModel& m) { m.setWatermark(Watermark::signature("Ada")); }, true},
        {"an opened file", [](AnnotationModel& m) { m.restore(AnnotationProjectState{}); }, true},
    };
    for (const Row& row : rows) {
        auto model = plainModel();
        row.act(*model);
        EXPECT_EQ(model->isEdited(), row.edited) << row.what;
    }
}

TEST(AnnotationModelTest, AnnouncesEveryAssignment)
{
    auto model = plainModel();
    int tools = 0, colors = 0, selections = 0;
    QObject::connect(model.get(), &AnnotationModel::toolChanged, [&] { ++tools; });
    QObject::connect(model.get(), &AnnotationModel::colorChanged, [&] { ++colors; });
    QObject::connect(model.get(), &AnnotationModel::selectionChanged, [&] { ++selections; });
    model->setTool(AnnotationTool::select);
    model->setTool(AnnotationTool::select);
    model->setColor(paletteColor(0));
    EXPECT_EQ(tools, 2);
    EXPECT_EQ(colors, 1);
    EXPECT_EQ(selections, 0);
}

} // namespace
} // namespace quillmere
