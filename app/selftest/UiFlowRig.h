#pragma once

#include "app/selftest/UiFlow.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace quillmere {
class SelectionSession;
}

namespace quillmere::SelfTest {

// The stages the flow hands over to, as it calls them; a test hands in
// stand-ins to see the hand-over on its own.
struct UiStages {
    std::function<void(const Sinks&, QWidget&, AnnotationModel&, const std::filesystem::path&)> driveCanvas;
    std::function<void(const Sinks&, CaptureController&, const desktop::Screen&, ClipStore&)> scrollingFlow;
    std::function<void(const Sinks&, CaptureController&, const desktop::Screen&, const std::filesystem::path&)>
        recordingFlow;
    std::function<void(const Sinks&)> typingFlow;

    static UiStages shipped();
};

// What the live interface flow runs on: the desktop it asks, the stages it
// hands over to, and seams through which a test breaks one piece of it.
struct UiFlowRig {
    Sinks sinks;
    std::filesystem::path folder;
    std::function<bool()> mayRecordScreen;
    std::function<bool()> screenLocked;
    std::function<std::vector<desktop::Screen>()> screens;
    UiStages stages;
    // Called on every overlay right after it opened.
    std::function<void(SelectionSession&)> overlayOpened = [](SelectionSession&) {};
    // "Capture Last Area" as the menu runs it.
    std::function<void(CaptureController&)> captureLastArea;

    static UiFlowRig shipped(const Sinks& sinks, const std::filesystem::path& folder);
};

void uiFlow(const UiFlowRig& rig);

// The flow's fixed scene, shared by its two stages.
namespace uiScene {
// In the first screen's own points, y up.
inline constexpr double areaX = 200;
inline constexpr double areaY = 200;
inline constexpr double areaWidth = 400;
inline constexpr double areaHeight = 250;
inline constexpr const char* prompt = "Quillmere UI test";
inline constexpr std::uint32_t targetNumber = 42;
inline constexpr const char* targetOwner = "Test";
} // namespace uiScene

} // namespace quillmere::SelfTest
