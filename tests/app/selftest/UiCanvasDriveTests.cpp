#include "SuiteFixture.h"

#include "app/capture/CaptureController.h"
#include "app/editor/AnnotationCanvas.h"
#include "app/editor/AnnotationModel.h"
#include "app/editor/AnnotationWindowController.h"
#include "app/selftest/PreferenceKeeper.h"
#include "app/selftest/SelfTestPictures.h"
#include "app/selftest/UiCanvasDrive.h"
#include "platform/desktop/ScreenCapture.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTest>
#include "platform/desktop/sim/SimWindowServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace quillmere {
namespace {

using testing::LineRecorder;
namespace fs = std::filesystem;

// An editor opened the way the live flow opens it, on the run's test
// picture, with the user's editor choices and a copy of theirs around it.
struct CanvasDriveFixture {
    LineRecorder recorder;
    testing::TempDir folder;
    std::unique_ptr<CaptureController> controller;
    Preferences& preferences = Preferences::shared();
    // The next test finds the shared settings as this one did.
    SelfTest::SettingsKeeper sharedSettings{preferences};
    std::string defaultsBefore;
    SelfTest::SavedPasteboard pasteboardBefore;

    CanvasDriveFixture()
    {
        desktop::SimDesktop::shared().reset();
        keepEditorMemory(sharedSettings);
        preferences.setEditorTool(QStringLiteral("pen"));
        preferences.setEditorColor(3);
        preferences.setEditorSize(QStringLiteral("large"));
        desktop::PasteboardItem item;
        item.setString(desktop::pasteboardType::string, "the user's own copy");
        desktop::Pasteboard::general().clearContents();
        desktop::Pasteboard::general().writeItems({item});
        defaultsBefore = testing::readFile(defaultsFile());
        pasteboardBefore = SelfTest::savePasteboard();

        controller = std::make_unique<CaptureController>();
        controller->annotate(*SelfTest::makeImage(1200, 700, "Invoice total 4,280 USD"), 2, std::nullopt, std::nullopt);
        QTest::qWait(50);
    }
    ~CanvasDriveFixture()
    {
        controller->closeEverythingForTesting();
        QTest::qWait(20);
    }

    fs::path defaultsFile() const { return preferences.defaults().filePath(); }
    QWidget& window() const { return *controller->editors().front()->window(); }
    AnnotationModel& model() const { return *controller->editorModelsForTesting().front(); }

    SelfTest::CanvasDriveRig rig()
    {
        return SelfTest::CanvasDriveRig::shipped(recorder.sinks(), window(), model(), folder.path());
    }

    static void keepEditorMemory(SelfTest::SettingsKeeper& kept)
    {
        kept.keep("editor.tool", &Preferences::editorTool, &Preferences::setEditorTool)
            .keep("editor.color", &Preferences::editorColor, &Preferences::setEditorColor)
            .keep("editor.size", &Preferences::editorSize, &Preferences::setEditorSize);
    }

    // Runs the drive inside the editor memory's keeper, as the live flow does.
    void drive(const SelfTest::CanvasDriveRig& rig)
    {
        SelfTest::SettingsKeeper kept(preferences);
        keepEditorMemory(kept);
        SelfTest::driveCanvas(rig);
    }

