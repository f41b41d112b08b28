#include "EditorTestSupport.h"

#include "app/base/EditMenu.h"
#include "app/base/Preferences.h"
#include "app/editor/AnnotationCanvas.h"
#include "app/editor/AnnotationEditorView.h"
#include "app/editor/AnnotationStyleBar.h"
#include "app/editor/BackdropBar.h"
#include "app/kit/ColourSwatch.h"
#include "app/kit/SegmentedControl.h"
#include "core/capture/WatermarkPresets.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QToolButton>

#include <set>

namespace quillmere {
namespace {

using namespace testing;

class EditorViewTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        saved = prefs().backdrop();
        savedPresets = prefs().watermarkPresets();
        savedPins = prefs().watermarkOnPins();
    }
    void TearDown() override
    {
        view.reset();
        prefs().setBackdrop(saved);
        prefs().setWatermarkPresets(savedPresets);
        prefs().setWatermarkOnPins(savedPins);
        EditorTest::TearDown();
    }

    static Preferences& prefs() { return Preferences::shared(); }

    AnnotationEditorView& open(AnnotationModel::Readers readers = {})
    {
        model = makeModel(samplePicture(), 1, std::move(readers));
        view = std::make_unique<AnnotationEditorView>(*model, log.actions(), prefs());
        view->resize(1080, 600);
        return *view;
    }

    // A watermark preset of its own that brings a background along.
    static Watermark presetWithBackground()
    {
        Watermark mark = Watermark::signature("Ada");
        Backdrop own = Backdrop::standard;
        own.fill = Backdrop::Fill::gradient(7);
        own.padding = 33;
        mark.backdrop = own;
        return mark;
    }

    ActionLog log;
    std::shared_ptr<AnnotationModel> model;
    std::unique_ptr<AnnotationEditorView> view;
    Backdrop saved;
    WatermarkPresets savedPresets = WatermarkPresets::factory("a", "b", "c");
    bool savedPins = false;
};

TEST_F(EditorViewTest, RedactionToastsSayHowManyInGerman)
{
    struct Case {
        int found;
        const char* toast;
    };
    const Case cases[] = {
        {0, "Nichts Privates gefunden"},
        {1, "1 private Angabe ausgeblendet"},
        {3, "3 private Angaben ausgeblendet"},
    };
    LanguageScope german("de");
    for (const Case& each : cases) {
        SCOPED_TRACE(each.found);
        dropToast();
        AnnotationModel::Readers readers;
        readers.privateDetails = [found = each.found](const QImage&) {
            std::vector<Rect> boxes;
            for (int i = 0; i < found; ++i)
                boxes.push_back(makeRect(10 + 60 * i, 20, 50, 20));
            return boxes;
        };
        AnnotationEditorView& editor = open(std::move(readers));
        editor.hidePrivateDetails();
        EXPECT_FALSE(editor.hideButton()->isEnabled());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !model->redacting(); }, 5000));
        settle();
        EXPECT_EQ(toastText(), QString::fromUtf8(each.toast));
        EXPECT_TRUE(editor.hideButton()->isEnabled());
    }
}

TEST_F(EditorViewTest, TheMenusUndoAndRedoReachTheEditorFromAnyOfItsControls)
{
    EditMenu::install();
    AnnotationEditorView& editor = open();
    editor.show();
    model->add(model->makeAnnotation(Annotation::Shape{Annotation::Shape::Rectangle{makeRect(40, 40, 60, 30)}}));
    for (QWidget* focused : {static_cast<QWidget*>(editor.undoButton()), static_cast<QWidget*>(editor.canvas())}) {
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(model->edit().annotations.empty()) << focused->metaObject()->className();
        QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(model->edit().annotations.size(), 1u) << focused->metaObject()->className();
    }
}

