#include "app/selftest/UiFlowSteps.h"

#include "app/base/L.h"
#include "app/capture/CaptureController.h"
#include "app/capture/CapturePins.h"
#include "app/capture/CapturePreviews.h"
#include "app/capture/ScreenCapturer.h"
#include "app/editor/AnnotationModel.h"
#include "app/editor/AnnotationWindowController.h"
#include "app/kit/FloatingPanel.h"
#include "app/selftest/ClipboardRig.h"
#include "app/selftest/SelfTestPictures.h"

#include <QFile>
#include <QPixmap>
#include <QTimer>

#include <cmath>
#include <memory>

namespace quillmere::SelfTest {

namespace {

using namespace uiFlowParts;

// The shown editor window of this controller titled as the editor.
QWidget* editorWindow(const CaptureController& controller)
{
    for (const auto& editor : controller.editors())
        if (QWidget* window = editor->window(); window && window->isVisible() && window->windowTitle() == L("Annotate"))
            return window;
    return nullptr;
}

// The window's picture, taken on a later turn and written as PNG; a grab
// or write that fails leaves no file and changes no result.
void pictureWindow(const Sinks& sinks, QWidget& window, const std::filesystem::path& file)
{
    auto done = std::make_shared<bool>(false);
    const auto number = static_cast<std::uint32_t>(window.winId());
    QTimer::singleShot(0, QCoreApplication::instance(), [done, number, file] {
        try {
            if (const auto png = pngData(screenCapturer::capture(number))) {
                QFile out(QString::fromStdString(file.string()));
                if (out.open(QIODevice::WriteOnly))
                    out.write(*png);
            }
        } catch (const std::exception&) {
        }
        *done = true;
    });
    sinks.wait(10, [done] { return *done; });
}

std::optional<std::size_t> screenHolding(const std::vector<desktop::Screen>& screens, const desktop::Rect& frame)
{
    const desktop::Point centre{frame.midX(), frame.midY()};
    for (std::size_t index = 0; index < screens.size(); ++index)
        if (screens[index].frame.contains(centre))
            return index;
    return std::nullopt;
}

void pinOnSecondScreen(const UiFlowRig& rig, CaptureController& controller)
{
    const Sinks& sinks = rig.sinks;
    const std::vector<desktop::Screen> screens = rig.screens();
    const std::vector<FloatingPanel*> panels = controller.pins().panelsForTesting();
    if (screens.size() < 2 || panels.empty()) {
        sinks.skip("pin on a second screen", "one screen");
        return;
    }
    FloatingPanel& panel = *panels.front();
    const desktop::Size size = panel.frame().size;
    const std::optional<std::size_t> current = screenHolding(screens, panel.frame());
    std::size_t target = 1;
    for (std::size_t index = 0; index < screens.size(); ++index)
        if (!current || index != *current) {
            target = index;
            break;
        }
    const desktop::Rect visible = screens[target].visibleFrame;
    panel.setFrameOrigin({visible.midX() - size.width / 2, visible.midY() - size.height / 2});
    pause(sinks, 0.5);

    const desktop::Rect moved = panel.frame();
    sinks.check(screenHolding(screens, moved) == target && moved.size.width == size.width &&
                    moved.size.height == size.height && panel.isVisible(),
                "a pin dragged to the other screen stays the same size there (" +
                    std::to_string(static_cast<long long>(std::trunc(screens[target].backingScale))) + "x screen, " +
                    sizeText(size.width, size.height) + " pt)");
    if (QWidget* content = panel.contentView()) {
        const QPixmap drawn = content->grab();
        sinks.check(drawn.width() >= static_cast<int>(std::trunc(size.width)),
                    "and is drawn at that screen's resolution (" + std::to_string(drawn.width()) + " px wide)");
    }
}

// The editor on the last capture, with and without a background, then the
// canvas drive on it.
void editor(const UiFlowRig& rig, CaptureController& controller, const QImage& picture)
{
    const Sinks& sinks = rig.sinks;
    QWidget* window = editorWindow(controller);
    sinks.check(window != nullptr, "annotation editor opens");
    if (!window)
        return;
    sinks.check(window->frameGeometry().width() >= 900,
                "editor is a usable size (" + sizeText(window->frameGeometry().width(), window->frameGeometry().height()) +
                    ")");
    pictureWindow(sinks, *window, rig.folder / "ui-editor.png");

    const std::vector<AnnotationModel*> models = controller.editorModelsForTesting();
    if (models.empty()) {
        sinks.check(false, "editor model reachable");
        return;
    }
    AnnotationModel& model = *models.front();
    model.setBackdrop(showcaseBackdrop()); // wide padding: the canvas grows
    pause(sinks, 0.8);
    sinks.check(model.layout().canvas.width > picture.width(), "the editor shows the background around the picture");
    pictureWindow(sinks, *window, rig.folder / "ui-editor-backdrop.png");

    model.setBackdrop(std::nullopt);
    rig.stages.driveCanvas(sinks, *window, model, rig.folder);
}

} // namespace

void editorStage(const UiFlowRig& rig, CaptureController& controller, ClipStore& store, const desktop::Screen& screen,
                 double scale)
{
    const Sinks& sinks = rig.sinks;
    closeEverything(controller, sinks, 0.6);
    if (const std::optional<QImage> picture = pastedPicture()) {
        controller.annotate(*picture, scale, std::nullopt, std::nullopt);
        controller.pins().pin(*picture, scale);
        pause(sinks, 1);
        editor(rig, controller, *picture);
        sinks.check(controller.pins().pins().size() == 1, "pinned picture floats on screen");
        pinOnSecondScreen(rig, controller);
    } else {
        sinks.check(false, "a capture on the pasteboard for the editor");
    }

    closeEverything(controller, sinks, 0.6);
    rig.stages.scrollingFlow(sinks, controller, screen, store);
    closeEverything(controller, sinks, 0.6);
    rig.stages.recordingFlow(sinks, controller, screen, rig.folder);
    rig.stages.typingFlow(sinks);
    pause(sinks, 1);

    closeEverything(controller, sinks, 0.6);
    sinks.check(controller.previews().previews().empty() && controller.editors().empty() &&
                    controller.pins().pins().empty(),
                "every Quillmere window closes");
}

} // namespace quillmere::SelfTest
