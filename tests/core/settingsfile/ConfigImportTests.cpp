#include "core/settingsfile/ConfigImport.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using Mode = ConfigImport::Mode;
using Choice = ConfigImport::PresetChoice;

const std::vector<std::string> kActions = {"captureArea", "captureScreen", "showHistory", "recordScreen"};

Watermark preset(const std::string& name)
{
    return Watermark::signature(name);
}

ConfigPack withPresets(std::vector<Watermark> presets)
{
    ConfigPack pack;
    pack.watermarks = ConfigPack::Watermarks{std::move(presets), std::nullopt, std::nullopt};
    return pack;
}

std::vector<std::string> names(const WatermarkPresets& list)
{
    std::vector<std::string> out;
    for (const auto& item : list.items())
        out.push_back(item.name);
    return out;
}

TEST(ConfigImportPlan, PresetItemsAndStartingChoices)
{
    const auto current = withPresets({preset("Work"), preset("Work"), preset("Home")});
    const auto file = withPresets({preset("Work"), preset("Travel"), preset("work")});
    const ConfigImport merge(file, current, Mode::merge, kActions);
    ASSERT_EQ(merge.presets.size(), 3u);
    EXPECT_EQ(merge.presets[0].sameName->id, current.watermarks->presets[0].id);
    EXPECT_FALSE(merge.presets[1].sameName);
    EXPECT_FALSE(merge.presets[2].sameName);
    for (const auto& item : merge.presets) {
        EXPECT_TRUE(item.included);
        EXPECT_EQ(item.choice, Choice::keepBoth);
    }
    const ConfigImport restore(file, current, Mode::restore, kActions);
    EXPECT_EQ(restore.presets[0].choice, Choice::replace);
    EXPECT_EQ(restore.presets[1].choice, Choice::keepBoth);
}

TEST(ConfigImportPlan, SettingChangesAndGroups)
{
    ConfigPack current;
    current.settings = {{"capture.sound", ConfigValue::boolean(true)}, {"record.fps", ConfigValue::number(30)}};
    ConfigPack same;
    same.settings = current.settings;
    EXPECT_TRUE(ConfigImport(same, current, Mode::merge, kActions).settingChanges().empty());
    EXPECT_TRUE(ConfigImport(same, current, Mode::merge, kActions).groups.empty());
    EXPECT_EQ(ConfigImport(same, current, Mode::restore, kActions).groups,
              (std::set<ConfigGroup>{ConfigGroup::capture, ConfigGroup::recording}));

    ConfigPack file;
    file.settings = {{"record.fps", ConfigValue::number(60)}, {"monitor.cpu", ConfigValue::boolean(false)},
                     {"capture.sound", ConfigValue::boolean(true)}, {"no.rule", ConfigValue::boolean(true)}};
    const ConfigImport plan(file, current, Mode::merge, kActions);
    EXPECT_EQ(plan.settingChanges(),
              (std::vector<ConfigImport::SettingChange>{
                  {"monitor.cpu", ConfigGroup::monitor, std::nullopt, ConfigValue::boolean(false)},
                  {"record.fps", ConfigGroup::recording, ConfigValue::number(30), ConfigValue::number(60)}}));
    EXPECT_EQ(plan.groups, (std::set<ConfigGroup>{ConfigGroup::monitor, ConfigGroup::recording}));
}

TEST(ConfigImportPlan, ShortcutChanges)
{
    const PackShortcut a{0, PackShortcut::command, "a"};
    const PackShortcut aLabel{0, PackShortcut::command, "q"};
    ConfigPack current;
    current.shortcuts = std::vector<ShortcutEntry>{{"captureArea", a}, {"showHistory", std::nullopt}, {"captureScreen", a}};
    ConfigPack file;
    file.shortcuts = std::vector<ShortcutEntry>{
        {"captureArea", std::nullopt}, {"showHistory", std::nullopt}, {"notOffered", a}, {"captureScreen", aLabel}, {"recordScreen", a}};
    const ConfigImport plan(file, current, Mode::merge, kActions);
    EXPECT_EQ(plan.shortcutChanges(), (std::vector<ConfigImport::ShortcutChange>{
                                          {"captureArea", a, std::nullopt}, {"captureScreen", a, aLabel}, {"recordScreen", std::nullopt, a}}));
    EXPECT_TRUE(plan.groups.count(ConfigGroup::shortcuts));
}

