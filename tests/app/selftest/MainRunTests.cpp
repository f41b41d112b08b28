#include "SuiteFixture.h"

#include "app/base/Preferences.h"
#include "app/selftest/MainRun.h"
#include "platform/desktop/Pasteboard.h"

#include <fstream>

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::LineRecorder;

struct MainRunFixture {
    testing::TempDir work;
    LineRecorder recorder;
    std::vector<std::string> ran;
    int screenChecks = 0;
    std::vector<std::filesystem::path> uiFlows;

    SelfTest::MainRunRig rig()
    {
        SelfTest::MainRunRig rig = SelfTest::MainRunRig::shipped(work.path(), {"Quillmere", "--self-test", "--ui"});
        rig.sinks = recorder.sinks();
        rig.suites = {
            {"first", [this](const SelfTest::SuiteContext& context) {
                 ran.push_back("first " + std::to_string(context.picture.width()));
                 context.sinks.check(true, "first holds");
             }},
            {"last", [this](const SelfTest::SuiteContext&) { ran.push_back("last"); }},
        };
        rig.mayRecordScreen = [] { return true; };
        rig.captureScreens = [this] { ++screenChecks; };
        rig.uiFlow = [this](const SelfTest::Sinks& sinks, const std::filesystem::path& folder) {
            uiFlows.push_back(folder);
            sinks.check(true, "the UI flow reports through the run");
        };
        return rig;
    }
};

// The user's copy, there before a run and expected back after it.
SelfTest::SavedPasteboard seedPasteboard()
{
    desktop::PasteboardItem item;
    item.setString(desktop::pasteboardType::string, "the user's own copy");
    item.setData(desktop::pasteboardType::html, "<b>the user's own copy</b>");
    desktop::Pasteboard::general().clearContents();
    desktop::Pasteboard::general().writeItems({item});
    return SelfTest::savePasteboard();
}

std::size_t filesIn(const std::filesystem::path& folder)
{
    std::size_t count = 0;
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            count += entry.is_regular_file() && entry.path().filename().string().front() != '.';
    return count;
}

TEST(MainRun, RunsTheStepsAndSuitesAndSkipsNothing)
{
    MainRunFixture f;
    const SelfTest::SavedPasteboard pasteboard = seedPasteboard();
    const bool paused = Preferences::shared().paused();
    SelfTest::runMain(f.rig());
    const auto& lines = f.recorder.lines;
    ASSERT_GE(lines.size(), 3u) << f.recorder.all();
    EXPECT_EQ(lines[0], "PASS  test picture is 1200×700");
    EXPECT_EQ(lines[1].rfind("PASS  the QR reader warms up on a code of its own (", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("PASS  text capture reads the words (Invoice total", 0), 0u) << lines[2];
    EXPECT_TRUE(f.recorder.failures().empty()) << f.recorder.all();
    for (const char* step : {"PASS  numbers count up (next is 3)", "PASS  redo puts it back",
                             "PASS  rectangle is drawn in red at its edge (r", "PASS  pixelated area is made of flat blocks",
                             "PASS  text mark is upright and readable", "PASS  capture is searchable by the words in it",
                             "PASS  Resume in the history turns recording back on",
                             "PASS  two saves in the same second get different names",
                             "PASS  pressed again, the countdown is cancelled",
                             "PASS  a thumbnail's quick action replaces the screenshot (clipboard 1320 px wide",
                             "PASS  a screenshot can be shared from its thumbnail (Open With…"})
        EXPECT_TRUE(f.recorder.has(step)) << step << "\n" << f.recorder.all();
    EXPECT_TRUE(f.recorder.starting("SKIP  ").empty()) << f.recorder.all();
    EXPECT_EQ(f.uiFlows, std::vector<std::filesystem::path>{f.work.path()}) << "\"--ui\" runs the flow in the work folder";
    EXPECT_TRUE(f.recorder.has("PASS  the UI flow reports through the run"));
    EXPECT_EQ(f.ran, (std::vector<std::string>{"first 1200", "last"}));
    EXPECT_TRUE(f.recorder.has("INFO  screen recording permission: allowed"));
    EXPECT_TRUE(f.recorder.has("INFO  screens: [\""));
    EXPECT_EQ(f.screenChecks, 1);
    for (const char* picture : {"original.png", "annotated.png"})
        EXPECT_FALSE(QImage(QString::fromStdString((f.work.path() / picture).string())).isNull()) << picture;
    EXPECT_EQ(filesIn(f.work.path() / "Shots"), 2u);
    EXPECT_TRUE(std::filesystem::is_directory(f.work.path() / "History"));
    EXPECT_TRUE(std::filesystem::is_directory(f.work.path() / "History2"));
    EXPECT_EQ(SelfTest::savePasteboard(), pasteboard);
    EXPECT_EQ(Preferences::shared().paused(), paused);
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
         {"FAIL  text capture reads the words ()", "FAIL  text mark is upright and readable"},
         {"first 1200", "last"}},
        {"a history folder that is a file",
         [](SelfTest::MainRunRig& rig) { std::ofstream(rig.folder / "History") << "not a folder"; },
         {"FAIL  open a history store: "},
         {"first 1200", "last"}},
        {"a second history folder that is a file",
         [](SelfTest::MainRunRig& rig) { std::ofstream(rig.folder / "History2") << "not a folder"; },
         {"FAIL  open a history store: "},
         {"first 1200", "last"}},
        {"no screen for the thumbnail",
         [](SelfTest::MainRunRig& rig) { rig.screens = [] { return std::vector<desktop::Screen>{}; }; },
         {"FAIL  frame a screenshot for the quick action"},
         {"first 1200", "last"}},
        {"a suite that throws",
         [](SelfTest::MainRunRig& rig) {
             rig.suites[0].run = [](const SelfTest::SuiteContext&) { throw std::runtime_error("no bitmap"); };
         },
         {"FAIL  first suite ran to its end (no bitmap)"},
         {"last"}},
        {"a row without its suite",
         [](SelfTest::MainRunRig& rig) { rig.suites.insert(rig.suites.begin() + 1, SelfTest::SuiteRow{"unbuilt", {}}); },
         {"FAIL  unbuilt suite ran to its end ("},
         {"first 1200", "last"}},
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
        const SelfTest::SavedPasteboard pasteboard = seedPasteboard();
        SelfTest::runMain(rig);
        const auto failures = f.recorder.failures();
        ASSERT_EQ(failures.size(), c.failures.size()) << f.recorder.all();
        for (std::size_t index = 0; index < failures.size(); ++index)
            EXPECT_EQ(failures[index].rfind(c.failures[index], 0), 0u) << failures[index];
        EXPECT_EQ(SelfTest::savePasteboard(), pasteboard);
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
