#include "SuiteFixture.h"

#include "app/selftest/MainRun.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::LineRecorder;

struct MainRunFixture {
    testing::TempDir work;
    LineRecorder recorder;
    std::vector<std::string> ran;
    int screenChecks = 0;

    SelfTest::MainRunRig rig()
    {
        SelfTest::MainRunRig rig = SelfTest::MainRunRig::shipped(work.path(), {"Quillmere", "--self-test", "--ui"});
        rig.sinks = recorder.sinks();
        rig.suites = {
            {"first", [this](const SelfTest::SuiteContext& context) {
                 ran.push_back("first " + std::to_string(context.picture.width()));
                 context.sinks.check(true, "first holds");
             }},
            {"unbuilt", {}},
            {"last", [this](const SelfTest::SuiteContext&) { ran.push_back("last"); }},
        };
        rig.mayRecordScreen = [] { return true; };
        rig.captureScreens = [this] { ++screenChecks; };
        return rig;
    }
};

TEST(MainRun, RunsTheBuiltStepsAndSuitesAndSaysWhatIsNotBuilt)
{
    MainRunFixture f;
    SelfTest::runMain(f.rig());
    const auto& lines = f.recorder.lines;
    ASSERT_EQ(lines.size(), 11u) << f.recorder.all();
    EXPECT_EQ(lines[0], "PASS  test picture is 1200×700");
    EXPECT_EQ(lines[1].rfind("PASS  the QR reader warms up on a code of its own (", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("PASS  text capture reads the words (Invoice total", 0), 0u) << lines[2];
    EXPECT_TRUE(f.recorder.failures().empty()) << f.recorder.all();
    EXPECT_EQ(f.recorder.starting("SKIP  ").size(), 5u) << "three step groups, one row and the UI flow";
    EXPECT_TRUE(f.recorder.has("SKIP  unbuilt: not part of this build yet"));
    EXPECT_TRUE(f.recorder.has("SKIP  live user-interface flow: not part of this build yet"));
    EXPECT_EQ(f.ran, (std::vector<std::string>{"first 1200", "last"}));
    EXPECT_TRUE(f.recorder.has("INFO  screen recording permission: allowed"));
    EXPECT_TRUE(f.recorder.has("INFO  screens: [\""));
    EXPECT_EQ(f.screenChecks, 1);
    EXPECT_FALSE(QImage(QString::fromStdString((f.work.path() / "original.png").string())).isNull());
}

TEST(MainRun, BrokenPartsFailTheirCheckAndTheRunGoesOn)
{
    struct Case {
        const char* what;
        std::function<void(SelfTest::MainRunRig&)> breakIt;
        std::vector<std::string> failures;
        std::vector<std::string> ran;
    };
    const std::vector<Case> cases{
        {"an empty recognizer",
         [](SelfTest::MainRunRig& rig) { rig.recognizeText = [](const QImage&) { return std::optional<std::string>(""); }; },
         {"FAIL  text capture reads the words ()"},
         {"first 1200", "last"}},
        {"a suite that throws",
         [](SelfTest::MainRunRig& rig) {
             rig.suites[0].run = [](const SelfTest::SuiteContext&) { throw std::runtime_error("no bitmap"); };
         },
         {"FAIL  first suite ran to its end (no bitmap)"},
         {"last"}},
        {"no test picture",
         [](SelfTest::MainRunRig& rig) { rig.makePicture = [] { return std::optional<QImage>(); }; },
         {"FAIL  make a test picture"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainRunFixture f;
        SelfTest::MainRunRig rig = f.rig();
        c.breakIt(rig);
        SelfTest::runMain(rig);
        EXPECT_EQ(f.recorder.failures(), c.failures) << f.recorder.all();
        EXPECT_EQ(f.ran, c.ran);
    }
}

TEST(MainRun, ScreensAreListedWithTheirPointsAndScale)
{
    EXPECT_EQ(SelfTest::screenList({}), "[]");
    desktop::Screen first;
    first.frame = {{0, 0}, {1440, 900}};
    first.backingScale = 2;
    desktop::Screen second;
    second.frame = {{1440, 0}, {1920.4, 1080}};
    EXPECT_EQ(SelfTest::screenList({first, second}), "[\"1440×900@2x\", \"1920×1080@1x\"]");
}

} // namespace
} // namespace quillmere
