#include "EditorTestSupport.h"

#include "app/base/Preferences.h"
#include "app/capture/CaptureController.h"
#include "app/capture/CaptureDelivery.h"
#include "app/capture/CapturePins.h"
#include "app/capture/PinnedImage.h"
#include "app/editor/AnnotationEditorView.h"
#include "app/editor/AnnotationWindowController.h"
#include "app/kit/BitmapImage.h"
#include "core/support/ImageCodec.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QTest>

#include <fstream>

namespace quillmere {
namespace {

using namespace testing;
namespace fs = std::filesystem;

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string pngBytes(const QImage& picture)
{
    const image::Bytes png = image::encodePng(toBitmap(picture));
    return {png.begin(), png.end()};
}

class HandOffTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        controller.setScreenshotPanels({
            [this](const ScreenshotPanels::SaveRequest& request) {
                requests.push_back(request);
                return answer;
            },
            [this](const fs::path&) { return answer; },
        });
    }
    void TearDown() override
    {
        while (!controller.editors().empty())
            controller.editors().front()->window()->close();
        settle();
        EditorTest::TearDown();
    }

    TempDir dir;
    CaptureController controller;
    std::vector<ScreenshotPanels::SaveRequest> requests;
    std::optional<fs::path> answer;
};

TEST_F(HandOffTest, BadFilesSaySoAndOpenNothing)
{
    writeAll(dir.path() / "damaged.quillmere", "bplist00 not really");
    writeAll(dir.path() / "picture.quillmere", pngBytes(samplePicture()));
    writeAll(dir.path() / "empty.png", "");
    const fs::path files[] = {dir.path() / "damaged.quillmere", dir.path() / "picture.quillmere",
                              dir.path() / "empty.png", dir.path() / "missing.png", dir.path()};
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        dropToast();
        controller.openScreenshot(file);
        EXPECT_TRUE(controller.editors().empty());
        EXPECT_EQ(toastText(), "Could not open screenshot.");
    }
}

TEST_F(HandOffTest, APngOfAnyCaseOpensAtScaleOne)
{
    writeAll(dir.path() / "shot.PNG", pngBytes(samplePicture(320, 160)));
    controller.openScreenshot(dir.path() / "shot.PNG");
    ASSERT_EQ(controller.editorModelsForTesting().size(), 1u);
    const AnnotationModel& model = *controller.editorModelsForTesting().front();
    EXPECT_EQ(model.image().size(), QSize(320, 160));
    EXPECT_EQ(model.scale(), 1);
    EXPECT_TRUE(controller.editors().front()->window()->isVisible());
}

TEST_F(HandOffTest, SavedScreenshotsOpenWithTheirEditsAndSaveToTheSameBytes)
{
    controller.annotate(samplePicture(), 2, std::nullopt, std::nullopt);
    AnnotationModel& first = *controller.editorModelsForTesting().front();
    first.add(first.makeAnnotation(Annotation::Shape{Annotation::Shape::Rectangle{makeRect(10, 10, 80, 40)}}));
    first.setCrop(makeRect(0, 0, 300, 150));

    answer = dir.path() / "Quillmere shot.quillmere";
    controller.editors().front()->view()->saveProject();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, ScreenshotPanels::SaveRequest::Kind::editable);
    EXPECT_TRUE(requests[0].name.endsWith(".quillmere"));
    EXPECT_EQ(requests[0].message,
              "Editable files include the original, even under redactions and outside the crop. Export PNG to share.");
    const std::string written = readAll(*answer);
    ASSERT_FALSE(written.empty());

    controller.openScreenshot(*answer);
    ASSERT_EQ(controller.editorModelsForTesting().size(), 2u);
    AnnotationModel& reopened = *controller.editorModelsForTesting()[1];
    EXPECT_EQ(reopened.scale(), 2);
    EXPECT_EQ(reopened.edit(), first.edit());
    EXPECT_TRUE(reopened.undoStack().empty());

    answer = dir.path() / "again.quillmere";
    controller.saveProject(reopened);
    EXPECT_EQ(readAll(*answer), written);
}

TEST_F(HandOffTest, ASaveThatFailsSaysSoAndLeavesNoFile)
{
    controller.annotate(samplePicture(), 1, std::nullopt, std::nullopt);
    answer = dir.path() / "missing folder" / "shot.quillmere";
    controller.saveProject(*controller.editorModelsForTesting().front());
    EXPECT_EQ(toastText(), "Could not save screenshot.");
    EXPECT_FALSE(fs::exists(*answer));
}