TEST(ConfigImportPlan, SnippetsBackdropAndFolderKeepGroupsOnlyWhenTheyChangeSomething)
{
    ConfigPack current;
    current.snippets = std::vector<Snippet>{{Uuid::random(), ";hi", "Hello"}, {Uuid::random(), ";by", "Bye"}};
    current.backdrop = Backdrop::standard;
    current.saveFolder = "~/Pictures";
    ConfigPack file;
    file.snippets = std::vector<Snippet>{{Uuid::random(), ";hi", "Hello"}, {Uuid::random(), ";by", "See you"}};
    file.backdrop = Backdrop::standard;
    file.saveFolder = "~/Pictures";
    const ConfigImport clashing(file, current, Mode::merge, kActions);
    EXPECT_TRUE(clashing.newSnippets().empty());
    EXPECT_EQ(clashing.clashingSnippets().size(), 1u);
    EXPECT_TRUE(clashing.groups.empty());

    file.snippets->push_back({Uuid::random(), ";HI", "Shout"});
    file.saveFolder = "~/Desktop";
    current.backdrop.reset();
    const ConfigImport changing(file, current, Mode::merge, kActions);
    ASSERT_EQ(changing.newSnippets().size(), 1u);
    EXPECT_EQ(changing.newSnippets()[0].abbreviation, ";HI");
    EXPECT_EQ(changing.groups, (std::set<ConfigGroup>{ConfigGroup::snippets, ConfigGroup::backdrop, ConfigGroup::saving}));
}

TEST(ConfigImportResults, PresetCount)
{
    const auto current = withPresets({preset("A"), preset("B"), preset("C"), preset("Work")});
    const auto file = withPresets({preset("Work"), preset("Travel")});
    ConfigImport plan(file, current, Mode::merge, kActions);
    EXPECT_EQ(plan.presetCountAfter(), 6);
    EXPECT_TRUE(plan.tooManyPresets());
    EXPECT_FALSE(plan.mergedPresets(WatermarkPresets(current.watermarks->presets, std::nullopt), {}));
    for (const auto choice : {Choice::replace, Choice::skip}) {
        plan.presets[0].choice = choice;
        EXPECT_EQ(plan.presetCountAfter(), 5);
        EXPECT_FALSE(plan.tooManyPresets());
    }
    plan.presets[0].choice = Choice::keepBoth;
    plan.presets[1].included = false;
    EXPECT_EQ(plan.presetCountAfter(), 5);
    plan.presets[1].included = true;
    plan.presets[1].choice = Choice::skip; // no same name: skip has no effect
    EXPECT_EQ(plan.presetCountAfter(), 6);
    plan.groups.erase(ConfigGroup::watermarks);
    EXPECT_EQ(plan.presetCountAfter(), 4);

    ConfigImport restore(withPresets({preset("X"), preset("Y"), preset("Z")}), current, Mode::restore, kActions);
    restore.presets[1].included = false;
    EXPECT_EQ(restore.presetCountAfter(), 3);
    EXPECT_EQ(restore.mergedPresets(std::nullopt, {})->presets.items().size(), 3u);
}

TEST(ConfigImportResults, MergedPresetsKeepBothReplaceAndIds)
{
    auto work = preset("Work");
    work.logo = "file-logo";
    const auto current = withPresets({preset("Work"), preset("Work 2"), preset("Home")});
    const WatermarkPresets live(current.watermarks->presets, current.watermarks->presets[2].id);

    ConfigImport keep(withPresets({work}), current, Mode::merge, kActions);
    auto merged = keep.mergedPresets(live, {{"file-logo", "stored-logo.png"}});
    ASSERT_TRUE(merged);
    EXPECT_EQ(names(merged->presets), (std::vector<std::string>{"Work", "Work 2", "Home", "Work 3"}));
    EXPECT_EQ(merged->presets.items()[3].logo, "stored-logo.png");
    EXPECT_EQ(merged->ids.at(work.id), work.id);
    EXPECT_EQ(merged->presets.selectedID(), live.selectedID());

    ConfigImport replace(withPresets({work}), current, Mode::merge, kActions);
    replace.presets[0].choice = Choice::replace;
    merged = replace.mergedPresets(live, {});
    const auto replacedId = current.watermarks->presets[0].id;
    EXPECT_EQ(merged->presets.items()[0].id, replacedId);
    EXPECT_EQ(merged->presets.items()[0].text, work.text);
    EXPECT_FALSE(merged->presets.items()[0].logo);
    EXPECT_EQ(merged->ids.at(work.id), replacedId);
    EXPECT_EQ(merged->presets.items().size(), 3u);

    // A preset exported from this very setup: same id and name.
    const auto own = live.items()[0];
    ConfigImport again(withPresets({own}), withPresets(live.items()), Mode::merge, kActions);
    merged = again.mergedPresets(live, {}, [](const std::string& name) { return name; });
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->presets.items().back().name, "Work 3");
    EXPECT_NE(merged->ids.at(own.id), own.id);
    EXPECT_EQ(merged->presets.items().back().id, merged->ids.at(own.id));

    ConfigImport restoreNothing(ConfigPack{}, current, Mode::restore, kActions);
    EXPECT_FALSE(restoreNothing.mergedPresets(std::nullopt, {}));
    ConfigImport mergeNothing(ConfigPack{}, ConfigPack{}, Mode::merge, kActions);
    EXPECT_FALSE(mergeNothing.mergedPresets(std::nullopt, {}));
}

