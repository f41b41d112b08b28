#pragma once

#include "app/selftest/SuiteRig.h"
#include "platform/desktop/ScreenCapture.h"
#include "platform/desktop/Screens.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace quillmere::SelfTest {

// One window on its own, every screen at full resolution and an area cut
// at the right pixel size, on the screens the app sees.
struct ScreenCaptureRig {
    Sinks sinks;
    std::filesystem::path folder;
    std::function<bool()> screenLocked;
    std::function<std::vector<desktop::WindowInfo>()> visibleWindows;
    // Throw ScreenCaptureError when they cannot capture.
    std::function<QImage(std::uint32_t window)> captureWindow;
    std::function<std::vector<desktop::ScreenShot>(const std::vector<desktop::Screen>&)> captureScreens;
    std::function<std::vector<desktop::Screen>()> screens;
    // Seconds on a monotonic clock.
    std::function<double()> now;
    double timeLimit = 30;

    static ScreenCaptureRig shipped(const Sinks& sinks, const std::filesystem::path& folder);
};

// Runs the capture sequence on the next turn of the event loop and lets
// events flow until it is done or the time limit has passed; a sequence that
// took longer than the limit fails, also when it ended inside the wait.
void captureScreens(const ScreenCaptureRig& rig);

// The session is locked: never on the simulated desktop; on X11 the login
// manager's hint, an unreadable answer counting as unlocked.
bool sessionLocked();

} // namespace quillmere::SelfTest
