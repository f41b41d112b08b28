#include "app/base/Shortcut.h"
#include "app/settings/AboutView.h"
#include "app/settings/MenuBarSettings.h"
#include "app/settings/MonitorSettings.h"
#include "platform/foundation/Bundle.h"
#include "tests/app/settings/SettingsTabsFixture.h"

#include <QPushButton>

namespace quillmere::testing {
namespace {

using MenuBarSettingsTest = SettingsTabsFixture;

TEST_F(MenuBarSettingsTest, SectionsDimWhileHidingIsOffAndStillShowTheirValues)
{
    prefs.setMenuBarRevealOnHover(true);
    MenuBarSettings tab(context);
    EXPECT_FALSE(tab.whenSection()->isEnabled());
    EXPECT_FALSE(tab.appsSection()->isEnabled());
    EXPECT_TRUE(toggle(&tab, "Show them while the pointer rests on the menu bar")->isChecked());
    EXPECT_TRUE(toggle(&tab, "Hide menu bar items")->isEnabled());
    EXPECT_EQ(picker(&tab, "Hide again")->currentText(), "After 10 seconds");
    EXPECT_TRUE(toggle(&tab, "Clicking the arrow shows them in a panel, with names (1–9 open one)")->isChecked());

    toggle(&tab, "Hide menu bar items")->click();
    EXPECT_TRUE(tab.whenSection()->isEnabled());
    EXPECT_TRUE(tab.appsSection()->isEnabled());
    ASSERT_TRUE(stored("menubar.enabled") && stored("menubar.enabled")->get<bool>());
    EXPECT_TRUE(*stored("menubar.enabled")->get<bool>());
    choose(picker(&tab, "Hide again"), "Only when I click the arrow");
    ASSERT_TRUE(stored("menubar.autoHide") && stored("menubar.autoHide")->get<std::int64_t>());
    EXPECT_EQ(*stored("menubar.autoHide")->get<std::int64_t>(), 0);
    for (const char* title : {"Show them for a moment when one changes (needs Accessibility)",
             "Always-hidden section (Alt+click the arrow to see it)"})
        toggle(&tab, title)->click();
    EXPECT_TRUE(*stored("menubar.onChange")->get<bool>());
    EXPECT_TRUE(*stored("menubar.always")->get<bool>());
}

TEST_F(MenuBarSettingsTest, CandidatesAreRunningRegularAppsNotListedSortedByName)
{
    sim().addApplication("zed", "org.example.Zed");
    sim().addApplication("Agent", "org.example.Agent", desktop::ActivationPolicy::accessory);
    sim().addApplication("Alpha", "org.example.Alpha");
    sim().addApplication("alpha", "org.example.alpha2");
    sim().addApplication("NoId", "");
    sim().addApplication("Alpha", "org.example.Alpha"); // a second instance
    prefs.setMenuBarManagerEnabled(true);
    prefs.setMenuBarRevealApps({"org.example.Zed"});
    MenuBarSettings tab(context);
    const auto candidates = tab.runningApps();
    ASSERT_GE(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], "org.example.Alpha");
    EXPECT_EQ(candidates[1], "org.example.alpha2");
    EXPECT_EQ(std::count(candidates.begin(), candidates.end(), "org.example.Alpha"), 1);
    for (const char* absent : {"org.example.Zed", "org.example.Agent", "app.quillmere.Quillmere", ""})
        EXPECT_EQ(std::count(candidates.begin(), candidates.end(), absent), 0) << absent;

    // Picking appends and returns to "Choose…"; the app is offered no more.
    QComboBox* add = tab.addPicker();
    EXPECT_EQ(add->itemText(0), "Choose…");
    choose(add, "alpha");
    settle();
    EXPECT_EQ(prefs.menuBarRevealApps(), (QStringList{"org.example.Zed", "org.example.alpha2"}));
    EXPECT_EQ(add->currentIndex(), 0);
    EXPECT_EQ(add->findData("org.example.alpha2"), -1);
    const auto listed = shell.reader().stringArrayForKey("menubar.revealApps");
    EXPECT_EQ(listed, (std::vector<std::string>{"org.example.Zed", "org.example.alpha2"}));
    choose(add, "Choose…");
    EXPECT_EQ(prefs.menuBarRevealApps().size(), 2);

