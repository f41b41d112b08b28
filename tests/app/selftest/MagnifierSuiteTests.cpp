#include "SuiteFixture.h"

#include "app/capture/SelectionSession.h"
#include "app/capture/SelectionView.h"
#include "app/selftest/MagnifierSuite.h"
#include "app/selftest/SelfTestPictures.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::LineRecorder;

struct MagnifierFixture {
    testing::TempDir work;
    LineRecorder recorder;

    MagnifierFixture() { desktop::SimDesktop::shared().reset(); }

    SelfTest::MagnifierRig rig() { return SelfTest::MagnifierRig::shipped({recorder.sinks(), work.path(), {}}); }
};

TEST(MagnifierSuite, ReadsTheBlueStripeAtTheScreensPixelScale)
{
    MagnifierFixture f;
    const auto screens = f.rig().screens();
    ASSERT_FALSE(screens.empty());
    ASSERT_EQ(screens.front().backingScale, 2) << "the sim's first screen is a scale-2 one";
    SelfTest::magnifier(f.rig());
    EXPECT_EQ(f.recorder.lines, std::vector<std::string>{"PASS  the colour under the pointer is read (#007AFF = #007AFF)"});
    const QImage loupe(QString::fromStdString((f.work.path() / "magnifier.png").string()));
    ASSERT_FALSE(loupe.isNull());
    EXPECT_EQ(loupe.size(), QSize(600, 600)) << "300 points square at scale 2";
}

TEST(MagnifierSuite, EdgeCasesOfTheScreens)
{
    struct Case {
        const char* what;
        std::function<void(SelfTest::MagnifierRig&)> change;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {"no screen", [](SelfTest::MagnifierRig& rig) { rig.screens = [] { return std::vector<desktop::Screen>{}; }; },
         {}},
        {"a magnifier that forgets the screen's scale",
         [](SelfTest::MagnifierRig& rig) { rig.pixelAt = [](const SelectionView&, Point point) { return point; }; },
         {"FAIL  the colour under the pointer is read (#34C759 = #007AFF)"}},
        {"an overlay without a view",
         [](SelfTest::MagnifierRig& rig) {
             rig.makeSession = [](std::vector<desktop::ScreenShot>) {
                 return std::make_unique<SelectionSession>(std::vector<desktop::ScreenShot>{},
                                                           std::vector<desktop::WindowInfo>{}, SelectionMode::area, true,
                                                           QStringLiteral("test"), std::nullopt, [](Selection) {});
             };
         },
         {"FAIL  the overlay has a view"}},
    };
    for (const Case& c : cases) {
        MagnifierFixture f;
        SelfTest::MagnifierRig rig = f.rig();
        c.change(rig);
        SelfTest::magnifier(rig);
        EXPECT_EQ(f.recorder.lines, c.lines) << c.what;
    }
}

} // namespace
} // namespace quillmere
