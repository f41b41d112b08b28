#include "SuiteFixture.h"

#include "app/base/Preferences.h"
#include "app/capture/CaptureController.h"
#include "app/capture/CapturePins.h"
#include "app/capture/SelectionSession.h"
#include "app/editor/AnnotationModel.h"
#include "app/kit/FloatingPanel.h"
#include "app/selftest/UiFlowRig.h"
#include "core/capture/RectMath.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/Backend.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "tests/support/LiveX.h"

#include <QApplication>
#include <QMouseEvent>

#include <fstream>

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::LineRecorder;

// What the user had before the run: a remembered area on the second
// screen, editor choices of their own and something copied.
struct UserState {
    std::optional<LastArea> lastArea;
    QString tool;
    int color = 0;
    QString size;
    int textPoints = 0;
    SelfTest::SavedPasteboard pasteboard;

    static UserState now()
    {
        Preferences& p = Preferences::shared();
        return {p.lastArea(), p.editorTool(), p.editorColor(), p.editorSize(), p.editorTextPoints(),
                SelfTest::savePasteboard()};
    }
    friend bool operator==(const UserState&, const UserState&) = default;
};

UserState seedUser()
{
    Preferences& p = Preferences::shared();
    p.setLastArea(LastArea{desktop::screens::all().back().displayID, makeRect(30, 40, 320, 180)});
    p.setEditorTool(QStringLiteral("pen"));
    p.setEditorColor(3);
    p.setEditorSize(QStringLiteral("large"));
    p.setEditorTextPoints(28);
    testing::seedUser(p);
    return UserState::now();
}

// Windows of the flow still on screen after it.
std::vector<std::string> shownFlowWindows()
{
    std::vector<std::string> shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (qobject_cast<SelectionWindow*>(window))
            shown.push_back("overlay");
        else if (window->windowTitle() == QStringLiteral("Annotate"))
            shown.push_back("editor");
    }
    return shown;
}

// The overlay drops every mouse-up, as a view that lost its release handling would.
class SwallowMouseUp final : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::MouseButtonRelease; }
};

struct UiFlowFixture {
    testing::TempDir work;
    LineRecorder recorder;
    std::vector<std::string> handedOver;

    UiFlowFixture()
    {
        if (desktop::backend() != desktop::Backend::sim)
            return;
        desktop::SimDesktop::shared().reset();
        const desktop::Screen first = desktop::screens::all().front();
        desktop::SimDesktop::shared().movePointer({first.frame.midX(), first.frame.midY()});
    }

    SelfTest::UiFlowRig rig()
    {
        SelfTest::UiFlowRig rig = SelfTest::UiFlowRig::shipped(recorder.sinks(), work.path());
        // Stand-ins that note what they were handed and change the editor
        // memory as the canvas drive does.
        rig.stages.driveCanvas = [this](const SelfTest::Sinks&, QWidget& window, AnnotationModel& model,
                                        const std::filesystem::path& folder) {
            handedOver.push_back("canvas " + std::string(window.isVisible() ? "shown" : "hidden") +
                                 (model.backdrop() ? " with background" : "") +
                                 (folder == work.path() ? " in the work folder" : ""));
            Preferences::shared().setEditorTool(QStringLiteral("select"));
            Preferences::shared().setEditorColor(5);
            Preferences::shared().setEditorSize(QStringLiteral("small"));
        };
        rig.stages.scrollingFlow = [this](const SelfTest::Sinks&, CaptureController& controller,
                                          const desktop::Screen& screen, ClipStore& store) {
            handedOver.push_back("scrolling " + std::to_string(controller.editors().size()) + " editors, " +
                                 std::to_string(store.items(ClipFilter::image, "", 200).size()) + " captures" +
                                 (screen == desktop::screens::all().front() ? ", first screen" : ""));
        };
        rig.stages.recordingFlow = [this](const SelfTest::Sinks&, CaptureController& controller,
                                          const desktop::Screen& screen, const std::filesystem::path&) {
            handedOver.push_back("recording " + std::to_string(controller.pins().pins().size()) + " pins" +
                                 (screen == desktop::screens::all().front() ? ", first screen" : ""));
            controller.pins().pin(QImage(40, 40, QImage::Format_RGBA8888), 1);
        };
        rig.stages.typingFlow = [this](const SelfTest::Sinks&) { handedOver.push_back("typing"); };
        return rig;
    }
};

