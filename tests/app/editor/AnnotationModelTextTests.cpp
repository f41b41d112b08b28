#include "app/editor/AnnotationModel.h"
#include "tests/app/editor/ModelFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace quillmere {
namespace {

using testing::plainPicture;
using testing::settles;
using Shape = Annotation::Shape;

ScreenshotLine line(const std::string& text, double x, double y, double w, double h)
{
    return {text, {x, y, w, h}, {}};
}

// Readers that answer from a script and count their calls.
struct Script {
    std::vector<Rect> details;
    std::vector<ScreenshotLine> lines;
    std::shared_ptr<std::atomic<int>> reads = std::make_shared<std::atomic<int>>(0);

    AnnotationModel::Readers readers() const
    {
        return {[lines = lines, reads = reads](const QImage&) {
                    ++*reads;
                    return lines;
                },
                [details = details](const QImage&) { return details; }};
    }
};

std::optional<int> redacted(AnnotationModel& model)
{
    std::optional<int> added;
    model.redact([&](int count) { added = count; });
    if (!settles([&] { return added.has_value(); }))
        return std::nullopt;
    return added;
}

TEST(AnnotationModelTextTest, HidesPrivateDetailsInOneStepAndOnlyOnce)
{
    const Rect email = makeRect(10, 10, 120, 18);
    const Rect card = makeRect(10, 40, 160, 18);
    const Script script{{email, card}};
    AnnotationModel model({.image = plainPicture(300, 100), .readers = script.readers()});
    std::vector<bool> busy;
    QObject::connect(&model, &AnnotationModel::redactingChanged, [&](bool value) { busy.push_back(value); });

    EXPECT_EQ(redacted(model), 2);
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    ASSERT_EQ(model.edit().annotations.size(), 2u);
    EXPECT_EQ(model.edit().annotations[1]->shape, (Shape{Shape::Pixelate{card}}));
    EXPECT_EQ(model.undoStack().size(), 1u);
    EXPECT_EQ(redacted(model), 0) << "the second run adds nothing";
    model.undo();
    EXPECT_TRUE(model.edit().annotations.empty());

    // A pixelate mark drawn by hand exactly over one counts as hidden.
    model.add(model.makeAnnotation({Shape::Pixelate{email}}));
    EXPECT_EQ(redacted(model), 1);
}

TEST(AnnotationModelTextTest, ARunningRedactionIgnoresASecondAndKeepsItsModel)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    AnnotationModel::Readers readers;
    readers.privateDetails = [released](const QImage&) {
        released.wait();
        return std::vector<Rect>{makeRect(1, 1, 20, 20)};
    };
    auto model = std::make_shared<AnnotationModel>(AnnotationModel::Setup{.image = plainPicture(100, 100),
                                                                          .readers = readers});
    std::weak_ptr<AnnotationModel> watch = model;
    int calls = 0;
    int added = -1;
    model->redact([&](int count) {
        ++calls;
        added = count;
    });
    model->redact([&](int) { ++calls; }); // ignored: one runs
    EXPECT_TRUE(model->redacting());
    model.reset(); // the window closed
    EXPECT_FALSE(watch.expired()) << "the job holds the model";
    release.set_value();
    EXPECT_TRUE(settles([&] { return watch.expired(); }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(added, 1);
}

TEST(AnnotationModelTextTest, ReadsTheLinesOnceWhenRetypingStarts)
{
    const Script script{{}, {line("Hello", 10, 10, 100, 20)}};
    AnnotationModel model({.image = plainPicture(300, 100), .readers = script.readers()});
    EXPECT_FALSE(model.textLines());
    model.setTool(AnnotationTool::retext);
    EXPECT_TRUE(model.readingText());
    model.setTool(AnnotationTool::retext);
    ASSERT_TRUE(settles([&] { return model.textLines().has_value(); }));
    EXPECT_FALSE(model.readingText());
    model.setTool(AnnotationTool::arrow);
    model.setTool(AnnotationTool::retext);
    QCoreApplication::processEvents();
    EXPECT_EQ(*script.reads, 1);
    EXPECT_EQ(model.textLines()->size(), 1u);
}

TEST(AnnotationModelTextTest, OpensInTheRememberedRetextToolReadingAtOnce)
{
    testing::ShellFixture shell;
    shell.defaults.setString("editor.tool", "retext");
    Preferences& prefs = shell.start();
    const Script script{{}, {line("Total", 0, 0, 50, 10)}};
    AnnotationModel model(
        {.image = plainPicture(100, 50), .remembers = true, .preferences = &prefs, .readers = script.readers()});
    EXPECT_EQ(model.tool(), AnnotationTool::retext);
    EXPECT_TRUE(model.readingText());
    EXPECT_TRUE(settles([&] { return model.textLines().has_value(); }));
}

TEST(AnnotationModelTextTest, RetypesLinesAndFindsThemUnderThePointer)
{
    const ScreenshotLine tall = line("Heading with a box", 10, 10, 300, 80);
    const ScreenshotLine shortLine = line("small", 20, 30, 60, 14);
    const Script script{{}, {tall, shortLine}};
    AnnotationModel model({.image = plainPicture(400, 200), .readers = script.readers()});
    model.readText();
    ASSERT_TRUE(settles([&] { return model.textLines().has_value(); }));

    ASSERT_TRUE(model.line({25, 35}, 2));
    EXPECT_EQ(model.line({25, 35}, 2)->text, "small") << "the shorter line wins";
    EXPECT_EQ(model.line({200, 80}, 2)->text, tall.text);
    EXPECT_FALSE(model.line({390, 190}, 2));

    Annotation::Retext retext;
    retext.line = makeRect(20, 30, 60, 14);
    retext.cover = retext.line;
    retext.original = "small";
    retext.text = "small";
    retext.fontSize = 12;
    retext.ink = AnnotationModel::palette()[4];

    // Committed unchanged and new: nothing at all.
    model.applyRetext(retext, std::nullopt);
    EXPECT_TRUE(model.edit().annotations.empty());
    EXPECT_TRUE(model.undoStack().empty());

    retext.text = "large";
    model.applyRetext(retext, std::nullopt);
    ASSERT_EQ(model.edit().annotations.size(), 1u);
    const AnnotationRef added = model.edit().annotations[0];
    EXPECT_EQ(added->color, retext.ink);
    EXPECT_EQ(model.untouchedLines(), std::vector{tall});
    EXPECT_EQ(model.line({25, 35}, 2)->text, tall.text) << "a retyped line is no longer offered";
    ASSERT_TRUE(model.retextAnnotation({25, 35}, 2));
    EXPECT_EQ(model.retextAnnotation({25, 35}, 2)->id, added->id);

    // Retyping again keeps the place, takes a new id and drops the selection.
    model.add(model.makeAnnotation(testing::arrowShape(0, 0, 5, 5)));
    model.setTool(AnnotationTool::select);
    model.setSelection(added->id);
    retext.text = "larger";
    model.applyRetext(retext, added->id);
    ASSERT_EQ(model.edit().annotations.size(), 2u);
    EXPECT_EQ(model.edit().annotations[0]->shape.as<Annotation::Retext>()->text, "larger");
    EXPECT_NE(model.edit().annotations[0]->id, added->id);
    EXPECT_FALSE(model.selection());

    // Back to the original words: the mark goes, in one step.
    const std::size_t steps = model.undoStack().size();
    retext.text = "small";
    model.applyRetext(retext, model.edit().annotations[0]->id);
    EXPECT_EQ(model.edit().annotations.size(), 1u);
    EXPECT_EQ(model.undoStack().size(), steps + 1);
    EXPECT_EQ(model.untouchedLines().size(), 2u);

    // A mark deleted meanwhile: the retext goes on top.
    retext.text = "gone";
    model.applyRetext(retext, Uuid::random());
    EXPECT_EQ(model.edit().annotations.back()->shape.as<Annotation::Retext>()->text, "gone");
}

} // namespace
} // namespace quillmere