TEST_F(EditorViewTest, WatermarkKeyBringsThePresetsBackgroundAndLeavesIt)
{
    const Watermark preset = presetWithBackground();
    prefs().setWatermarkPresets(WatermarkPresets({preset}, preset.id));
    AnnotationEditorView& editor = open();
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));

    QTest::keyClick(&editor, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(model->watermark());
    EXPECT_EQ(model->watermark()->id, preset.id);
    EXPECT_EQ(model->backdrop(), preset.backdrop);
    EXPECT_TRUE(editor.backdropBar() && editor.backdropBar()->isVisibleTo(&editor));
    EXPECT_TRUE(editor.watermarkBar() && editor.watermarkBar()->isVisibleTo(&editor));
    EXPECT_TRUE(editor.watermarkToggle()->isChecked());

    QTest::keyClick(&editor, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(model->watermark());
    EXPECT_EQ(model->backdrop(), preset.backdrop);
    EXPECT_FALSE(editor.watermarkBar());
    EXPECT_TRUE(editor.backdropBar());
}

TEST_F(EditorViewTest, BackgroundKeyTurnsOnTheSavedBackgroundNotThePresets)
{
    Backdrop mine = Backdrop::standard;
    mine.fill = Backdrop::Fill::solid(0x336699);
    mine.padding = 12;
    prefs().setBackdrop(mine);
    const Watermark preset = presetWithBackground();
    prefs().setWatermarkPresets(WatermarkPresets({preset}, preset.id));
    AnnotationEditorView& editor = open();
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));

    editor.toggleWatermark();
    ASSERT_EQ(model->backdrop(), preset.backdrop);
    QTest::keyClick(&editor, Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(model->backdrop());
    EXPECT_FALSE(editor.backdropBar());
    EXPECT_FALSE(editor.backgroundToggle()->isChecked());
    QTest::keyClick(&editor, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(model->backdrop(), mine);
    EXPECT_TRUE(editor.backgroundToggle()->isChecked());
}

TEST_F(EditorViewTest, PinLeavesTheWatermarkOutUnlessPinsCarryIt)
{
    AnnotationEditorView& editor = open();
    Watermark mark = Watermark::signature("Ada");
    mark.text = "Made with care";
    model->setWatermark(mark);
    const QImage bare = *model->result(false);
    const QImage marked = *model->result(true);
    ASSERT_NE(bare, marked);

    prefs().setWatermarkOnPins(false);
    editor.pin();
    editor.copy();
    prefs().setWatermarkOnPins(true);
    editor.pin();
    ASSERT_EQ(log.pinned.size(), 2u);
    ASSERT_EQ(log.copied.size(), 1u);
    EXPECT_EQ(log.pinned[0], bare);
    EXPECT_EQ(log.copied[0], marked);
    EXPECT_EQ(log.pinned[1], marked);
}

TEST_F(EditorViewTest, CommandsHandTheirPictureOnOnlyWhenThereIsOne)
{
    AnnotationEditorView& editor = open();
    editor.exportPng();
    editor.saveProject();
    ASSERT_EQ(log.saved.size(), 1u);
    EXPECT_EQ(log.saved[0].size(), QSize(400, 200));
    EXPECT_EQ(log.projects, 1);
}

TEST_F(EditorViewTest, CropResetClearsTheCropAsOneUndoableStep)
{
    AnnotationEditorView& editor = open();
    model->setTool(AnnotationTool::crop);
    EXPECT_TRUE(editor.cropBar()->isVisibleTo(&editor));
    EXPECT_FALSE(editor.cropReset()->isEnabled());
    model->setCrop(makeRect(20, 20, 200, 100));
    ASSERT_TRUE(editor.cropReset()->isEnabled());

    editor.cropReset()->click();
    EXPECT_FALSE(model->edit().crop);
    EXPECT_FALSE(editor.cropReset()->isEnabled());
    EXPECT_TRUE(editor.undoButton()->isEnabled());
    editor.undoButton()->click();
    EXPECT_EQ(model->edit().crop, std::optional<Rect>(makeRect(20, 20, 200, 100)));

    editor.cropDone()->click();
    EXPECT_EQ(model->tool(), AnnotationTool::select);
    EXPECT_FALSE(editor.cropBar()->isVisibleTo(&editor));
}

TEST_F(EditorViewTest, UndoAndRedoFollowTheStacks)
{
    AnnotationEditorView& editor = open();
    EXPECT_FALSE(editor.undoButton()->isEnabled());
    EXPECT_FALSE(editor.redoButton()->isEnabled());
    model->add(model->makeAnnotation(Annotation::Shape{Annotation::Shape::Rectangle{makeRect(5, 5, 40, 40)}}));
    EXPECT_TRUE(editor.undoButton()->isEnabled());
    editor.undoButton()->click();
    EXPECT_TRUE(editor.redoButton()->isEnabled());
    model->add(model->makeAnnotation(Annotation::Shape{Annotation::Shape::Rectangle{makeRect(9, 9, 40, 40)}}));
    EXPECT_FALSE(editor.redoButton()->isEnabled());
}

TEST_F(EditorViewTest, RetypeStatusReadsThenSaysNoTextFound)
{
    QSemaphore release;
    AnnotationModel::Readers readers;
    readers.lines = [&release](const QImage&) {
        release.acquire();
        return std::vector<ScreenshotLine>{};
    };
    AnnotationEditorView& editor = open(std::move(readers));
    model->setTool(AnnotationTool::retext);
    EXPECT_TRUE(editor.retypeBar()->isVisibleTo(&editor));
    EXPECT_EQ(editor.retypeStatus()->text(), "Reading the text in the picture…");
    release.release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !model->readingText(); }, 5000));
    EXPECT_EQ(editor.retypeStatus()->text(), "No text found in this picture.");
}

