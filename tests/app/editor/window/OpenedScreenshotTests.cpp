#include "EditorTestSupport.h"

#include "app/base/AppPaths.h"
#include "app/capture/CaptureController.h"
#include "app/editor/AnnotationEditorView.h"
#include "app/editor/AnnotationWindowController.h"
#include "app/main/AppDelegate.h"
#include "tests/support/TestEnvironment.h"

#include <fstream>

namespace quillmere {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Files the desktop hands the running app reach the editor.
TEST_F(EditorTest, OpenedEditableScreenshotsOpenTheEditorAndBadOnesDoNot)
{
    fs::remove_all(AppPaths::dataFolder());
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    CaptureController& capture = *delegate.captureController();

    TempDir dir;
    const fs::path good = dir.path() / "Quillmere shot.quillmere";
    capture.setScreenshotPanels({[&good](const ScreenshotPanels::SaveRequest&) { return std::optional(good); }, {}});
    capture.annotate(samplePicture(), 2, std::nullopt, std::nullopt);
    capture.editors().front()->view()->saveProject();
    capture.editors().front()->window()->close();
    ASSERT_TRUE(capture.editors().empty());
    const fs::path bad = dir.path() / "damaged.marlind";
    std::ofstream(bad) << "bplist00 damaged";

    delegate.openFiles({bad});
    EXPECT_TRUE(capture.editors().empty());
    EXPECT_EQ(toastText(), "Could not open screenshot.");

    delegate.openFiles({good});
    ASSERT_EQ(capture.editors().size(), 1u);
    QWidget* window = capture.editors().front()->window();
    EXPECT_EQ(window->windowTitle(), "Annotate");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(capture.editorModelsForTesting().front()->scale(), 2);
    window->close();
    settle();
}

} // namespace
} // namespace quillmere