    ASSERT_EQ(tab.appRows().size(), 2u);
    tab.appRows()[0]->findChild<QPushButton*>()->click();
    settle();
    tab.appRows()[0]->findChild<QPushButton*>()->click();
    settle();
    EXPECT_EQ(shell.reader().stringArrayForKey("menubar.revealApps"), std::vector<std::string>{});
}

TEST_F(MenuBarSettingsTest, ShortcutRowsShowDefaultStoredAndRemovedChords)
{
    Shortcut::save(shell.defaults, std::nullopt, "shortcut.hiddenMenuBarItems");
    MenuBarSettings tab(context);
    EXPECT_EQ(tab.searchShortcut()->text(), "Ctrl+Alt+Shift+M");
    EXPECT_EQ(tab.hiddenShortcut()->text(), "—");
    // Each value is read as it shows, labelled by its row's title.
    EXPECT_EQ(reading(tab.searchShortcut()).name, tab.searchShortcut()->text());
    EXPECT_EQ(reading(tab.searchShortcut()).labelledBy, QStringList{"Search the menu bar"});
    EXPECT_EQ(reading(tab.hiddenShortcut()).name, "—");
    EXPECT_EQ(reading(tab.hiddenShortcut()).labelledBy, QStringList{"Show the hidden items"});
}

using MonitorSettingsTest = SettingsTabsFixture;

TEST_F(MonitorSettingsTest, ReadingsAreDimmedUntilTheMonitorIsOn)
{
    MonitorSettings tab(context);
    EXPECT_FALSE(toggle(&tab, "Show the system monitor in the menu bar")->isChecked());
    EXPECT_FALSE(tab.readingsSection()->isEnabled());
    const std::vector<std::tuple<const char*, const char*, bool>> readings{
        {"CPU, with a small graph", "monitor.cpu", true}, {"Memory used", "monitor.memory", true},
        {"Network up and down", "monitor.network", true}, {"Battery", "monitor.battery", false}};
    for (const auto& [title, key, first] : readings)
        EXPECT_EQ(toggle(&tab, title)->isChecked(), first) << key;
    toggle(&tab, "Show the system monitor in the menu bar")->click();
    EXPECT_TRUE(tab.readingsSection()->isEnabled());
    EXPECT_TRUE(*stored("monitor.enabled")->get<bool>());
    for (const auto& [title, key, first] : readings) {
        toggle(&tab, title)->click();
        ASSERT_TRUE(stored(key) && stored(key)->get<bool>()) << key;
        EXPECT_EQ(*stored(key)->get<bool>(), !first) << key;
    }
}

TEST(AboutView, TheVersionReadsOnlyTextsAndTheSiteFollowsTheLanguage)
{
    const struct {
        const char* info;
        const char* version;
    } cases[] = {
        {"<key>CFBundleShortVersionString</key><string>1.4</string><key>CFBundleVersion</key><string>27</string>",
            "1.4 (27)"},
        {"<key>CFBundleShortVersionString</key><integer>2</integer>", "dev (0)"},
        {"", "dev (0)"},
    };
    for (const auto& c : cases) {
        TempDir folder;
        std::filesystem::create_directories(folder.path() / "Q.app/Contents");
        std::ofstream(folder.path() / "Q.app/Contents/Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" << c.info << "</dict></plist>";
        const auto bundle = Bundle::open(folder.path() / "Q.app");
        ASSERT_TRUE(bundle);
        EXPECT_EQ(AboutView::version(*bundle), c.version);
    }
    EXPECT_EQ(AboutView::website(QLocale("zh_CN")).toString(), "https://quillmere.example.com/zh/");
    EXPECT_EQ(AboutView::website(QLocale("zh_TW")).toString(), "https://quillmere.example.com/zh/");
    for (const char* name : {"en_US", "ja_JP", "de_DE", "C"})
        EXPECT_EQ(AboutView::website(QLocale(name)).toString(), "https://quillmere.example.com/") << name;
}

using AboutViewTest = SettingsTabsFixture;

TEST_F(AboutViewTest, TheSiteLinkOpensThePageOfTheInterfaceLanguage)
{
    prefs.setLanguage("zh-Hans");
    AboutView view(*shell.localization);
    EXPECT_EQ(view.shownWebsite().toString(), "https://quillmere.example.com/zh/");
    auto* link = view.findChild<QLabel*>("website");
    ASSERT_TRUE(link);
    emit link->linkActivated(view.shownWebsite().toString());
    ASSERT_FALSE(sim().openedURLs.empty());
    EXPECT_EQ(sim().openedURLs.back().toString(), "https://quillmere.example.com/zh/");
    EXPECT_TRUE(view.findChild<QLabel*>("version")->text().startsWith(QString::fromUtf8("版本 ")));
    prefs.setLanguage("de");
    settle();
    EXPECT_EQ(view.shownWebsite().toString(), "https://quillmere.example.com/");
}

} // namespace
} // namespace quillmere::testing
