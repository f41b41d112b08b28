#include "SuiteFixture.h"

#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/PasteStackController.h"
#include "app/clipboard/SnippetExpander.h"
#include "app/selftest/SnippetsStackSuite.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quillmere {
namespace {

using testing::LineRecorder;

struct StackSuiteFixture : testing::ShellFixture {
    testing::TempDir work;
    LineRecorder recorder;

    StackSuiteFixture()
    {
        desktop::SimDesktop::shared().reset();
        Preferences& settings = start();
        testing::seedUser(settings);
        settings.setSnippets({{Uuid::random(), ";sig", "Best, Ada"}});
        settings.setPasteStackReversed(true);
    }

    SelfTest::SnippetsStackRig rig()
    {
        SelfTest::SnippetsStackRig rig = SelfTest::SnippetsStackRig::shipped({recorder.sinks(), work.path(), {}});
        rig.preferences = preferences.get();
        return rig;
    }
};

TEST(SnippetsStackSuite, ExpandsSnippetsAndPastesTheStackInOrder)
{
    StackSuiteFixture f;
    const testing::Untouched before(f.dir.path());
    SelfTest::snippetsAndStack(f.rig());

    EXPECT_TRUE(f.recorder.failures().empty()) << f.recorder.all();
    EXPECT_EQ(f.recorder.starting("PASS  ").size(), 14u) << f.recorder.all();
    EXPECT_TRUE(f.recorder.has("PASS  each Ctrl+V puts the next one on the clipboard ([\"first\", \"second\", \"third\"])"));
    EXPECT_EQ(ClipStore(f.work.path() / "StackHistory").items(ClipFilter::text, "", 20).size(), 6u)
        << "first, second, third, a, b, after";
    EXPECT_TRUE(before.same()) << "snippets, switches and pasteboard as the user left them";
}

TEST(SnippetsStackSuite, WithoutAccessibilityTheTapChecksAreSkipped)
{
    StackSuiteFixture f;
    SelfTest::SnippetsStackRig rig = f.rig();
    rig.accessibilityAllowed = [] { return false; };
    SelfTest::snippetsAndStack(rig);
    EXPECT_TRUE(f.recorder.failures().empty()) << f.recorder.all();
    EXPECT_TRUE(f.recorder.has("SKIP  keyboard tap: Accessibility not allowed for this copy"));
    EXPECT_FALSE(f.recorder.has("PASS  and stops"));
}

TEST(SnippetsStackSuite, BrokenCollaboratorsFailTheirNamedCheck)
{
    struct Case {
        const char* what;
        std::function<void(SelfTest::SnippetsStackRig&)> breakIt;
        std::vector<std::string> failures;
    };
    const std::vector<Case> cases{
        {"a paste rule that takes Ctrl+Shift+V too",
         [](SelfTest::SnippetsStackRig& rig) {
             rig.isPasteChord = [](const desktop::KeyEvent& event) {
                 return (event.modifiers & desktop::modifier::command) != 0;
             };
         },
         {"FAIL  Ctrl+V is recognised as pasting, Ctrl+Shift+V is not"}},
        {"a history that cannot be opened",
         [](SelfTest::SnippetsStackRig& rig) {
             // A file where the store's folder would go.
             std::ofstream(rig.folder / "StackHistory") << "not a folder";
         },
         {"FAIL  open a history for the paste stack"}},
    };
    for (const Case& c : cases) {
        StackSuiteFixture f;
        const testing::Untouched before(f.dir.path());
        SelfTest::SnippetsStackRig rig = f.rig();
        c.breakIt(rig);
        SelfTest::snippetsAndStack(rig);
        EXPECT_EQ(f.recorder.failures(), c.failures) << c.what << "\n" << f.recorder.all();
        EXPECT_TRUE(before.same()) << c.what;
    }
}

} // namespace
} // namespace quillmere