TEST(UiFlow, DrivesTheCaptureWindowsHandsOverInOrderAndLeavesTheUserAsTheyWere)
{
    UiFlowFixture f;
    const UserState before = seedUser();
    SelfTest::uiFlow(f.rig());

    EXPECT_TRUE(f.recorder.failures().empty()) << f.recorder.all();
    // Prefixes of the lines, in order; values in brackets are the sim's two
    // screens and the first one's scale of 2.
    const std::vector<std::string> expected{
        "PASS  selection overlay covers every screen (2)",
        "PASS  each overlay sits exactly on its screen",
        "PASS  overlay goes away after selecting",
        "PASS  overlay survives events after its session ended (2)",
        "PASS  window selection uses the click location without a prior mouse move",
        "PASS  area capture is on the clipboard at full resolution (800×500)",
        "PASS  clipboard copy is marked so it is not recorded twice",
        "PASS  area capture is in the history",
        "PASS  preview thumbnail appears",
        "PASS  preview sits in the bottom-left corner",
        "PASS  the captured area is remembered",
        "PASS  the overlay shows the last area",
        "PASS  Return in the overlay takes the last area again",
        "PASS  Capture Last Area takes the same area without asking (800×500)",
        "PASS  annotation editor opens",
        "PASS  editor is a usable size (",
        "PASS  the editor shows the background around the picture",
        "PASS  pinned picture floats on screen",
        "PASS  a pin dragged to the other screen stays the same size there (1x screen, ",
        "PASS  and is drawn at that screen's resolution (",
        "PASS  every Quillmere window closes",
    };
    ASSERT_EQ(f.recorder.lines.size(), expected.size()) << f.recorder.all();
    for (std::size_t index = 0; index < expected.size(); ++index)
        EXPECT_EQ(f.recorder.lines[index].rfind(expected[index], 0), 0u) << f.recorder.lines[index];

    // The same area captured twice from the same frozen scene is one entry.
    EXPECT_EQ(f.handedOver, (std::vector<std::string>{"canvas shown in the work folder",
                                                       "scrolling 0 editors, 1 captures, first screen",
                                                       "recording 0 pins, first screen", "typing"}));
    for (const char* picture : {"ui-editor.png", "ui-editor-backdrop.png"}) {
        const QImage read(QString::fromStdString((f.work.path() / picture).string()));
        EXPECT_GE(read.width(), 900) << picture;
    }
    EXPECT_TRUE(std::filesystem::exists(f.work.path() / "UIHistory" / "History.sqlite"));
    EXPECT_TRUE(UserState::now() == before) << "remembered area, editor choices and pasteboard come back";
    EXPECT_TRUE(shownFlowWindows().empty());
}

TEST(UiFlow, CapturesTakeTheThumbnailRoadWhateverTheUserChoseAndTheChoiceComesBack)
{
    UiFlowFixture f;
    seedUser();
    Preferences& p = Preferences::shared();
    // Every capture opens the editor, and nothing goes to the pasteboard,
    // the history or a thumbnail; what there is goes into a folder.
    p.setCaptureOpenEditor(true);
    p.setCapturePreview(false);
    p.setCaptureCopy(false);
    p.setCaptureToHistory(false);
    p.setCaptureSave(true);
    const testing::Untouched before(p.defaults().filePath().parent_path());
    SelfTest::uiFlow(f.rig());
    EXPECT_TRUE(f.recorder.failures().empty()) << f.recorder.all();
    for (const char* line : {"PASS  area capture is on the clipboard at full resolution", "PASS  area capture is in the history",
                             "PASS  preview thumbnail appears", "PASS  preview sits in the bottom-left corner"})
        EXPECT_TRUE(f.recorder.has(line)) << line;
    EXPECT_TRUE(before.same()) << "the user's capture switches and pasteboard come back";
    EXPECT_TRUE(p.captureOpenEditor());
    EXPECT_FALSE(p.capturePreview());
    EXPECT_TRUE(shownFlowWindows().empty());
    p.setCaptureOpenEditor(false);
    p.setCapturePreview(true);
    p.setCaptureCopy(true);
    p.setCaptureToHistory(true);
    p.setCaptureSave(false);
}

