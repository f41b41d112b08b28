#include "SuiteFixture.h"

#include "app/capture/PinnedImage.h"
#include "app/kit/FloatingPanel.h"
#include "app/selftest/PinSuite.h"
#include "app/selftest/SelfTestPictures.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::LineRecorder;

struct PinSuiteFixture : testing::ShellFixture {
    LineRecorder recorder;

    PinSuiteFixture()
    {
        desktop::SimDesktop::shared().reset();
        start();
    }

    SelfTest::PinRig rig()
    {
        return SelfTest::PinRig::shipped(
            {recorder.sinks(), dir.path(), *SelfTest::makeImage(1200, 700, "Invoice total 4,280 USD")});
    }
};

TEST(PinSuite, ReadsWordsAndTheCodeAndClicksThrough)
{
    PinSuiteFixture f;
    SelfTest::pinLiveText(f.rig());
    EXPECT_TRUE(f.recorder.failures().empty()) << f.recorder.all();
    EXPECT_EQ(f.recorder.starting("PASS  ").size(), 8u) << f.recorder.all();
    EXPECT_TRUE(f.recorder.has("PASS  a QR code on a pin is read ([\"https://example.com/quillmere\"], ")) << f.recorder.all();
}

TEST(PinSuite, BrokenCollaboratorsFailTheirNamedCheck)
{
    struct Case {
        const char* what;
        std::function<void(SelfTest::PinRig&)> breakIt;
        std::vector<std::string> failures;
    };
    const std::vector<Case> cases{
        {"no QR page", [](SelfTest::PinRig& rig) { rig.makePage = [] { return std::optional<QImage>(); }; },
         {"FAIL  make a QR code"}},
        {"a page whose code is no web link",
         [](SelfTest::PinRig& rig) {
             rig.makePage = [] { return SelfTest::makeImage(600, 500, "no code here"); };
         },
         {"FAIL  a QR code on a pin is read ([], ", "FAIL  and its link can be opened from the pin's menu"}},
        {"a picture without words",
         [](SelfTest::PinRig& rig) { rig.picture = *SelfTest::blankImage(1200, 700); },
         {"FAIL  its words are recognized to select and copy ()", "FAIL  the pin's menu offers Copy All Text"}},
    };
    for (const Case& c : cases) {
        PinSuiteFixture f;
        SelfTest::PinRig rig = f.rig();
        c.breakIt(rig);
        SelfTest::pinLiveText(rig);
        const auto failures = f.recorder.failures();
        ASSERT_EQ(failures.size(), c.failures.size()) << c.what << "\n" << f.recorder.all();
        for (std::size_t i = 0; i < failures.size(); ++i)
            EXPECT_EQ(failures[i].rfind(c.failures[i], 0), 0u) << c.what << "\n" << f.recorder.all();
    }
}

} // namespace
} // namespace quillmere
