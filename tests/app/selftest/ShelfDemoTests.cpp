#include "SuiteFixture.h"

#include "app/selftest/ShelfDemo.h"
#include "core/history/ClipLook.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/ScreenCapture.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <fstream>

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using testing::LineRecorder;

// A user who reads German, has the editor open after captures, keeps the
// peek off and has something copied; the demo over their preferences.
struct ShelfDemoFixture : testing::ShellFixture {
    testing::TempDir work;
    LineRecorder recorder;

    ShelfDemoFixture()
    {
        desktop::SimDesktop::shared().reset();
        Preferences& user = start();
        testing::seedUser(user);
        user.setLanguage("de");
        user.setCaptureOpenEditor(true);
        user.setPeekOnCopy(false);
    }

    SelfTest::ShelfDemoRig rig()
    {
        SelfTest::ShelfDemoRig rig = SelfTest::ShelfDemoRig::shipped(recorder.sinks(), work.path());
        rig.preferences = preferences.get();
        rig.localization = localization.get();
        return rig;
    }

    // What a later start of the app reads.
    void expectTheUsersChoices()
    {
        Preferences& again = restart();
        EXPECT_EQ(again.language(), "de");
        EXPECT_TRUE(again.captureOpenEditor());
        EXPECT_FALSE(again.peekOnCopy());
    }

    std::vector<std::string> frames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(work.path()))
            if (entry.path().extension() == ".png")
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST(ShelfDemo, TheSamplesShowEveryLookInTheShelfsOrder)
{
    testing::TempDir work;
    ClipStore store(work.path() / "ShelfHistory");
    SelfTest::ShelfDemo::fill(store, work.path());

    struct Row {
        std::string starts;
        ClipKind kind;
        std::size_t look; // the alternative of ClipLook::value
        bool pinned;
    };
    const std::vector<Row> shelf{
        {"Remember: demo the shelf", ClipKind::text, 3, true},
        {"The shelf pours out", ClipKind::text, 3, false},
        {"func paste(_ item", ClipKind::text, 4, false},
        {"#FF5E3A", ClipKind::text, 1, false},
        {"", ClipKind::image, 5, false},
        {"https://github.com/", ClipKind::link, 0, false},
        {"support@example.com", ClipKind::text, 2, false},
        {QDir::homePath().toStdString(), ClipKind::files, 6, false},
    };
    const std::vector<ClipItem> items = store.items(ClipFilter::all, "", 100);
    ASSERT_EQ(items.size(), shelf.size());
    for (std::size_t index = 0; index < shelf.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(items[index].text.rfind(shelf[index].starts, 0), 0u) << items[index].text;
        EXPECT_EQ(items[index].kind, shelf[index].kind);
        EXPECT_EQ(ClipLook::of(items[index]).value.index(), shelf[index].look);
        EXPECT_EQ(items[index].pinned, shelf[index].pinned);
    }
    EXPECT_EQ(items[4].ocrText, "Revenue grew 38% this quarter");
    const QImage chart = QImage::fromData(*SelfTest::ShelfDemo::sampleImage(), "PNG");
    EXPECT_EQ(chart.size(), QSize(900, 560));
    EXPECT_EQ(store.items(ClipFilter::all, "shelf", 100).size(), 2u) << "the search the demo types";
}

TEST(ShelfDemo, PerformsTheRealShelfAndLeavesTheUserAsTheyWere)
{
    ShelfDemoFixture f;
    const testing::Untouched before(f.dir.path());
    SelfTest::shelfDemo(f.rig());

    EXPECT_TRUE(f.recorder.failures().empty()) << f.recorder.all();
    EXPECT_EQ(f.recorder.starting("PASS  ").size(), 15u) << f.recorder.all();
    EXPECT_TRUE(f.recorder.has("PASS  → moves the selection along the shelf (1 → 4)")) << f.recorder.all();
    EXPECT_TRUE(f.recorder.has("PASS  captured 13 frames of the shelf")) << f.recorder.all();
    std::vector<std::string> expected;
    for (const char* name : SelfTest::ShelfDemo::frameNames)
        expected.push_back("shelf-" + std::string(name) + ".png");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(f.frames(), expected);
    for (const std::string& frame : expected)
        EXPECT_FALSE(QImage(QString::fromStdString((f.work.path() / frame).string())).isNull()) << frame;
    EXPECT_TRUE(before.same()) << "settings file and pasteboard as before";
    f.expectTheUsersChoices();
}

TEST(ShelfDemo, BrokenCollaboratorsFailTheirNamedLinesAndStillRestore)
{
    struct Case {
        const char* what;
        std::function<void(SelfTest::ShelfDemoRig&, const fs::path& work)> breakIt;
        std::vector<std::string> failures;
    };
    const std::vector<Case> cases{
        {"a shelf that ignores keys",
         [](SelfTest::ShelfDemoRig& rig, const fs::path&) { rig.key = [](ShelfController&, int, desktop::ModifierFlags) {}; },
         {"FAIL  → moves the selection along the shelf (1 → 1)", "FAIL  ← moves it back", "FAIL  Ctrl+Backspace removes the card",
          "FAIL  Shift-Return annotates the selected image and closes the shelf"}},
        {"frames that cannot be written",
         [](SelfTest::ShelfDemoRig& rig, const fs::path&) {
             rig.writeFrame = [](const fs::path&, const QByteArray&) { return false; };
         },
         {"FAIL  captured 0 frames of the shelf"}},
        {"a store that cannot be opened",
         [](SelfTest::ShelfDemoRig&, const fs::path& work) { std::ofstream(work / "ShelfHistory") << "not a folder"; },
         {"FAIL  shelf demo store"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShelfDemoFixture f;
        const testing::Untouched before(f.dir.path());
        SelfTest::ShelfDemoRig rig = f.rig();
        c.breakIt(rig, f.work.path());
        SelfTest::shelfDemo(rig);
        EXPECT_EQ(f.recorder.failures(), c.failures) << f.recorder.all() << ::testing::PrintToString(f.frames());
        EXPECT_TRUE(before.same()) << "settings file and pasteboard as before";
        f.expectTheUsersChoices();
    }
}

TEST(ShelfDemo, WithoutScreenRecordingItIsOneSkipLine)
{
    ShelfDemoFixture f;
    desktop::SimDesktop::shared().permissions.screenRecording = false;
    SelfTest::shelfDemo(f.rig());
    EXPECT_EQ(f.recorder.lines, std::vector<std::string>{"SKIP  shelf demo: no screen recording permission"});
    EXPECT_TRUE(f.frames().empty());
}

} // namespace
} // namespace quillmere
