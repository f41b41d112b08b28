#pragma once

#include "app/capture/Selection.h"
#include "core/capture/LastArea.h"
#include "app/selftest/UiFlowRig.h"

#include <QImage>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The phases of the live interface flow, each in a file of its own, and
// the small readings they share.
namespace quillmere {
class SelectionSession;
class SelectionWindow;
}

namespace quillmere::SelfTest {

// The overlay on every screen: opened, checked, chosen in by a drag and
// used after its end. The chosen area; none when nothing was delivered.
std::optional<Selection> overlayOnEveryScreen(const UiFlowRig& rig, const std::vector<desktop::ScreenShot>& shots);
// A click on another application's window, with no move before it.
void windowTarget(const UiFlowRig& rig, const std::vector<desktop::ScreenShot>& shots);
// The chosen area through the delivery: pasteboard, history and preview.
void delivery(const UiFlowRig& rig, CaptureController& controller, ClipStore& store, const Selection& selection,
              double scale);
// The remembered area: shown, taken with Return, and captured again.
void rememberedArea(const UiFlowRig& rig, CaptureController& controller, const std::vector<desktop::ScreenShot>& shots,
                    double scale);
// The editor, a pin, the stages handed over to and the closing check.
void editorStage(const UiFlowRig& rig, CaptureController& controller, ClipStore& store, const desktop::Screen& screen,
                 double scale);

namespace uiFlowParts {

// Lets events flow for the whole time.
void pause(const Sinks& sinks, double seconds);
// The app's overlay windows that are on screen, in the app's window order.
std::vector<SelectionWindow*> shownOverlays();
// The PNG on the general pasteboard; none when there is none.
std::optional<QImage> pastedPicture();
// The test area in the first screen's points.
Rect testArea();
// An overlay with the flow's prompt, windows allowed, shown and handed to
// the rig's seam.
std::unique_ptr<SelectionSession> openOverlay(const UiFlowRig& rig, std::vector<desktop::ScreenShot> shots,
                                              const std::vector<desktop::WindowInfo>& targets, SelectionMode mode,
                                              std::optional<LastArea> lastArea,
                                              std::function<void(Selection)> completion);

} // namespace uiFlowParts

} // namespace quillmere::SelfTest
