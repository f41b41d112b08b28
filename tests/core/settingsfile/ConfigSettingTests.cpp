#include "core/settingsfile/ConfigPack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace quillmere {
namespace {

ConfigValue parse(const std::string& text)
{
    return ConfigValue::fromJson(nlohmann::json::parse(text));
}

std::optional<ConfigValue> accept(const std::string& key, const std::string& jsonValue)
{
    return ConfigPack::rulesByKey().at(key).accept(parse(jsonValue));
}

// A rule as one line of words, so the table below reads like the file format's key list.
std::string describe(const ConfigSetting::Rule& rule)
{
    std::ostringstream out;
    const auto words = [&](const char* name, const auto& items) {
        out << name;
        for (const auto& item : items)
            out << ' ' << item;
    };
    switch (rule.index()) {
    case 0: words("choice", std::get<ConfigSetting::Choice>(rule).numbers); break;
    case 1: out << "range " << std::get<ConfigSetting::Range>(rule).lower << ' ' << std::get<ConfigSetting::Range>(rule).upper; break;
    case 2: words("word", std::get<ConfigSetting::Word>(rule).texts); break;
    case 3: words("appRules", std::get<ConfigSetting::AppRules>(rule).names); break;
    case 4: out << "bool"; break;
    case 5: out << "apps"; break;
    }
    return out.str();
}

TEST(ConfigValue, DecodesInTypeOrderAndNeverFails)
{
    EXPECT_EQ(parse("true"), ConfigValue::boolean(true));
    EXPECT_EQ(parse("1"), ConfigValue::number(1));
    EXPECT_EQ(parse("30.0"), ConfigValue::number(30));
    EXPECT_EQ(parse("\"true\""), ConfigValue::text("true"));
    EXPECT_EQ(parse(R"(["a","b"])"), ConfigValue::list({"a", "b"}));
    EXPECT_EQ(parse(R"({"k":"v"})"), ConfigValue::map({{"k", "v"}}));
    for (const char* unknown : {"null", "[[\"a\"]]", "[1]", R"({"k":{}})", R"({"k":1})"}) {
        EXPECT_TRUE(parse(unknown).isUnknown()) << unknown;
        EXPECT_EQ(parse(unknown).toJson(), nullptr);
    }
}

TEST(ConfigValue, Equality)
{
    EXPECT_NE(ConfigValue::number(std::nan("")), ConfigValue::number(std::nan("")));
    EXPECT_NE(ConfigValue::list({"A", "B"}), ConfigValue::list({"B", "A"}));
    EXPECT_EQ(parse(R"({"a":"1","b":"2"})"), parse(R"({"b":"2","a":"1"})"));
    EXPECT_EQ(ConfigValue(), ConfigValue::unknown());
    EXPECT_NE(ConfigValue::number(1), ConfigValue::boolean(true));
    EXPECT_EQ(ConfigValue::text("caf\xC3\xA9"), ConfigValue::text("cafe\xCC\x81"));
}

TEST(ConfigSetting, RuleTableShape)
{
    const auto& rules = ConfigPack::settingsRules();
    ASSERT_EQ(rules.size(), 50u);
    EXPECT_EQ(ConfigPack::rulesByKey().size(), 50u);
    std::map<ConfigGroup, int> perGroup;
    for (const auto& rule : rules)
        ++perGroup[rule.group];
    const std::map<ConfigGroup, int> expected = {
        {ConfigGroup::watermarks, 2}, {ConfigGroup::redaction, 1}, {ConfigGroup::editor, 3}, {ConfigGroup::backdrop, 1},
        {ConfigGroup::saving, 1}, {ConfigGroup::capture, 7}, {ConfigGroup::recording, 7}, {ConfigGroup::clipboard, 15},
        {ConfigGroup::snippets, 1}, {ConfigGroup::menuBar, 7}, {ConfigGroup::monitor, 5}};
    EXPECT_EQ(perGroup, expected);
    EXPECT_EQ(rules.front().key, "watermark.always");
    EXPECT_EQ(rules.back().key, "monitor.battery");
    EXPECT_EQ(configgroup::fromRawValue("menuBar"), ConfigGroup::menuBar);
    EXPECT_EQ(configgroup::fromRawValue("menubar"), std::nullopt);
    EXPECT_EQ(configgroup::allCases().size(), 12u);
}

// Keys are what files carry between machines: a renamed key, a moved group or a
// changed choice silently drops or misfiles settings on import.
TEST(ConfigSetting, EveryCarriedKeyWithItsGroupAndRule)
{
    struct Row {
        std::string key;
        ConfigGroup group;
        std::string rule;
    };
    const Row rows[] = {
        {"watermark.always", ConfigGroup::watermarks, "bool"},
        {"watermark.pins", ConfigGroup::watermarks, "bool"},
        {"capture.autoRedact", ConfigGroup::redaction, "bool"},
        {"editor.tool", ConfigGroup::editor, "word select arrow rectangle ellipse line pen highlighter text retext counter pixelate blur spotlight"},
        {"editor.color", ConfigGroup::editor, "choice 0 1 2 3 4 5 6 7"},
        {"editor.size", ConfigGroup::editor, "word small medium large"},
        {"capture.backdropAlways", ConfigGroup::backdrop, "bool"},
        {"capture.save", ConfigGroup::saving, "bool"},
        {"capture.copy", ConfigGroup::capture, "bool"},
        {"capture.preview", ConfigGroup::capture, "bool"},
        {"capture.openEditor", ConfigGroup::capture, "bool"},
        {"capture.history", ConfigGroup::capture, "bool"},
        {"capture.sound", ConfigGroup::capture, "bool"},
        {"capture.magnifier", ConfigGroup::capture, "bool"},
        {"capture.delay", ConfigGroup::capture, "choice 3 5 10"},
        {"record.fps", ConfigGroup::recording, "choice 30 60"},
        {"record.cursor", ConfigGroup::recording, "bool"},
        {"record.clicks", ConfigGroup::recording, "bool"},
        {"record.keys", ConfigGroup::recording, "bool"},
        {"record.systemAudio", ConfigGroup::recording, "bool"},
        {"record.microphone", ConfigGroup::recording, "bool"},
        {"record.countdown", ConfigGroup::recording, "choice 0 3 5"},
        {"clip.text", ConfigGroup::clipboard, "bool"},
        {"clip.links", ConfigGroup::clipboard, "bool"},
        {"clip.images", ConfigGroup::clipboard, "bool"},
        {"clip.files", ConfigGroup::clipboard, "bool"},
        {"clip.remote", ConfigGroup::clipboard, "bool"},
        {"clip.appRules", ConfigGroup::clipboard, "appRules normal hourly skip"},
        {"clip.retentionDays", ConfigGroup::clipboard, "choice 0 7 30 90 365"},
        {"clip.maxItems", ConfigGroup::clipboard, "choice 500 1000 5000 20000"},
        {"clip.cleanLinks", ConfigGroup::clipboard, "bool"},
        {"paste.direct", ConfigGroup::clipboard, "bool"},
        {"history.style", ConfigGroup::clipboard, "word shelf window"},
        {"history.peek", ConfigGroup::clipboard, "bool"},
        {"history.peekSeconds", ConfigGroup::clipboard, "range 0.8 4"},
        {"history.hoverOpen", ConfigGroup::clipboard, "bool"},
        {"pasteStack.reversed", ConfigGroup::clipboard, "bool"},
        {"snippets.enabled", ConfigGroup::snippets, "bool"},
        {"menubar.enabled", ConfigGroup::menuBar, "bool"},
        {"menubar.autoHide", ConfigGroup::menuBar, "choice 0 5 10 30"},
        {"menubar.hover", ConfigGroup::menuBar, "bool"},
        {"menubar.onChange", ConfigGroup::menuBar, "bool"},
        {"menubar.always", ConfigGroup::menuBar, "bool"},
        {"menubar.panel", ConfigGroup::menuBar, "bool"},
        {"menubar.revealApps", ConfigGroup::menuBar, "apps"},
        {"monitor.enabled", ConfigGroup::monitor, "bool"},
        {"monitor.cpu", ConfigGroup::monitor, "bool"},
        {"monitor.memory", ConfigGroup::monitor, "bool"},
        {"monitor.network", ConfigGroup::monitor, "bool"},
        {"monitor.battery", ConfigGroup::monitor, "bool"},
    };
    const auto& rules = ConfigPack::settingsRules();
    ASSERT_EQ(rules.size(), std::size(rows));
    for (std::size_t i = 0; i < rules.size(); ++i) {
        EXPECT_EQ(rules[i].key, rows[i].key) << i;
        EXPECT_EQ(configgroup::rawValue(rules[i].group), configgroup::rawValue(rows[i].group)) << rows[i].key;
        EXPECT_EQ(describe(rules[i].rule), rows[i].rule) << rows[i].key;
        EXPECT_TRUE(ConfigPack::rulesByKey().count(rows[i].key)) << rows[i].key;
    }
}

TEST(ConfigSetting, AcceptsByRule)
{
    struct Case {
        std::string key;
        std::string value;
        std::optional<ConfigValue> expected;
    };
    const Case cases[] = {
        {"capture.delay", "5", ConfigValue::number(5)},
        {"capture.delay", "5.0", ConfigValue::number(5)},
        {"capture.delay", "0", std::nullopt},
        {"capture.delay", "4", std::nullopt},
        {"capture.delay", "\"5\"", std::nullopt},
        {"record.countdown", "0", ConfigValue::number(0)},
        {"record.fps", "30.5", std::nullopt},
        {"clip.maxItems", "20000", ConfigValue::number(20000)},
        {"clip.maxItems", "10000", std::nullopt},
        {"history.peekSeconds", "10", ConfigValue::number(4.0)},
        {"history.peekSeconds", "0.1", ConfigValue::number(0.8)},
        {"history.peekSeconds", "-3", ConfigValue::number(0.8)},
        {"history.peekSeconds", "2.5", ConfigValue::number(2.5)},
        {"history.peekSeconds", "true", std::nullopt},
        {"editor.tool", "\"Arrow\"", std::nullopt},
        {"editor.tool", "\"arrow\"", ConfigValue::text("arrow")},
        {"editor.size", "\"medium\"", ConfigValue::text("medium")},
        {"watermark.always", "true", ConfigValue::boolean(true)},
        {"watermark.always", "1", std::nullopt},
        {"watermark.always", "\"true\"", std::nullopt},
        {"watermark.always", "null", std::nullopt},
        {"clip.appRules", R"({"com.a.b":"skip","com.c":"Skip","has blank":"normal","":"hourly"})", ConfigValue::map({{"com.a.b", "skip"}})},
        {"clip.appRules", R"({"bad key":"skip"})", ConfigValue::map({})},
        {"clip.appRules", R"({"com.a":"skip","com.b":1})", std::nullopt},
        {"menubar.revealApps", R"(["A","B","A","caf\u00e9"])", ConfigValue::list({"A", "B"})},
        {"menubar.revealApps", R"(["A",1])", std::nullopt},
        {"menubar.revealApps", R"(["!"])", ConfigValue::list({})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accept(c.key, c.value), c.expected) << c.key << " " << c.value;

    const auto& peek = ConfigPack::rulesByKey().at("history.peekSeconds");
    EXPECT_FALSE(peek.accept(ConfigValue::number(std::nan(""))));
    EXPECT_FALSE(peek.accept(ConfigValue::number(INFINITY)));
}

TEST(ConfigSetting, ListLimitsAndIdentifierLength)
{
    const std::string longest(255, 'a');
    ConfigValue::List apps = {longest, longest + "a"};
    for (int i = 0; i < 150; ++i)
        apps.push_back("app" + std::to_string(i));
    const auto kept = ConfigPack::rulesByKey().at("menubar.revealApps").accept(ConfigValue::list(apps))->asList();
    ASSERT_EQ(kept->size(), 100u);
    EXPECT_EQ(kept->front(), longest);
    EXPECT_EQ((*kept)[1], "app0");

    ConfigValue::Map rules;
    for (int i = 0; i < 250; ++i)
        rules["com.example." + std::to_string(i)] = "normal";
    EXPECT_EQ(ConfigPack::rulesByKey().at("clip.appRules").accept(ConfigValue::map(rules))->asMap()->size(), 200u);
}

} // namespace
} // namespace quillmere