    // The drive leaves nothing of the user's changed but what the keeper puts back.
    void expectUsersStateBack() const
    {
        EXPECT_EQ(testing::readFile(defaultsFile()), defaultsBefore);
        EXPECT_EQ(SelfTest::savePasteboard(), pasteboardBefore);
    }
};

TEST(UiCanvasDrive, DrawsMovesUndoesCropsAndPicturesTheEditor)
{
    CanvasDriveFixture f;
    f.drive(f.rig());
    EXPECT_EQ(f.recorder.lines, (std::vector<std::string>{
                                    "PASS  dragging on the canvas draws a box",
                                    "PASS  the select tool picks the box up by its edge and moves it",
                                    "PASS  one undo puts the dragged box back",
                                    "PASS  Ctrl+drag moves a mark instead of drawing",
                                    "PASS  dragging with the crop tool chooses a part (" + SelfTest::cropDescription(f.model().edit().crop) + ")",
                                    "PASS  the cropped picture is what Copy hands over",
                                }));
    // The editor as the drive leaves it: one box, cropped, the select tool chosen.
    ASSERT_EQ(f.model().edit().annotations.size(), 1u);
    ASSERT_TRUE(f.model().edit().crop);
    EXPECT_EQ(f.model().tool(), AnnotationTool::select);
    EXPECT_LT(f.model().edit().crop->width(), 1200);

    const QImage picture(QString::fromStdString((f.folder.path() / "ui-editor-crop.png").string()));
    ASSERT_FALSE(picture.isNull());
    // The grab carries the title bar the simulated desktop paints above the window.
    const QSize framed(f.window().width(), f.window().height() + int(desktop::SimWindowServer::titleBarHeight));
    EXPECT_EQ(picture.size(), framed * f.window().devicePixelRatio());
    f.expectUsersStateBack();
}

TEST(UiCanvasDrive, BrokenEditorsFailTheirNamedChecks)
{
    struct Case {
        const char* what;
        std::function<void(SelfTest::CanvasDriveRig&)> breakIt;
        std::vector<std::string> failures;
    };
    const std::vector<Case> cases{
        {"a crop never applied",
         [](SelfTest::CanvasDriveRig& rig) {
             rig.deliver = [deliver = rig.deliver, model = rig.model](QWidget& canvas, QMouseEvent& event) {
                 if (model->tool() != AnnotationTool::crop)
                     deliver(canvas, event);
             };
         },
         {"FAIL  dragging with the crop tool chooses a part (none)", "FAIL  the cropped picture is what Copy hands over"}},
        {"no finished picture",
         [](SelfTest::CanvasDriveRig& rig) { rig.finishedPicture = [](const AnnotationModel&) { return std::nullopt; }; },
         {"FAIL  the cropped picture is what Copy hands over"}},
        {"a finished picture left uncropped",
         [](SelfTest::CanvasDriveRig& rig) {
             rig.finishedPicture = [](const AnnotationModel& model) { return std::optional<QImage>(model.image()); };
         },
         {"FAIL  the cropped picture is what Copy hands over"}},
        {"the window cannot be pictured",
         [](SelfTest::CanvasDriveRig& rig) {
             rig.grabWindow = [](std::uint32_t) -> QImage {
                 throw desktop::ScreenCaptureError(desktop::ScreenCaptureError::Kind::noWindow, "gone");
             };
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CanvasDriveFixture f;
        SelfTest::CanvasDriveRig rig = f.rig();
        c.breakIt(rig);
        f.drive(rig);
        EXPECT_EQ(f.recorder.lines.size(), 6u) << f.recorder.all();
        EXPECT_EQ(f.recorder.failures(), c.failures) << f.recorder.all();
        f.expectUsersStateBack();
    }
}

TEST(UiCanvasDrive, AWindowWithoutACanvasGivesOneFailingLine)
{
    CanvasDriveFixture f;
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* inner = new QWidget;
    new QHBoxLayout(inner);
    inner->layout()->addWidget(new QWidget);
    row->addWidget(inner);
    SelfTest::CanvasDriveRig rig = f.rig();
    rig.window = &window;
    const std::size_t marks = f.model().edit().annotations.size();
    f.drive(rig);
    EXPECT_EQ(f.recorder.lines, std::vector<std::string>{"FAIL  find the editor canvas"});
    EXPECT_EQ(f.model().edit().annotations.size(), marks);
    EXPECT_FALSE(fs::exists(f.folder.path() / "ui-editor-crop.png"));
    f.expectUsersStateBack();
}

TEST(UiCanvasDrive, FindsTheCanvasDeepInTheEditorWindow)
{
    CanvasDriveFixture f;
    AnnotationCanvas* canvas = SelfTest::findCanvas(f.window());
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(canvas->parentWidget(), &f.window()) << "the editor nests it below its own views";
}

TEST(UiCanvasDrive, DescribesACropInWholePixels)
{
    struct Case {
        std::optional<Rect> crop;
        std::string described;
    };
    const std::vector<Case> cases{
        {std::nullopt, "none"},
        {Rect{{10, 20}, {280, 160}}, "280\u00d7160"},
        {Rect{{0.5, 0}, {280.7, 160.2}}, "280\u00d7160"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelfTest::cropDescription(c.crop), c.described);
}

} // namespace
} // namespace quillmere
