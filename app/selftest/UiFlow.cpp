#include "app/selftest/UiFlow.h"

#include "app/base/Preferences.h"
#include "app/capture/CaptureController.h"
#include "app/capture/ScreenCapturer.h"
#include "app/capture/SelectionSession.h"
#include "app/clipboard/ClipboardService.h"
#include "app/selftest/PreferenceKeeper.h"
#include "app/selftest/ScreenCaptureCheck.h"
#include "app/selftest/SelfTestPasteboard.h"
#include "app/selftest/SelfTestPictures.h"
#include "app/selftest/UiFlowSteps.h"
#include "core/capture/RectMath.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/Permissions.h"

#include <QApplication>
#include <QTimer>

#include <cmath>
#include <memory>

namespace quillmere::SelfTest {

namespace {

// Closes what the flow opened on every way out, and frees it before the
// controller behind it goes.
class ClosingGuard {
public:
    explicit ClosingGuard(CaptureController& controller) : controller_(controller) {}
    ~ClosingGuard()
    {
        controller_.closeEverythingForTesting();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ClosingGuard(const ClosingGuard&) = delete;
    ClosingGuard& operator=(const ClosingGuard&) = delete;

private:
    CaptureController& controller_;
};

// The screens frozen on a later turn, as a capture does; none when
// freezing failed or did not end in time.
std::vector<desktop::ScreenShot> freeze(const UiFlowRig& rig)
{
    struct Frozen {
        bool done = false;
        std::vector<desktop::ScreenShot> shots;
    };
    auto frozen = std::make_shared<Frozen>();
    QTimer::singleShot(0, QCoreApplication::instance(), [frozen, screens = rig.screens] {
        try {
            frozen->shots = screenCapturer::capture(screens());
        } catch (const std::exception&) {
            frozen->shots.clear();
        }
        frozen->done = true;
    });
    rig.sinks.wait(20, [frozen] { return frozen->done; });
    return frozen->done ? frozen->shots : std::vector<desktop::ScreenShot>{};
}

void run(const UiFlowRig& rig)
{
    const Sinks& sinks = rig.sinks;
    const PasteboardKeeper pasteboard;

    std::unique_ptr<ClipboardService> service;
    try {
        service = std::make_unique<ClipboardService>(std::make_unique<ClipStore>(rig.folder / "UIHistory"),
                                                     Preferences::shared());
    } catch (const std::exception&) {
        sinks.check(false, "UI flow history store");
        return;
    }
    CaptureController controller(service.get());
    const ClosingGuard closing(controller);

    const std::vector<desktop::ScreenShot> shots = freeze(rig);
    if (shots.empty()) {
        sinks.check(false, "freeze screens for the overlay");
        return;
    }
    const double scale = shots.front().screen.backingScale;

    const std::optional<Selection> chosen = overlayOnEveryScreen(rig, shots);
    if (!chosen) {
        sinks.check(false, "selection delivered");
        return;
    }
    windowTarget(rig, shots);
    delivery(rig, controller, service->store(), *chosen, scale);
    rememberedArea(rig, controller, shots, scale);
    editorStage(rig, controller, service->store(), shots.front().screen, scale);
}

} // namespace

UiStages UiStages::shipped()
{
    return UiStages{&SelfTest::driveCanvas, &SelfTest::scrollingFlow, &SelfTest::recordingFlow, &SelfTest::typingFlow};
}

UiFlowRig UiFlowRig::shipped(const Sinks& sinks, const std::filesystem::path& folder)
{
    UiFlowRig rig;
    rig.sinks = sinks;
    rig.folder = folder;
    rig.mayRecordScreen = [] { return desktop::Permissions::shared().screenRecordingPreflight(); };
    rig.screenLocked = &sessionLocked;
    rig.screens = [] { return desktop::screens::all(); };
    rig.stages = UiStages::shipped();
    rig.captureLastArea = [](CaptureController& controller) { controller.captureLastArea(); };
    return rig;
}

void uiFlow(const UiFlowRig& rig)
{
    if (!rig.mayRecordScreen()) {
        rig.sinks.skip("UI flow", "no screen recording permission");
        return;
    }
    if (rig.screenLocked()) {
        rig.sinks.skip("UI flow", "the screen is locked");
        return;
    }
    // The user's remembered area, editor choices and capture switches come
    // back whatever happens; the flow and the stages it hands over to change
    // them.
    Preferences& preferences = Preferences::shared();
    SettingsKeeper kept(preferences);
    kept.keep("capture.lastArea", &Preferences::lastArea, &Preferences::setLastArea)
        .keep("editor.tool", &Preferences::editorTool, &Preferences::setEditorTool)
        .keep("editor.color", &Preferences::editorColor, &Preferences::setEditorColor)
        .keep("editor.size", &Preferences::editorSize, &Preferences::setEditorSize)
        .keep("editor.textPoints", &Preferences::editorTextPoints, &Preferences::setEditorTextPoints)
        .keep("capture.openEditor", &Preferences::captureOpenEditor, &Preferences::setCaptureOpenEditor)
        .keep("capture.preview", &Preferences::capturePreview, &Preferences::setCapturePreview)
        .keep("capture.copy", &Preferences::captureCopy, &Preferences::setCaptureCopy)
        .keep("capture.history", &Preferences::captureToHistory, &Preferences::setCaptureToHistory)
        .keep("capture.save", &Preferences::captureSave, &Preferences::setCaptureSave);
    // The delivered capture takes the thumbnail road whatever the user
    // chose: on the pasteboard, in the history, in a preview, and not into
    // the user's capture folder.
    preferences.setCaptureOpenEditor(false);
    preferences.setCapturePreview(true);
    preferences.setCaptureCopy(true);
    preferences.setCaptureToHistory(true);
    preferences.setCaptureSave(false);
    run(rig);
}

void uiFlow(const Sinks& sinks, const std::filesystem::path& folder)
{
    uiFlow(UiFlowRig::shipped(sinks, folder));
}

namespace uiFlowParts {

void pause(const Sinks& sinks, double seconds)
{
    sinks.wait(seconds, [] { return false; });
}

std::vector<SelectionWindow*> shownOverlays()
{
    std::vector<SelectionWindow*> shown;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* overlay = qobject_cast<SelectionWindow*>(window); overlay && overlay->isVisible())
            shown.push_back(overlay);
    return shown;
}

std::optional<QImage> pastedPicture()
{
    const auto data = desktop::Pasteboard::general().data(desktop::pasteboardType::png);
    if (!data)
        return std::nullopt;
    QImage picture = QImage::fromData(*data, "PNG");
    if (picture.isNull())
        return std::nullopt;
    return picture;
}

Rect testArea()
{
    return makeRect(uiScene::areaX, uiScene::areaY, uiScene::areaWidth, uiScene::areaHeight);
}

} // namespace uiFlowParts

} // namespace quillmere::SelfTest