TEST_F(HandOffTest, ExportProposesAPngNameAndWritesTheFile)
{
    answer = dir.path() / "export.png";
    controller.saveWithPanel(image::encodePng(toBitmap(samplePicture())));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, ScreenshotPanels::SaveRequest::Kind::png);
    EXPECT_TRUE(requests[0].name.endsWith(".png"));
    EXPECT_TRUE(requests[0].message.isEmpty());
    EXPECT_EQ(readAll(*answer), pngBytes(samplePicture()));

    answer.reset();
    controller.saveWithPanel(image::encodePng(toBitmap(samplePicture())));
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(HandOffTest, EditorsAreListedInOrderUntilTheyClose)
{
    controller.annotate(samplePicture(100, 100), 1, std::nullopt, std::nullopt);
    controller.annotate(samplePicture(200, 100), 1, std::nullopt, std::nullopt);
    controller.annotate(samplePicture(300, 100), 1, std::nullopt, std::nullopt);
    auto widths = [this] {
        std::vector<int> found;
        for (AnnotationModel* model : controller.editorModelsForTesting())
            found.push_back(model->image().width());
        return found;
    };
    EXPECT_EQ(widths(), (std::vector<int>{100, 200, 300}));
    controller.editors()[1]->window()->close();
    EXPECT_EQ(widths(), (std::vector<int>{100, 300}));
    controller.editors()[0]->view()->done();
    EXPECT_EQ(widths(), (std::vector<int>{300}));
    settle();
}

TEST_F(HandOffTest, AWatermarkedCaptureOpensBareWithItsPartsEditable)
{
    CaptureTaken taken;
    taken.picture = samplePicture(200, 100);
    taken.backdrop = Backdrop::standard;
    taken.watermark = Watermark::signature("Ada");
    taken.context = WatermarkContext{1.6e9, "Asia/Tokyo", std::string("Ada"), std::nullopt, std::nullopt};
    controller.annotate(samplePicture(260, 160), 2, taken, std::nullopt);
    const AnnotationModel& marked = *controller.editorModelsForTesting().back();
    EXPECT_EQ(marked.image().size(), QSize(200, 100));
    EXPECT_EQ(marked.backdrop(), taken.backdrop);
    EXPECT_EQ(marked.watermark(), taken.watermark);
    EXPECT_EQ(marked.watermarkContext(), taken.context);

    taken.watermark.reset();
    controller.annotate(samplePicture(260, 160), 2, taken, std::nullopt);
    const AnnotationModel& flat = *controller.editorModelsForTesting().back();
    EXPECT_EQ(flat.image().size(), QSize(260, 160));
    EXPECT_FALSE(flat.backdrop());
    EXPECT_FALSE(flat.watermark());
}

TEST_F(HandOffTest, ThePinButtonPinsTheEditorsPictureAtItsScale)
{
    controller.annotate(samplePicture(), 2, std::nullopt, std::nullopt);
    controller.editors().front()->view()->pin();
    ASSERT_EQ(controller.pins().pins().size(), 1u);
    // Its text and codes are read in the background; let that end with the test.
    controller.pins().pins().front()->waitForTesting();
    controller.pins().closeAll();
}

TEST_F(HandOffTest, CopyingFromTheEditorSaysCopied)
{
    controller.annotate(samplePicture(), 1, std::nullopt, std::nullopt);
    controller.editors().front()->view()->copy();
    EXPECT_EQ(toastText(), "Copied");
}

TEST_F(HandOffTest, TheCaptureDeliveryOpensTheEditorThroughItsSeam)
{
    Preferences& settings = Preferences::shared();
    const bool open = settings.captureOpenEditor();
    const bool save = settings.captureSave();
    settings.setCaptureOpenEditor(true);
    settings.setCaptureSave(false);
    desktop::Screen screen = *desktop::screens::main();
    screen.backingScale = 2;
    controller.delivery().handOver(samplePicture(), {}, std::nullopt, screen, std::nullopt);
    settings.setCaptureOpenEditor(open);
    settings.setCaptureSave(save);
    ASSERT_EQ(controller.editorModelsForTesting().size(), 1u);
    EXPECT_EQ(controller.editorModelsForTesting().front()->scale(), 2);
}

} // namespace
} // namespace quillmere