TEST_F(EditorViewTest, EveryToolHasAPictureOfItsOwn)
{
    AnnotationEditorView& editor = open();
    std::set<QByteArray> pictures;
    for (AnnotationTool tool : AnnotationTools::allCases()) {
        QAbstractButton* segment = editor.toolPicker()->segment(int(tool));
        ASSERT_NE(segment, nullptr);
        const QImage picture = segment->icon().pixmap(QSize(32, 32)).toImage();
        ASSERT_FALSE(picture.isNull()) << AnnotationTools::rawValue(tool);
        pictures.insert(QByteArray(reinterpret_cast<const char*>(picture.constBits()), int(picture.sizeInBytes())));
        EXPECT_EQ(segment->toolTip(), QString::fromUtf8(AnnotationTools::title(tool).data()));
    }
    EXPECT_EQ(pictures.size(), AnnotationTools::allCases().size());
}

TEST_F(EditorViewTest, TheChosenColourCarriesTheRingAndItsName)
{
    AnnotationEditorView& editor = open();
    model->setColor(AnnotationModel::palette()[4]);
    for (std::size_t i = 0; i < editor.swatches().size(); ++i)
        EXPECT_EQ(editor.swatches()[i]->ringed(), i == 4) << i;
    EXPECT_EQ(editor.swatches()[4]->accessibleName(), "Blue, chosen");
    EXPECT_EQ(editor.swatches()[7]->accessibleName(), "White");
    editor.swatches()[1]->click();
    EXPECT_EQ(model->color(), AnnotationModel::palette()[1]);
    EXPECT_EQ(editor.swatches()[1]->accessibleName(), "Orange, chosen");
}

TEST_F(EditorViewTest, KeysReachTheirCommandsAndReturnComesLast)
{
    AnnotationEditorView& editor = open();
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    QTest::keyClick(editor.canvas(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(log.copied.size(), 1u);
    QTest::keyClick(editor.canvas(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(log.projects, 1);
    model->add(model->makeAnnotation(Annotation::Shape{Annotation::Shape::Rectangle{makeRect(5, 5, 40, 40)}}));
    QTest::keyClick(editor.canvas(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(model->edit().annotations.empty());
    QTest::keyClick(editor.canvas(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(model->edit().annotations.size(), 1u);
    QTest::keyClick(editor.canvas(), Qt::Key_Return);
    EXPECT_EQ(log.closed, 1);
    EXPECT_EQ(log.copied.size(), 2u);
}

TEST_F(EditorViewTest, EveryTextFollowsTheLanguage)
{
    AnnotationEditorView& editor = open();
    model->setTool(AnnotationTool::crop);
    LanguageScope german("de");
    EXPECT_EQ(editor.doneButton()->text(), "Fertig");
    EXPECT_EQ(editor.exportButton()->text(), "PNG exportieren …");
    EXPECT_EQ(editor.pinButton()->toolTip(), "Auf dem Bildschirm anheften");
    EXPECT_EQ(editor.toolPicker()->segment(int(AnnotationTool::crop))->toolTip(), "Zuschneiden (C)");
    EXPECT_EQ(editor.sizePicker()->itemText(2), "Groß");
    EXPECT_EQ(editor.cropReset()->text(), "Zurücksetzen");
}

} // namespace
} // namespace quillmere
