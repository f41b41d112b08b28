#include "SuiteFixture.h"

#include "app/selftest/ScreenCaptureCheck.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <QThread>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::LineRecorder;

TEST(ScreenCaptureCheck, CapturesAWindowEveryScreenAndAnAreaOfTheSimulatedDesktop)
{
    desktop::SimDesktop::shared().reset();
    testing::TempDir work;
    LineRecorder recorder;
    const auto screens = desktop::screens::all();
    ASSERT_EQ(screens.size(), 2u);
    SelfTest::captureScreens(SelfTest::ScreenCaptureRig::shipped(recorder.sinks(), work.path()));

    EXPECT_TRUE(recorder.failures().empty()) << recorder.all();
    EXPECT_TRUE(recorder.has("INFO  windows on screen: ")) << recorder.all();
    EXPECT_TRUE(recorder.has("PASS  window of ")) << recorder.all();
    EXPECT_TRUE(recorder.has("PASS  captured every screen (2)"));
    const int wide = int(screens[0].frame.size.width * screens[0].backingScale);
    const int high = int(screens[0].frame.size.height * screens[0].backingScale);
    EXPECT_TRUE(recorder.has("PASS  screen 1 captured at full resolution (" + std::to_string(wide) + "×" +
                             std::to_string(high) + ")"))
        << recorder.all();
    EXPECT_TRUE(recorder.has("PASS  screen 2 captured at full resolution ("));
    const int scale = int(screens[0].backingScale);
    EXPECT_TRUE(recorder.has("PASS  area cut from a screen has the selected size (" + std::to_string(300 * scale) +
                             "×" + std::to_string(200 * scale) + ")"));
    for (const char* file : {"window.png", "screen-1.png", "screen-2.png"})
        EXPECT_FALSE(QImage(QString::fromStdString((work.path() / file).string())).isNull()) << file;
}

TEST(ScreenCaptureCheck, BrokenCapturersFailTheirNamedCheck)
{
    struct Case {
        const char* what;
        std::function<void(SelfTest::ScreenCaptureRig&)> breakIt;
        std::vector<std::string> failurePrefixes;
    };
    const std::vector<Case> cases{
        {"screens shrunk by three pixels",
         [](SelfTest::ScreenCaptureRig& rig) {
             rig.captureScreens = [real = rig.captureScreens](const std::vector<desktop::Screen>& screens) {
                 auto shots = real(screens);
                 for (auto& shot : shots)
                     shot.image = shot.image.copy(0, 0, shot.image.width() - 3, shot.image.height());
                 return shots;
             };
         },
         {"FAIL  screen 1 captured at full resolution (", "FAIL  screen 2 captured at full resolution (",
          "FAIL  area cut from a screen has the selected size ("}},
        {"a window that is gone",
         [](SelfTest::ScreenCaptureRig& rig) {
             rig.captureWindow = [](std::uint32_t) -> QImage {
                 throw desktop::ScreenCaptureError(desktop::ScreenCaptureError::Kind::failed, "the window went away");
             };
         },
         {"FAIL  screen capture: the window went away"}},
        {"a capture that does not end in time",
         [](SelfTest::ScreenCaptureRig& rig) { rig.timeLimit = 0; },
         {"FAIL  screen capture finished within 0 s"}},
        {"a capture that stalls the thread past the limit",
         [](SelfTest::ScreenCaptureRig& rig) {
             rig.timeLimit = 0.2;
             rig.captureScreens = [real = rig.captureScreens](const std::vector<desktop::Screen>& screens) {
                 QThread::msleep(400);
                 return real(screens);
             };
         },
         {"FAIL  screen capture finished within 0.2 s"}},
        {"a window capture that takes 31 s",
         [](SelfTest::ScreenCaptureRig& rig) {
             auto clock = std::make_shared<double>(100);
             rig.now = [clock] { return *clock; };
             rig.captureWindow = [real = rig.captureWindow, clock](std::uint32_t window) {
                 *clock += 31;
                 return real(window);
             };
         },
         {"FAIL  screen capture finished within 30 s"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desktop::SimDesktop::shared().reset();
        testing::TempDir work;
        LineRecorder recorder;
        SelfTest::ScreenCaptureRig rig = SelfTest::ScreenCaptureRig::shipped(recorder.sinks(), work.path());
        c.breakIt(rig);
        SelfTest::captureScreens(rig);
        SelfTest::wait(0.6);
        const auto failures = recorder.failures();
        ASSERT_EQ(failures.size(), c.failurePrefixes.size()) << recorder.all();
        for (std::size_t index = 0; index < failures.size(); ++index)
            EXPECT_EQ(failures[index].rfind(c.failurePrefixes[index], 0), 0u) << failures[index];
    }
}

TEST(ScreenCaptureCheck, ASlowCaptureWithinTheLimitPasses)
{
    desktop::SimDesktop::shared().reset();
    testing::TempDir work;
    LineRecorder recorder;
    SelfTest::ScreenCaptureRig rig = SelfTest::ScreenCaptureRig::shipped(recorder.sinks(), work.path());
    auto clock = std::make_shared<double>(100);
    rig.now = [clock] { return *clock; };
    rig.captureScreens = [real = rig.captureScreens, clock](const std::vector<desktop::Screen>& screens) {
        *clock += 29.9;
        return real(screens);
    };
    SelfTest::captureScreens(rig);
    EXPECT_TRUE(recorder.failures().empty()) << recorder.all();
    EXPECT_FALSE(recorder.has("PASS  screen capture finished")) << "a finished capture gives no line for the limit";
}

TEST(ScreenCaptureCheck, ALockedSessionIsOneSkipLine)
{
    testing::TempDir work;
    LineRecorder recorder;
    SelfTest::ScreenCaptureRig rig = SelfTest::ScreenCaptureRig::shipped(recorder.sinks(), work.path());
    rig.screenLocked = [] { return true; };
    SelfTest::captureScreens(rig);
    EXPECT_EQ(recorder.lines, std::vector<std::string>{"SKIP  screen, area and window capture: the screen is locked"});
    EXPECT_FALSE(SelfTest::sessionLocked()) << "the simulated desktop is never locked";
}

} // namespace
} // namespace quillmere
