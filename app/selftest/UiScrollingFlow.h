#pragma once

#include "app/selftest/SelfTestPictures.h"
#include "app/selftest/SuiteRig.h"
#include "platform/desktop/ScreenCapture.h"
#include "platform/desktop/Screens.h"

#include <functional>
#include <optional>

namespace quillmere {
class CaptureController;
class ClipStore;
} // namespace quillmere

namespace quillmere::SelfTest {

// A scrolling capture run through the controller on a generated page whose
// stitched result is known to the pixel: Done keeps it, Cancel keeps nothing,
// and the screen's own source must give full-resolution frames. The shipped
// rig uses the real page and sources; a test breaks one of them.
struct ScrollingFlowRig {
    Sinks sinks;
    CaptureController* controller = nullptr;
    desktop::Screen screen;
    ClipStore* store = nullptr;
    std::function<std::optional<ScrollPage>()> makePage;
    // What reaches the capture of the page's frames, in order.
    std::function<desktop::FrameSource(desktop::FrameSource pageFrames)> frames;
    // The screen's own frames of a rectangle in its points, y up.
    std::function<desktop::FrameSource(const desktop::Screen&, const desktop::Rect&)> regionSource;

    static ScrollingFlowRig shipped(const Sinks& sinks, CaptureController& controller, const desktop::Screen& screen,
                                    ClipStore& store);
};

// The flow with that rig. On every way out the pasteboard is put back, no
// scrolling capture is left running and the controller's thumbnails, pins
// and editors are closed.
void scrollingFlow(const ScrollingFlowRig& rig);

} // namespace quillmere::SelfTest
