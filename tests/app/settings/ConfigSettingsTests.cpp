#include "app/settings/ConfigSettings.h"
#include "core/settingsfile/ConfigPack.h"
#include "tests/app/base/ShellFixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::ShellFixture;

TEST(ConfigSettings, ReadsEveryRuleKeyOfTheFactorySettingsWithNumbersForTheNumericKeys)
{
    ShellFixture shell;
    const auto values = ConfigSettings::read(shell.start());
    ASSERT_EQ(values.size(), 50u);
    for (const auto& rule : ConfigPack::settingsRules())
        EXPECT_TRUE(values.count(rule.key)) << rule.key;
    for (const char* key : {"editor.color", "capture.delay", "record.fps", "record.countdown", "clip.retentionDays",
                            "clip.maxItems", "menubar.autoHide", "history.peekSeconds"})
        EXPECT_TRUE(values.at(key).asNumber()) << key;
    EXPECT_TRUE(ConfigSettings::unmapped().empty());
}

TEST(ConfigSettings, ReadPassesValuesThroughTheirRulesButTheStoredReadingDoesNot)
{
    ShellFixture shell;
    Preferences& prefs = shell.start();
    prefs.setCaptureDelay(7);
    prefs.setPeekSeconds(10);
    const auto ruled = ConfigSettings::read(prefs);
    EXPECT_FALSE(ruled.count("capture.delay"));
    EXPECT_EQ(ruled.at("history.peekSeconds"), ConfigValue::number(4));
    const auto stored = ConfigSettings::readAsStored(prefs);
    EXPECT_EQ(stored.at("capture.delay"), ConfigValue::number(7));
    EXPECT_EQ(stored.at("history.peekSeconds"), ConfigValue::number(10));
}

TEST(ConfigSettings, WriteSetsOnlyValuesOfTheRightKindThatDiffer)
{
    struct Case {
        const char* name;
        ConfigSettings::Values values;
        std::function<void(Preferences&)> before;
        std::function<bool(const Preferences&)> holds;
        int writes; // property signals expected
    };
    const std::vector<Case> cases = {
        {"a number for a Boolean", {{"capture.copy", ConfigValue::number(1)}}, {},
         [](const Preferences& p) { return p.captureCopy(); }, 0},
        {"an integer from a number", {{"record.fps", ConfigValue::number(60.0)}}, {},
         [](const Preferences& p) { return p.recordFPS() == 60; }, 1},
        {"an integer already set", {{"record.fps", ConfigValue::number(60)}},
         [](Preferences& p) { p.setRecordFPS(60); }, [](const Preferences& p) { return p.recordFPS() == 60; }, 0},
        {"a fraction toward zero", {{"menubar.autoHide", ConfigValue::number(-5.9)}}, {},
         [](const Preferences& p) { return p.menuBarAutoHideSeconds() == -5; }, 1},
        {"a number no int holds", {{"clip.maxItems", ConfigValue::number(1e12)}}, {},
         [](const Preferences& p) { return p.maxItems() == 5000; }, 0},
        {"an unknown history style", {{"history.style", ConfigValue::text("drawer")}}, {},
         [](const Preferences& p) { return p.historyStyle() == Preferences::HistoryStyle::shelf; }, 0},
        {"a known history style", {{"history.style", ConfigValue::text("window")}}, {},
         [](const Preferences& p) { return p.historyStyle() == Preferences::HistoryStyle::window; }, 1},
        {"app rules with an unknown word",
         {{"clip.appRules", ConfigValue::map({{"com.example.a", "skip"}, {"com.example.b", "sometimes"}})}}, {},
         [](const Preferences& p) { return p.appRules() == Preferences::AppRules{{"com.example.a", AppRule::skip}}; }, 1},
        {"reveal apps in order", {{"menubar.revealApps", ConfigValue::list({"b.app", "a.app"})}}, {},
         [](const Preferences& p) { return p.menuBarRevealApps() == QStringList{"b.app", "a.app"}; }, 1},
        {"a word for a string", {{"editor.tool", ConfigValue::text("pen")}}, {},
         [](const Preferences& p) { return p.editorTool() == "pen"; }, 1},
        {"the unknown value", {{"capture.save", ConfigValue::unknown()}}, {},
         [](const Preferences& p) { return !p.captureSave(); }, 0},
        {"nothing", {}, {}, [](const Preferences&) { return true; }, 0},
    };
    for (const Case& c : cases) {
        ShellFixture shell;
        Preferences& prefs = shell.start();
        if (c.before)
            c.before(prefs);
        QSignalSpy spy(&prefs, &Preferences::willChange);
        ConfigSettings::write(c.values, prefs);
        EXPECT_TRUE(c.holds(prefs)) << c.name;
        EXPECT_EQ(spy.count(), c.writes) << c.name;
    }
}

} // namespace
} // namespace quillmere
