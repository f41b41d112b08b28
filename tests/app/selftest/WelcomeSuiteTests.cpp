#include "SuiteFixture.h"

#include "app/selftest/WelcomeSuite.h"
#include "app/welcome/WelcomeModel.h"
#include "platform/desktop/Permissions.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::LineRecorder;

// The desktop's permissions, except that screen recording always reads as refused.
class ScreenBlind final : public desktop::Permissions {
public:
    bool accessibilityTrusted() const override { return shared().accessibilityTrusted(); }
    bool promptForAccessibility() override { return shared().promptForAccessibility(); }
    bool canMakeEventTap() const override { return shared().canMakeEventTap(); }
    bool screenRecordingPreflight() const override { return false; }
    bool requestScreenRecording() override { return false; }
    bool secureKeyboardEntry() const override { return shared().secureKeyboardEntry(); }
};

struct WelcomeSuiteFixture : testing::ShellFixture {
    testing::TempDir work;
    LineRecorder recorder;

    WelcomeSuiteFixture()
    {
        desktop::SimDesktop::shared().reset();
        testing::seedUser(start());
    }

    SelfTest::WelcomeRig rig()
    {
        SelfTest::WelcomeRig rig = SelfTest::WelcomeRig::shipped({recorder.sinks(), work.path(), {}});
        rig.preferences = preferences.get();
        rig.localization = localization.get();
        return rig;
    }
};

TEST(WelcomeSuite, ReportsThePermissionsAsTheyAreAndFitsASmallScreen)
{
    struct Case {
        bool accessibility;
        bool eventTap;
        bool screen;
        const char* state;
    };
    for (const Case& c : std::vector<Case>{{true, true, true, "screen true, accessibility true"},
                                           {false, false, false, "screen false, accessibility false"},
                                           {false, true, false, "screen false, accessibility true"}}) {
        WelcomeSuiteFixture f;
        desktop::SimDesktop::shared().permissions = {c.accessibility, c.eventTap, c.screen, false};
        const testing::Untouched before(f.dir.path());
        SelfTest::welcome(f.rig());
        ASSERT_EQ(f.recorder.lines.size(), 2u) << f.recorder.all();
        EXPECT_EQ(f.recorder.lines[0], std::string("PASS  the welcome window shows the real permission state (") + c.state + ")");
        EXPECT_TRUE(f.recorder.has("PASS  everything in the welcome window fits (")) << f.recorder.all();
        EXPECT_FALSE(QImage(QString::fromStdString((f.work.path() / "welcome.png").string())).isNull());
        EXPECT_TRUE(before.same());
    }
}

TEST(WelcomeSuite, AModelIgnoringAPermissionFails)
{
    WelcomeSuiteFixture f;
    ScreenBlind blind;
    SelfTest::WelcomeRig rig = f.rig();
    rig.makeModel = [&blind] {
        return std::make_unique<WelcomeModel>(blind, [] { return std::chrono::steady_clock::now(); });
    };
    SelfTest::welcome(rig);
    EXPECT_EQ(f.recorder.failures(),
              std::vector<std::string>{"FAIL  the welcome window shows the real permission state (screen false, accessibility true)"});
}

} // namespace
} // namespace quillmere
