#pragma once

#include "app/selftest/SuiteRig.h"
#include "core/support/Geometry.h"
#include "platform/desktop/ScreenCapture.h"
#include "platform/desktop/Screens.h"

#include <functional>
#include <memory>
#include <vector>

namespace quillmere {
class SelectionSession;
class SelectionView;
} // namespace quillmere

namespace quillmere::SelfTest {

// The selection overlay reads the exact colour under the pointer from a
// frozen screen of known stripes, at the screen's real pixel scale.
struct MagnifierRig {
    Sinks sinks;
    std::filesystem::path folder;
    std::function<std::vector<desktop::Screen>()> screens;
    // A session over the shots as a capture makes one, never begun.
    std::function<std::unique_ptr<SelectionSession>(std::vector<desktop::ScreenShot>)> makeSession;
    // The frozen picture's pixel under a view point.
    std::function<Point(const SelectionView&, Point)> pixelAt;

    static MagnifierRig shipped(const SuiteContext& context);
};

void magnifier(const MagnifierRig& rig);

} // namespace quillmere::SelfTest
