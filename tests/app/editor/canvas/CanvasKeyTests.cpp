#include "tests/app/editor/canvas/CanvasFixture.h"

#include "app/base/EditMenu.h"
#include "app/editor/AnnotationStyles.h"

namespace quillmere::testing {
namespace {

using Shape = Annotation::Shape;

struct CanvasKeyTest : CanvasFixture {};

TEST(CanvasStyleSlot, DigitsOneToFourWithoutChordsChooseASlot)
{
    namespace modifier = desktop::modifier;
    struct Case {
        std::string key;
        desktop::ModifierFlags modifiers;
        std::optional<int> slot;
    };
    const Case cases[] = {
        {"1", 0, 0}, {"4", 0, 3}, {"2", modifier::numericPad, 1}, {"2", modifier::capsLock, 1},
        {"1", modifier::shift, std::nullopt}, {"1", modifier::control, std::nullopt},
        {"1", modifier::option, std::nullopt}, {"1", modifier::command, std::nullopt},
        {"5", 0, std::nullopt}, {"0", 0, std::nullopt}, {"", 0, std::nullopt}, {"1a", 0, std::nullopt},
        {"x", 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnnotationCanvas::styleSlot(c.key, c.modifiers), c.slot) << c.key << " " << c.modifiers;
}

// Each key from a known state: what the model shows afterwards and whether
// the key went on to the window.
TEST_F(CanvasKeyTest, KeysActOrGoOnToTheWindow)
{
    struct Case {
        const char* name;
        AnnotationTool tool;
        bool selected;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        AnnotationTool toolAfter;
        bool passedOn;
        std::optional<Rect> boxAfter; // none: the mark is gone
        bool selectedAfter;
    };
    const Rect box = makeRect(100, 100, 40, 30);
    const Case cases[] = {
        {"tool letter", AnnotationTool::arrow, false, Qt::Key_R, {}, AnnotationTool::rectangle, false, box, false},
        {"Shift+V", AnnotationTool::arrow, false, Qt::Key_V, Qt::ShiftModifier, AnnotationTool::select, false, box, false},
        {"Command+V", AnnotationTool::arrow, false, Qt::Key_V, Qt::ControlModifier, AnnotationTool::arrow, true, box, false},
        {"5", AnnotationTool::arrow, false, Qt::Key_5, {}, AnnotationTool::arrow, true, box, false},
        {"no tool letter", AnnotationTool::arrow, false, Qt::Key_Q, {}, AnnotationTool::arrow, true, box, false},
        {"left, nothing selected", AnnotationTool::select, false, Qt::Key_Left, {}, AnnotationTool::select, true, box, false},
        {"left", AnnotationTool::select, true, Qt::Key_Left, {}, AnnotationTool::select, false, makeRect(98, 100, 40, 30), true},
        {"Shift+down", AnnotationTool::select, true, Qt::Key_Down, Qt::ShiftModifier, AnnotationTool::select, false, makeRect(100, 120, 40, 30), true},
        {"up with Command", AnnotationTool::select, true, Qt::Key_Up, Qt::ControlModifier, AnnotationTool::select, false, makeRect(100, 98, 40, 30), true},
        {"Delete", AnnotationTool::select, true, Qt::Key_Backspace, {}, AnnotationTool::select, false, std::nullopt, false},
        {"Forward Delete", AnnotationTool::select, true, Qt::Key_Delete, {}, AnnotationTool::select, false, std::nullopt, false},
        {"Delete, nothing selected", AnnotationTool::select, false, Qt::Key_Backspace, {}, AnnotationTool::select, true, box, false},
        {"Escape deselects first", AnnotationTool::crop, true, Qt::Key_Escape, {}, AnnotationTool::crop, false, box, false},
        {"Escape leaves cropping", AnnotationTool::crop, false, Qt::Key_Escape, {}, AnnotationTool::select, false, box, false},
        {"Return leaves cropping", AnnotationTool::crop, true, Qt::Key_Return, {}, AnnotationTool::select, false, box, true},
        {"Return goes to Done", AnnotationTool::arrow, false, Qt::Key_Return, {}, AnnotationTool::arrow, true, box, false},
        {"Escape goes on", AnnotationTool::arrow, false, Qt::Key_Escape, {}, AnnotationTool::arrow, true, box, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        const Annotation mark = addMark(Shape{Shape::Rectangle{box}});
        model->setTool(c.tool);
        if (c.selected)
            model->setSelection(mark.id);
        const std::size_t steps = model->undoStack().size();
        host.passedOn.clear();
        QTest::keyClick(canvas, c.key, c.modifiers);
        EXPECT_EQ(model->tool(), c.toolAfter);
        EXPECT_EQ(!host.passedOn.empty(), c.passedOn);
        const Annotation* after = model->edit().find(mark.id);
        EXPECT_EQ(after != nullptr, c.boxAfter.has_value());
        if (after && c.boxAfter) {
            EXPECT_EQ(after->shape.box(), c.boxAfter);
        }
        EXPECT_EQ(model->selection().has_value(), c.selectedAfter);
        // Each nudge or deletion is one undo step.
        const bool changed = !after || after->shape.box() != box;
        EXPECT_EQ(model->undoStack().size(), steps + (changed ? 1 : 0));
    }
}

// The main menu takes the undo chords before any window shortcut: with the
// canvas in focus they still undo and redo its marks.
TEST_F(CanvasKeyTest, TheMenusUndoAndRedoChordsReachTheCanvas)
{
    EditMenu::install();
    addMark(Shape{Shape::Rectangle{makeRect(100, 100, 40, 30)}});
    ASSERT_TRUE(model->canUndo());
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(model->edit().annotations.empty());
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(model->edit().annotations.size(), 1u);
    EXPECT_TRUE(host.passedOn.empty());
}

TEST_F(CanvasKeyTest, DigitKeysApplyTheStyleSlots)
{
    const auto& styles = AnnotationStyles::shared().styleSlots();
    ASSERT_EQ(styles.size(), 4u);
    const Annotation box = addMark(Shape{Shape::Rectangle{makeRect(100, 100, 40, 30)}});
    model->setTool(AnnotationTool::select);
    model->setSelection(box.id);
    const std::size_t steps = model->undoStack().size();
    QTest::keyClick(canvas, Qt::Key_4);
    EXPECT_EQ(model->style(), styles[3]);
    QTest::keyClick(canvas, Qt::Key_2, Qt::KeypadModifier);
    EXPECT_EQ(model->style(), styles[1]);
    // Restyling the selected mark: one undo step per key at most.
    EXPECT_LE(model->undoStack().size(), steps + 2);
    EXPECT_EQ(model->edit().find(box.id)->color, AnnotationModel::palette()[styles[1].paletteIndex]);
    host.passedOn.clear();
    QTest::keyClick(canvas, Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(model->style(), styles[1]);
    EXPECT_EQ(host.passedOn, std::vector<int>{Qt::Key_1});
}

TEST_F(CanvasKeyTest, TypedWordsBecomeATextMarkAndReturnStopsAtTheField)
{
    model->setTool(AnnotationTool::text);
    click({50, 60});
    ASSERT_NE(canvas->textField(), nullptr);
    EXPECT_EQ(canvas->textField()->placeholderText(), "Type, then Return");
    EXPECT_EQ(QApplication::focusWidget(), canvas->textField());

    commitWords(QStringLiteral("  Grüße, 世界 "));
    // The text size chosen while typing counts; the colour does not.
    const DocumentColor opened = model->color();
    model->setTextPoints(24);
    model->setColor(AnnotationModel::palette()[4]);
    host.passedOn.clear();
    key(Qt::Key_Return);
    EXPECT_TRUE(host.passedOn.empty());
    EXPECT_EQ(canvas->textField(), nullptr);

    const auto all = marks();
    ASSERT_EQ(all.size(), 1u);
    const auto* text = all[0].shape.as<Shape::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->string, "Grüße, 世界");
    EXPECT_EQ(text->origin, (Point{50, 60}));
    EXPECT_DOUBLE_EQ(text->fontSize, 48);
    EXPECT_EQ(all[0].color, opened);
    EXPECT_EQ(model->undoStack().size(), 1u);

    // The Return that follows a commit finds no field and goes on to the window.
    key(Qt::Key_Return);
    EXPECT_EQ(host.passedOn, std::vector<int>{Qt::Key_Return});
}

TEST_F(CanvasKeyTest, FieldsCommitOnAPressAndCancelOnEscape)
{
    struct Case {
        const char* name;
        QString words;
        bool escape;
        std::size_t marks;
    };
    const Case cases[] = {
        {"only spaces", QStringLiteral("   "), false, 0},
        {"Escape", QStringLiteral("Kept?"), true, 0},
        {"a press elsewhere", QStringLiteral("Pressed"), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        model->setTool(AnnotationTool::text);
        click({50, 60});
        commitWords(c.words);
        host.passedOn.clear();
        if (c.escape)
            key(Qt::Key_Escape);
        else
            click({300, 200}); // commits, then opens the next field
        EXPECT_TRUE(host.passedOn.empty());
        EXPECT_EQ(marks().size(), c.marks);
    }
}

TEST_F(CanvasKeyTest, ClosingTheEditorWithAnOpenFieldAppliesNothing)
{
    model->setTool(AnnotationTool::text);
    click({50, 60});
    commitWords(QStringLiteral("Left open"));
    delete canvas;
    canvas = nullptr;
    settle();
    EXPECT_TRUE(marks().empty());
}

TEST_F(CanvasKeyTest, ReEditingKeepsOldWordsWhenEmptiedAndEscapeShowsTheMarkUnchanged)
{
    const Annotation hello = addMark(Shape{Shape::Text{{60, 60}, "Hello", 40}});
    model->setTool(AnnotationTool::select);

    doubleClick({70, 75});
    canvas->textField()->clear();
    key(Qt::Key_Return);
    EXPECT_EQ(marks()[0].shape.as<Shape::Text>()->string, "Hello");
    EXPECT_EQ(model->undoStack().size(), 1u);

    doubleClick({70, 75});
    commitWords(QStringLiteral(" there"));
    key(Qt::Key_Escape);
    EXPECT_EQ(marks()[0], hello);

    doubleClick({70, 75});
    commitWords(QStringLiteral(" there"));
    canvas->commitText();
    EXPECT_EQ(marks()[0].shape.as<Shape::Text>()->string, "Hello there");
    EXPECT_EQ(marks()[0].id, hello.id);
    canvas->commitText(); // nothing open: nothing happens
    EXPECT_EQ(model->undoStack().size(), 2u);
}

} // namespace
} // namespace quillmere::testing

namespace quillmere::testing {
namespace {

struct CanvasRetextTest : CanvasFixture {
    void SetUp() override
    {
        AnnotationModel::Setup setup;
        setup.readers.lines = [](const QImage&) {
            ScreenshotLine line;
            line.text = "Total 42";
            line.rect = {40, 130, 160, 24};
            for (int i = 0; i < 8; ++i)
                line.chars.push_back({40.0 + 20 * i, 130, 18, 24});
            return std::vector<ScreenshotLine>{line};
        };
        open(std::move(setup));
        model->setTool(AnnotationTool::retext);
        for (int i = 0; i < 200 && !model->textLines(); ++i)
            QTest::qWait(10);
        ASSERT_TRUE(model->textLines());
    }

    const Annotation::Retext* retext() const
    {
        const auto all = model->edit().annotations;
        return all.empty() ? nullptr : all.back()->shape.as<Annotation::Retext>();
    }
};

TEST_F(CanvasRetextTest, RetypedWordsKeepTheirSpacesAndAnEmptyLineIsErased)
{
    click({50, 140});
    ASSERT_NE(canvas->textField(), nullptr);
    EXPECT_EQ(canvas->textField()->text(), "Total 42");
    EXPECT_EQ(canvas->textField()->placeholderText(), "Empty erases the line");
    canvas->textField()->clear();
    commitWords(QStringLiteral("Total  99 "));
    key(Qt::Key_Return);
    ASSERT_NE(retext(), nullptr);
    EXPECT_EQ(retext()->text, "Total  99 ");
    EXPECT_TRUE(model->untouchedLines().empty());

    // The retext mark (where its new words are) opens again and, emptied, erases the line.
    click({180, 140});
    ASSERT_NE(canvas->textField(), nullptr);
    EXPECT_EQ(canvas->textField()->text(), "Total  99 ");
    canvas->textField()->clear();
    key(Qt::Key_Return);
    ASSERT_NE(retext(), nullptr);
    EXPECT_EQ(retext()->text, "");
    EXPECT_EQ(model->edit().annotations.size(), 1u);

    // Where there is neither a line nor a retext mark nothing opens.
    click({300, 40});
    EXPECT_EQ(canvas->textField(), nullptr);
}

} // namespace
} // namespace quillmere::testing