TEST(UiFlow, ABrokenPieceFailsItsNamedCheckAndTheUserStillGetsEverythingBack)
{
    struct Case {
        const char* what;
        std::function<void(SelfTest::UiFlowRig&, const std::filesystem::path& folder)> breakIt;
        std::vector<std::string> failures;
        // A line that shows how far the flow went.
        std::string last;
    };
    auto swallow = std::make_shared<SwallowMouseUp>();
    const std::vector<Case> cases{
        {"an overlay that ignores mouse-up",
         [swallow](SelfTest::UiFlowRig& rig, const std::filesystem::path&) {
             rig.overlayOpened = [swallow](SelectionSession& session) {
                 for (SelectionView* view : session.viewsForTesting())
                     view->installEventFilter(swallow.get());
             };
         },
         {"FAIL  overlay goes away after selecting", "FAIL  selection delivered"},
         "FAIL  selection delivered"},
        {"Capture Last Area that delivers nothing",
         [](SelfTest::UiFlowRig& rig, const std::filesystem::path&) { rig.captureLastArea = [](CaptureController&) {}; },
         {"FAIL  Capture Last Area takes the same area without asking (0×0)",
          "FAIL  a capture on the pasteboard for the editor"},
         "PASS  every Quillmere window closes"},
        {"a history folder that is a file",
         [](SelfTest::UiFlowRig&, const std::filesystem::path& folder) {
             std::ofstream(folder / "UIHistory") << "not a folder";
         },
         {"FAIL  UI flow history store"},
         "FAIL  UI flow history store"},
        {"screens that cannot be frozen",
         [](SelfTest::UiFlowRig& rig, const std::filesystem::path&) {
             rig.screens = [] { return std::vector<desktop::Screen>{}; };
         },
         {"FAIL  freeze screens for the overlay"},
         "FAIL  freeze screens for the overlay"},
        {"no permission to record the screen",
         [](SelfTest::UiFlowRig& rig, const std::filesystem::path&) { rig.mayRecordScreen = [] { return false; }; },
         {},
         "SKIP  UI flow: no screen recording permission"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiFlowFixture f;
        const UserState before = seedUser();
        SelfTest::UiFlowRig rig = f.rig();
        c.breakIt(rig, f.work.path());
        SelfTest::uiFlow(rig);
        ASSERT_FALSE(f.recorder.lines.empty());
        EXPECT_EQ(f.recorder.failures(), c.failures) << f.recorder.all();
        EXPECT_EQ(f.recorder.lines.back(), c.last) << f.recorder.all();
        EXPECT_TRUE(UserState::now() == before) << "remembered area, editor choices and pasteboard come back";
        EXPECT_TRUE(shownFlowWindows().empty());
    }
}

// On a real X server with a window manager: real grabs, a real keyboard
// focus and one screen.
TEST(UiFlowLiveChild, TheCaptureWindowsWorkOnAnXServer)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    ASSERT_EQ(desktop::backend(), desktop::Backend::live);
    UiFlowFixture f;
    const UserState before = seedUser();
    SelfTest::uiFlow(f.rig());
    EXPECT_TRUE(f.recorder.failures().empty()) << f.recorder.all();
    EXPECT_TRUE(f.recorder.has("SKIP  pin on a second screen: one screen")) << f.recorder.all();
    EXPECT_TRUE(f.recorder.has("PASS  every Quillmere window closes")) << f.recorder.all();
    EXPECT_EQ(f.handedOver.size(), 4u) << f.recorder.all();
    EXPECT_TRUE(UserState::now() == before);
}

TEST(UiFlowLive, TheFlowRunsUnderXvfbWithAWindowManager)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    const testing::XServer server({QSize(1440, 900), true});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const testing::ChildRun child = testing::runLiveChild(server, "UiFlowLiveChild.*", 90000);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere
