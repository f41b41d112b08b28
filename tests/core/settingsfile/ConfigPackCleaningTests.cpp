#include "core/settingsfile/ConfigPack.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quillmere {
namespace {

Bytes png(std::size_t size)
{
    Bytes bytes(size, 0);
    const std::uint8_t signature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    std::copy(signature, signature + std::min<std::size_t>(8, size), bytes.begin());
    return bytes;
}

Watermark preset(const std::string& name, std::optional<std::string> logo = std::nullopt)
{
    auto mark = Watermark::signature(name);
    mark.logo = std::move(logo);
    return mark;
}

TEST(ConfigPackCleaning, HeaderAndSettings)
{
    ConfigPack pack;
    pack.format = "app.marlind.config";
    pack.schema = 4;
    pack.requiresVersion = 0;
    pack.info.name = "Kept as is";
    pack.settings = {{"unknown.key", ConfigValue::boolean(true)},
                     {"capture.delay", ConfigValue::number(4)},
                     {"history.peekSeconds", ConfigValue::number(9)}};
    const auto clean = pack.sanitized();
    EXPECT_EQ(clean.format, "app.quillmere.config");
    EXPECT_EQ(clean.schema, 1);
    EXPECT_EQ(clean.requiresVersion, 1);
    EXPECT_EQ(clean.info, pack.info);
    EXPECT_EQ(clean.settings, (std::map<std::string, ConfigValue>{{"history.peekSeconds", ConfigValue::number(4)}}));
}

TEST(ConfigPackCleaning, LogoNamesAndData)
{
    struct Case {
        std::string name;
        Bytes data;
        bool kept;
    };
    const Case cases[] = {
        {"studio_logo-2", png(100), true},
        {"logo.png", png(100), false},
        {std::string(41, 'a'), png(100), false},
        {std::string(40, 'a'), png(100), true},
        {"log\xC3\xB6", png(100), false},
        {"gif", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0}, false},
        {"jpeg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 0, 0}, true},
        {"big", png(4'194'304), true},
        {"huge", png(4'194'305), false},
        {"short", png(7), false},
    };
    for (const auto& c : cases) {
        ConfigPack pack;
        pack.watermarks = ConfigPack::Watermarks{{preset("W", c.name)}, std::nullopt, std::nullopt};
        pack.logos = {{c.name, c.data}, {"unused", png(20)}};
        const auto clean = pack.sanitized();
        EXPECT_EQ(clean.logos.count(c.name), c.kept ? 1u : 0u) << c.name.substr(0, 12);
        EXPECT_EQ(clean.watermarks->presets[0].logo.has_value(), c.kept) << c.name.substr(0, 12);
        EXPECT_FALSE(clean.logos.count("unused"));
    }
    ConfigPack noWatermarks;
    noWatermarks.logos = {{"a", png(20)}};
    EXPECT_TRUE(noWatermarks.sanitized().logos.empty());
}

TEST(ConfigPackCleaning, SixPresetsAndRepeatedIds)
{
    ConfigPack pack;
    std::vector<Watermark> six;
    for (int i = 0; i < 6; ++i)
        six.push_back(preset("P" + std::to_string(i)));
    pack.watermarks = ConfigPack::Watermarks{six, six[5].id, six[1].id};
    auto clean = pack.sanitized();
    ASSERT_EQ(clean.watermarks->presets.size(), 5u);
    EXPECT_FALSE(clean.watermarks->selected);
    EXPECT_EQ(clean.watermarks->automatic, six[1].id);

    auto twin = preset("Twin");
    twin.id = six[0].id;
    pack.watermarks = ConfigPack::Watermarks{{six[0], twin}, six[0].id, std::nullopt};
    clean = pack.sanitized();
    EXPECT_NE(clean.watermarks->presets[1].id, six[0].id);
    EXPECT_EQ(clean.watermarks->selected, six[0].id);
    EXPECT_EQ(clean.watermarks->presets[0].name, "P0");

    pack.watermarks = ConfigPack::Watermarks{};
    EXPECT_FALSE(pack.sanitized().watermarks);
}

TEST(ConfigPackCleaning, PresetFieldsAreBounded)
{
    auto mark = preset("  \t ");
    mark.font = "";
    mark.size = std::nan("");
    mark.text = "line one\nline two";
    mark.color = 0xAB123456;
    mark.backdrop = Backdrop{Backdrop::Fill::gradient(10), 500, -3, INFINITY, Backdrop::Aspect::square};
    const auto clean = ConfigPack::sanitize(mark);
    EXPECT_EQ(clean.name, "Watermark");
    EXPECT_EQ(clean.font, "system");
    EXPECT_EQ(clean.size, 2.2);
    EXPECT_EQ(clean.text, "line one\nline two");
    EXPECT_EQ(clean.color, 0x123456u);
    EXPECT_EQ(*clean.backdrop, (Backdrop{Backdrop::Fill::gradient(0), 200, 0, 0.6, Backdrop::Aspect::square}));

    // The clamp table: value, lower, upper, not-finite default for each field.
    struct Clamp {
        double Watermark::*field;
        double lower;
        double upper;
        double fallback;
    };
    const Clamp clamps[] = {
        {&Watermark::size, 1, 8, 2.2},       {&Watermark::opacity, 0.05, 1, 0.9}, {&Watermark::margin, 0, 10, 2.4},
        {&Watermark::angle, -90, 90, -30},   {&Watermark::density, 0, 1, 0.45},  {&Watermark::spacing, 0, 1, 0.5},
        {&Watermark::logoSize, 0.5, 4, 1.3}, {&Watermark::logoOpacity, 0, 1, 1},
    };
    for (const auto& c : clamps) {
        Watermark m = preset("x");
        m.*c.field = c.lower - 100;
        EXPECT_EQ(ConfigPack::sanitize(m).*c.field, c.lower);
        m.*c.field = c.upper + 100;
        EXPECT_EQ(ConfigPack::sanitize(m).*c.field, c.upper);
        m.*c.field = -INFINITY;
        EXPECT_EQ(ConfigPack::sanitize(m).*c.field, c.fallback);
        m.*c.field = (c.lower + c.upper) / 2;
        EXPECT_EQ(ConfigPack::sanitize(m).*c.field, (c.lower + c.upper) / 2);
    }
    Watermark small = preset("x");
    small.size = 0.5;
    small.angle = -120;
    EXPECT_EQ(ConfigPack::sanitize(small).size, 1);
    EXPECT_EQ(ConfigPack::sanitize(small).angle, -90);

    Backdrop solid{Backdrop::Fill::solid(0xFF00FF00), std::nan(""), 100, -1, Backdrop::Aspect::free};
    EXPECT_EQ(ConfigPack::sanitize(solid), (Backdrop{Backdrop::Fill::solid(0x00FF00), 64, 40, 0, Backdrop::Aspect::free}));
}

TEST(ConfigPackCleaning, Shortcuts)
{
    const auto cmd = PackShortcut::command;
    struct Case {
        PackShortcut chord;
        std::optional<PackShortcut> expected;
    };
    const Case cases[] = {
        {{21, cmd | PackShortcut::shift, "4"}, PackShortcut{21, cmd | PackShortcut::shift, "4"}},
        {{128, cmd, "x"}, std::nullopt},
        {{-1, cmd, "x"}, std::nullopt},
        {{1, PackShortcut::shift, "s"}, std::nullopt},
        {{1, cmd, ""}, std::nullopt},
        {{49, PackShortcut::option | 0x10000, "Space"}, PackShortcut{49, PackShortcut::option, "spac"}},
        {{1, PackShortcut::control, "\xC3\x84"}, PackShortcut{1, PackShortcut::control, "\xC3\xA4"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.chord.sanitized(), c.expected) << c.chord.keyCode << " " << c.chord.key;

    ConfigPack pack;
    pack.shortcuts = std::vector<ShortcutEntry>{
        {"first", PackShortcut{128, cmd, "x"}}, {"first", PackShortcut{1, cmd, "s"}}, {"plain", std::nullopt},
        {"with-hyphen", PackShortcut{1, cmd, "s"}}, {"caf\xC3\xA9", std::nullopt}, {"", std::nullopt}};
    const auto clean = pack.sanitized();
    EXPECT_EQ(*clean.shortcuts, (std::vector<ShortcutEntry>{{"plain", std::nullopt}}));

    std::vector<ShortcutEntry> seventy;
    for (int i = 0; i < 70; ++i)
        seventy.push_back({"action" + std::to_string(i), PackShortcut{i, cmd, "k"}});
    pack.shortcuts = seventy;
    const auto kept = *pack.sanitized().shortcuts;
    ASSERT_EQ(kept.size(), 64u);
    EXPECT_EQ(kept.back().action, "action63");

    pack.shortcuts = std::vector<ShortcutEntry>{};
    EXPECT_TRUE(pack.sanitized().shortcuts && pack.sanitized().shortcuts->empty());
}

TEST(ConfigPackCleaning, Snippets)
{
    std::vector<Snippet> many;
    for (int i = 0; i < 600; ++i)
        many.push_back({Uuid::random(), ";s" + std::to_string(i), "text"});
    many[0].abbreviation = ";";
    many[1].abbreviation = "a b";
    ConfigPack pack;
    pack.snippets = many;
    const auto kept = *pack.sanitized().snippets;
    ASSERT_EQ(kept.size(), 498u);
    EXPECT_EQ(kept.back().abbreviation, ";s499");
    EXPECT_EQ(kept.front().id, many[2].id);

    const std::string stem(32, 'x');
    pack.snippets = std::vector<Snippet>{{Uuid::random(), stem + "1", "a"}, {Uuid::random(), stem + "2", "b"},
                                         {Uuid::random(), ";long", std::string(10'001, 'y')}};
    const auto cut = *pack.sanitized().snippets;
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].abbreviation, stem);
    EXPECT_EQ(cut[1].text.size(), 10'000u);
}

TEST(ConfigPackCleaning, SaveFolder)
{
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"  ~/Pictures \n", "~/Pictures"},
        {"~", "~"},
        {"/a//b", "/a//b"},
        {"Pictures", std::nullopt},
        {"/Users/me/../x", std::nullopt},
        {"/x/..", std::nullopt},
        {"/x/..y", "/x/..y"},
        {"/" + std::string(1024, 'a'), std::nullopt},
        {"/" + std::string(1023, 'a'), "/" + std::string(1023, 'a')},
        {"~me/x", std::nullopt},
        {std::string("/a\0b", 4), std::nullopt},
    };
    for (const auto& [folder, expected] : cases) {
        ConfigPack pack;
        pack.saveFolder = folder;
        EXPECT_EQ(pack.sanitized().saveFolder, expected) << folder.substr(0, 20);
    }
}

TEST(ConfigPackCleaning, CleanText)
{
    EXPECT_EQ(ConfigPack::clean("one\r\ntwo", 100, true), "one\ntwo");
    EXPECT_EQ(ConfigPack::clean("one\r\ntwo", 100, false), "onetwo");
    EXPECT_EQ(ConfigPack::clean(std::nullopt, 10, false), "");
    EXPECT_EQ(ConfigPack::clean("  \x01name\x7F\t ", 80, false), "name");
    EXPECT_EQ(ConfigPack::clean("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD" "abc", 2, false), "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD" "a");
}

TEST(ConfigPackCleaning, PortableAndLocalPaths)
{
    EXPECT_EQ(ConfigPack::portablePath("/Users/me", "/Users/me"), "~");
    EXPECT_EQ(ConfigPack::portablePath("/Users/me/Pictures", "/Users/me/"), "~/Pictures");
    EXPECT_EQ(ConfigPack::portablePath("/Users/meyer/x", "/Users/me"), "/Users/meyer/x");
    EXPECT_EQ(ConfigPack::portablePath("/Users/me/x", ""), "/Users/me/x");
    EXPECT_EQ(ConfigPack::localPath("~", "/Users/me/"), "/Users/me/");
    EXPECT_EQ(ConfigPack::localPath("~/Pictures", "/Users/me/"), "/Users/me/Pictures");
    EXPECT_EQ(ConfigPack::localPath("~me/x", "/Users/me"), "~me/x");
}

TEST(ConfigPackCleaning, GroupsAndOnly)
{
    ConfigPack pack;
    pack.info.name = "Info stays";
    pack.settings = {{"capture.sound", ConfigValue::boolean(true)}, {"nobody", ConfigValue::boolean(true)}};
    pack.shortcuts = std::vector<ShortcutEntry>{};
    pack.watermarks = ConfigPack::Watermarks{{preset("W", "logo")}, std::nullopt, std::nullopt};
    pack.logos = {{"logo", png(20)}};
    pack.backdrop = Backdrop::standard;
    pack.snippets = std::vector<Snippet>{};
    pack.saveFolder = "~";
    EXPECT_EQ(pack.groups(), (std::set<ConfigGroup>{ConfigGroup::capture, ConfigGroup::shortcuts, ConfigGroup::watermarks,
                                                    ConfigGroup::backdrop, ConfigGroup::snippets, ConfigGroup::saving}));
    const auto none = pack.only({});
    EXPECT_TRUE(none.settings.empty());
    EXPECT_FALSE(none.watermarks || none.backdrop || none.shortcuts || none.snippets || none.saveFolder);
    EXPECT_TRUE(none.logos.empty());
    EXPECT_EQ(none.info.name, "Info stays");
    const auto some = pack.only({ConfigGroup::capture, ConfigGroup::watermarks});
    EXPECT_EQ(some.settings.size(), 1u);
    EXPECT_EQ(some.logos.size(), 1u);
    EXPECT_FALSE(some.backdrop);
}

} // namespace
} // namespace quillmere
