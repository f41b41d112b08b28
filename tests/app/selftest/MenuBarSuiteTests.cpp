#include "SuiteFixture.h"

#include "app/clipboard/ClipboardService.h"
#include "app/menubar/HiddenItemsPanel.h"
#include "app/selftest/MenuBarSuite.h"
#include "app/statusitem/StatusItemController.h"
#include "platform/desktop/DesktopTexts.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimStatusBar.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::LineRecorder;

struct MenuBarSuiteFixture : testing::ShellFixture {
    testing::TempDir work;
    LineRecorder recorder;

    MenuBarSuiteFixture()
    {
        desktop::SimDesktop::shared().reset();
        Preferences& settings = start();
        testing::seedUser(settings);
        settings.setMenuBarAutoHideSeconds(15);
        settings.setMenuBarRevealApps({QStringLiteral("com.example.Mail")});
        // A place the user's bar remembers for an item of their own.
        desktop::appDefaults().setDouble("NSStatusItem Preferred Position Elsewhere", 4);
    }

    SelfTest::MenuBarRig rig()
    {
        SelfTest::MenuBarRig rig = SelfTest::MenuBarRig::shipped({recorder.sinks(), work.path(), {}});
        rig.preferences = preferences.get();
        rig.makeOwnIcon = [this](ClipboardService& service, Preferences& settings) {
            return std::make_unique<StatusItemController>(service, settings, desktop::SimDesktop::shared().statusBar(),
                                                          *localization, defaults);
        };
        return rig;
    }
};

TEST(MenuBarSuite, DrivesTheArrowDividersPanelListAndSearchAndPutsEverythingBack)
{
    MenuBarSuiteFixture f;
    const testing::Untouched before(f.dir.path());
    const std::string positions = testing::readFile(desktop::appDefaults().filePath());
    SelfTest::menuBarManager(f.rig());

    EXPECT_TRUE(f.recorder.failures().empty()) << f.recorder.all();
    EXPECT_FALSE(f.recorder.has("SKIP  ")) << f.recorder.all();
    EXPECT_TRUE(f.recorder.has("PASS  the menu bar's items are read")) << f.recorder.all();
    EXPECT_TRUE(f.recorder.has("PASS  the section opens while a chosen app is in front (")) << f.recorder.all();
    EXPECT_TRUE(f.recorder.has("PASS  Quillmere's own icon is listed with the others")) << f.recorder.all();
    EXPECT_TRUE(before.same()) << "menu bar settings as the user left them";
    EXPECT_EQ(testing::readFile(desktop::appDefaults().filePath()), positions) << "status-item places as they were";
    EXPECT_TRUE(desktop::SimDesktop::shared().statusBar().items().empty()) << "every item it put up is gone";
    EXPECT_TRUE(std::filesystem::is_empty(f.work.path())) << "the icon's scratch history is deleted";
}

TEST(MenuBarSuite, APanelKeyMappedWrongFailsItsCheck)
{
    MenuBarSuiteFixture f;
    const testing::Untouched before(f.dir.path());
    SelfTest::MenuBarRig rig = f.rig();
    rig.panelItemIndex = [](const desktop::KeyEvent& event) -> std::optional<int> {
        const auto index = HiddenItemsPanel::itemIndex(event);
        // The keypad zero taken for the first item.
        return event.keyCode == 82 ? std::optional<int>(0) : index;
    };
    SelfTest::menuBarManager(rig);
    EXPECT_EQ(f.recorder.failures(),
              std::vector<std::string>{"FAIL  panel keys 1–9 and 0 (row and keypad) pick the 1st to 10th item"})
        << f.recorder.all();
    EXPECT_TRUE(before.same());
}

} // namespace
} // namespace quillmere
