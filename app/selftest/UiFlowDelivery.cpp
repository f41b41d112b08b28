#include "app/selftest/SelfTestPictures.h"
#include "app/selftest/UiFlowSteps.h"

#include "app/base/Preferences.h"
#include "app/capture/CaptureController.h"
#include "app/capture/CapturePreview.h"
#include "app/capture/CapturePreviews.h"
#include "app/capture/SelectionSession.h"
#include "app/kit/FloatingPanel.h"
#include "core/history/ClipRules.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/KeyEvent.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/QtKeys.h"
#include "platform/desktop/VirtualKeys.h"

#include <QApplication>
#include <QKeyEvent>

#include <cmath>
#include <memory>

namespace quillmere::SelfTest {

namespace {

using namespace uiFlowParts;

bool atScale(const std::optional<QImage>& picture, double scale)
{
    return picture && picture->width() == int(std::trunc(uiScene::areaWidth * scale)) &&
           picture->height() == int(std::trunc(uiScene::areaHeight * scale));
}

std::string pictureSize(const std::optional<QImage>& picture)
{
    return picture ? sizeText(picture->width(), picture->height()) : sizeText(0, 0);
}

bool pasteboardHas(const std::string_view type)
{
    for (const std::string& present : desktop::Pasteboard::general().types())
        if (present == type)
            return true;
    return false;
}

std::string describe(const std::optional<Selection>& held)
{
    if (!held)
        return "nothing delivered";
    switch (held->kind) {
    case Selection::Kind::area:
        return "area " + sizeText(held->rect.width(), held->rect.height()) + " at " +
               std::to_string(std::lround(held->rect.minX())) + ", " + std::to_string(std::lround(held->rect.minY()));
    case Selection::Kind::window:
        return "window " + std::to_string(held->windowNumber);
    case Selection::Kind::screen:
        return "whole screen";
    case Selection::Kind::cancelled:
        break;
    }
    return "cancelled";
}

// The key window when it is an overlay, else the first overlay shown.
QWidget* overlayForKeys()
{
    if (auto* key = qobject_cast<SelectionWindow*>(QApplication::activeWindow()))
        return key;
    const std::vector<SelectionWindow*> shown = shownOverlays();
    return shown.empty() ? nullptr : shown.front();
}

// Return posted at the end of the app's event queue, as the keyboard
// delivers it.
void postReturn(QWidget* window)
{
    if (!window)
        return;
    std::unique_ptr<QKeyEvent> key = desktop::qtKeyEventFrom(desktop::makeKeyEvent(desktop::keycode::returnKey, 0));
    QCoreApplication::postEvent(window, key.release());
}

} // namespace

void delivery(const UiFlowRig& rig, CaptureController& controller, ClipStore& store, const Selection& selection,
              double scale)
{
    const Sinks& sinks = rig.sinks;
    controller.deliverForTesting(selection);
    pause(sinks, 2);

    const std::optional<QImage> pasted = pastedPicture();
    sinks.check(atScale(pasted, scale),
                "area capture is on the clipboard at full resolution (" + pictureSize(pasted) + ")");
    sinks.check(pasteboardHas(ClipRules::selfCopyType), "clipboard copy is marked so it is not recorded twice");
    sinks.check(store.items(ClipFilter::image, "", 200).size() == 1, "area capture is in the history");
    const std::vector<CapturePreview*>& previews = controller.previews().previews();
    sinks.check(previews.size() == 1, "preview thumbnail appears");

    FloatingPanel* panel = nullptr;
    for (CapturePreview* preview : previews)
        if (preview->panel().isVisible()) {
            panel = &preview->panel();
            break;
        }
    const std::vector<desktop::Screen> screens = rig.screens();
    if (!panel || screens.empty()) {
        sinks.check(false, "preview window visible");
        return;
    }
    const desktop::Rect visible = screens.front().visibleFrame;
    const desktop::Rect frame = panel->frame();
    sinks.check(frame.minX() - visible.minX() < 40 && frame.minY() - visible.minY() < 40,
                "preview sits in the bottom-left corner");
}

void rememberedArea(const UiFlowRig& rig, CaptureController& controller, const std::vector<desktop::ScreenShot>& shots,
                    double scale)
{
    const Sinks& sinks = rig.sinks;
    Preferences& preferences = Preferences::shared();
    const std::optional<LastArea> remembered = preferences.lastArea();
    sinks.check(preferences.lastArea() && preferences.lastArea()->rect == testArea(), "the captured area is remembered");

    auto chosen = std::make_shared<std::optional<Selection>>();
    auto session = openOverlay(rig, shots, {}, SelectionMode::area, preferences.lastArea(),
                               [chosen](Selection selection) { *chosen = std::move(selection); });
    pause(sinks, 0.5);

    std::vector<Rect> ghosts;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* overlay = qobject_cast<SelectionWindow*>(window))
            if (const auto ghost = overlay->selectionView()->ghost())
                ghosts.push_back(*ghost);
    sinks.check(ghosts.size() == 1 && ghosts.front() == testArea(), "the overlay shows the last area");

    postReturn(overlayForKeys());
    sinks.wait(2, [chosen] { return chosen->has_value(); });
    if (*chosen && (*chosen)->kind == Selection::Kind::area) {
        sinks.check((*chosen)->rect == testArea(), "Return in the overlay takes the last area again");
    } else {
        sinks.check(false, "Return in the overlay takes the last area again (" + describe(*chosen) + ")");
        session->finish(Selection::cancelled());
    }
    pause(sinks, 0.5);
    session.reset();

    desktop::Pasteboard::general().clearContents();
    rig.captureLastArea(controller);
    sinks.wait(5, [] { return pastedPicture().has_value(); });
    const std::optional<QImage> again = pastedPicture();
    sinks.check(atScale(again, scale),
                "Capture Last Area takes the same area without asking (" + pictureSize(again) + ")");
    preferences.setLastArea(remembered);
}

} // namespace quillmere::SelfTest