TEST(ConfigImportResults, UniqueName)
{
    EXPECT_EQ(ConfigImport::uniqueName("Work", {"Home"}), "Work");
    EXPECT_EQ(ConfigImport::uniqueName("Work", {"Work", "Work 2"}), "Work 3");
    EXPECT_EQ(ConfigImport::uniqueName("Work", {"Work", "Work 3"}), "Work 2");
    EXPECT_EQ(ConfigImport::uniqueName("work", {"Work"}), "work");
}

TEST(ConfigImportResults, ShortcutConflicts)
{
    const auto cmdShift = PackShortcut::command | PackShortcut::shift;
    ConfigPack current;
    current.shortcuts = std::vector<ShortcutEntry>{{"showHistory", PackShortcut{9, PackShortcut::command, "v"}},
                                                   {"captureScreen", PackShortcut{20, cmdShift, "3"}}};
    ConfigPack file;
    file.shortcuts = std::vector<ShortcutEntry>{{"captureArea", PackShortcut{9, PackShortcut::command, "V"}}};
    ConfigImport plan(file, current, Mode::merge, kActions);
    EXPECT_EQ(plan.shortcutConflicts(),
              (std::vector<ConfigImport::ShortcutConflict>{
                  {PackShortcut{9, PackShortcut::command, "V"}, {"captureArea", "showHistory"}, false},
                  {PackShortcut{20, cmdShift, "3"}, {"captureScreen"}, true}}));
    plan.groups.erase(ConfigGroup::shortcuts);
    EXPECT_EQ(plan.shortcutConflicts().size(), 1u);
    EXPECT_TRUE(plan.shortcutConflicts()[0].system);
}

TEST(ConfigImportResults, ResultPack)
{
    ConfigPack current;
    current.settings = {{"record.fps", ConfigValue::number(30)}, {"monitor.cpu", ConfigValue::boolean(true)}};
    current.snippets = std::vector<Snippet>{{Uuid::random(), ";hi", "Hello"}};
    current.shortcuts = std::vector<ShortcutEntry>{{"showHistory", PackShortcut{9, PackShortcut::command, "v"}},
                                                   {"captureArea", PackShortcut{21, PackShortcut::command, "4"}}};
    ConfigPack file;
    file.settings = {{"record.fps", ConfigValue::number(60)}, {"monitor.cpu", ConfigValue::boolean(false)}};
    const Snippet fresh{current.snippets->front().id, ";new", "New"}; // id already in use here
    file.snippets = std::vector<Snippet>{{Uuid::random(), ";hi", "Clash"}, fresh};
    file.shortcuts = std::vector<ShortcutEntry>{{"captureArea", std::nullopt}, {"recordScreen", PackShortcut{15, PackShortcut::option, "r"}}};
    file.saveFolder = "~/Shots";

    ConfigImport plan(file, current, Mode::merge, kActions);
    auto untouched = plan;
    untouched.groups.clear();
    EXPECT_EQ(untouched.result(), current);

    plan.groups.erase(ConfigGroup::monitor);
    const auto result = plan.result();
    EXPECT_EQ(result.settings.at("record.fps"), ConfigValue::number(60));
    EXPECT_EQ(result.settings.at("monitor.cpu"), ConfigValue::boolean(true));
    ASSERT_EQ(result.snippets->size(), 2u);
    EXPECT_EQ((*result.snippets)[0], current.snippets->front());
    EXPECT_EQ((*result.snippets)[1].abbreviation, ";new");
    EXPECT_NE((*result.snippets)[1].id, current.snippets->front().id);
    EXPECT_EQ(*result.shortcuts, (std::vector<ShortcutEntry>{{"captureArea", std::nullopt},
                                                              {"recordScreen", PackShortcut{15, PackShortcut::option, "r"}},
                                                              {"showHistory", PackShortcut{9, PackShortcut::command, "v"}}}));
    EXPECT_EQ(result.saveFolder, "~/Shots");

    const ConfigImport restore(file, current, Mode::restore, kActions);
    EXPECT_EQ(*restore.result().snippets, *file.snippets);
}

} // namespace
} // namespace quillmere
