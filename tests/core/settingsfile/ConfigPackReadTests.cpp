#include "core/settingsfile/ConfigPack.h"
#include "core/settingsfile/LiftedLogos.h"
#include "core/support/Base64.h"
#include "core/support/Dates.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using Kind = ConfigPackError::Kind;

std::optional<ConfigPackError> readError(std::string_view data)
{
    try {
        ConfigPack::read(data);
    } catch (const ConfigPackError& error) {
        return error;
    }
    return std::nullopt;
}

std::string pack(const std::string& members)
{
    return R"({"format":"app.quillmere.config","schema":1)" + (members.empty() ? "" : "," + members) + "}";
}

const Bytes kPng = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 1, 2, 3};

TEST(ConfigPackRead, SizeLimitComesFirst)
{
    std::string exact = pack("");
    exact.append(ConfigPack::maxBytes - exact.size(), ' ');
    ASSERT_EQ(exact.size(), 16'777'216u);
    EXPECT_NO_THROW(ConfigPack::read(exact));
    EXPECT_EQ(readError(std::string(16'777'217, 'x')), ConfigPackError::tooLarge());
    exact.push_back(' ');
    EXPECT_EQ(readError(exact), ConfigPackError::tooLarge());
}

TEST(ConfigPackRead, HeaderChecksInOrder)
{
    struct Case {
        std::string data;
        std::optional<ConfigPackError> error;
    };
    const Case cases[] = {
        {"", ConfigPackError::damaged()},
        {"not json", ConfigPackError::damaged()},
        {"[1,2]", ConfigPackError::damaged()},
        {R"({"format":"app.quillmere.config","schema":1)", ConfigPackError::damaged()},
        {R"({"format":"APP.QUILLMERE.CONFIG","schema":1})", ConfigPackError::notAPack()},
        {R"({"format":7,"schema":1})", ConfigPackError::damaged()},
        {R"({"schema":1})", ConfigPackError::notAPack()},
        {R"({"format":"app.quillmere.config"})", ConfigPackError::notAPack()},
        {R"({"format":"app.quillmere.config","schema":0})", ConfigPackError::notAPack()},
        {R"({"format":"app.quillmere.config","schema":-1})", ConfigPackError::notAPack()},
        {R"({"format":"app.quillmere.config","schema":"1"})", ConfigPackError::damaged()},
        {R"({"format":"app.quillmere.config","schema":1.5})", ConfigPackError::damaged()},
        {R"({"format":"app.quillmere.config","schema":7,"requires":2})", ConfigPackError::newerVersion(7)},
        {R"({"format":"app.quillmere.config","schema":7,"requires":1})", std::nullopt},
        {R"({"format":"app.quillmere.config","schema":1,"requires":"1"})", ConfigPackError::damaged()},
        {R"({"format":"app.quillmere.config","schema":1,"requires":null})", std::nullopt},
        // Integers beyond the signed 64-bit range are values of another type.
        {R"({"format":"app.quillmere.config","schema":1,"requires":9223372036854775808})", ConfigPackError::damaged()},
        {R"({"format":"app.quillmere.config","schema":1,"requires":18446744073709551615})", ConfigPackError::damaged()},
        {R"({"format":"app.quillmere.config","schema":1,"requires":18446744073709551616})", ConfigPackError::damaged()},
        {R"({"format":"app.quillmere.config","schema":9223372036854775808})", ConfigPackError::damaged()},
        {R"({"format":"app.quillmere.config","schema":9223372036854775807,"requires":9223372036854775807})",
         ConfigPackError::newerVersion(INT64_MAX)},
        {R"({"format":"app.marlind.config","schema":1})", std::nullopt},
        {R"({"format":"app.quillmere.config","schema":1,"junk":[1,{"a":null}]})", std::nullopt},
        {std::string(600, '[') + std::string(600, ']'), ConfigPackError::damaged()},
        {"{\"format\":\"app.quillmere.config\",\"schema\":1,\"info\":{\"name\":\"bad\xFF\"}}", ConfigPackError::damaged()},
    };
    for (const auto& c : cases) {
        const auto error = readError(c.data);
        EXPECT_EQ(error.has_value(), c.error.has_value()) << c.data.substr(0, 80);
        if (error && c.error) {
            EXPECT_EQ(*error, *c.error) << c.data.substr(0, 80);
        }
    }
}

TEST(ConfigPackRead, MinimalAndLegacyPacksComeBackCurrent)
{
    const auto minimal = ConfigPack::read(R"({"format": "app.quillmere.config", "schema": 1})");
    EXPECT_EQ(minimal, ConfigPack{});
    const auto legacy = ConfigPack::read(R"({"format":"app.marlind.config","schema":3,"info":{"name":"Old"}})");
    EXPECT_EQ(legacy.format, "app.quillmere.config");
    EXPECT_EQ(legacy.schema, 1);
    EXPECT_EQ(legacy.requiresVersion, 1);
    EXPECT_EQ(legacy.info.name, "Old");
}

TEST(ConfigPackRead, BadPartsFallBackAlone)
{
    const std::string snippets = R"("snippets":[{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","abbreviation":";hi","text":"Hello"}])";
    const std::string settings = R"("settings":{"capture.sound":false})";

    const auto badShortcut = ConfigPack::read(pack(settings + "," + snippets + R"(,"shortcuts":[{"action":"captureArea"},{"shortcut":{"keyCode":1,"modifiers":1048576,"key":"s"}}])"));
    EXPECT_FALSE(badShortcut.shortcuts);
    EXPECT_EQ(badShortcut.settings.size(), 1u);
    ASSERT_TRUE(badShortcut.snippets);
    EXPECT_EQ(badShortcut.snippets->size(), 1u);

    const auto badLogo = ConfigPack::read(pack(settings + R"(,"logos":{"a":"iVBORw0KGgo=","b":"!!!"},"watermarks":{"presets":[{"name":"W","logo":"a"}]})"));
    EXPECT_TRUE(badLogo.logos.empty());
    ASSERT_TRUE(badLogo.watermarks);
    EXPECT_FALSE(badLogo.watermarks->presets[0].logo);
    EXPECT_EQ(badLogo.settings.size(), 1u);

    const auto badInfo = ConfigPack::read(pack(R"("info":"hello","settings":[1,2])"));
    EXPECT_EQ(badInfo.info, ConfigPack::Info{});
    EXPECT_TRUE(badInfo.settings.empty());

    const auto badDate = ConfigPack::read(pack(R"("info":{"name":"N","author":"A","created":"yesterday"})"));
    EXPECT_EQ(badDate.info.name, "N");
    EXPECT_EQ(badDate.info.author, "A");
    EXPECT_FALSE(badDate.info.created);

    const auto badWatermarks = ConfigPack::read(pack(R"("watermarks":{"presets":[{"name":"W"}],"selected":"nope"},"backdrop":{"fill":{}},"saveFolder":5)"));
    EXPECT_FALSE(badWatermarks.watermarks);
    EXPECT_FALSE(badWatermarks.backdrop);
    EXPECT_FALSE(badWatermarks.saveFolder);

    const auto badSnippet = ConfigPack::read(pack(R"("snippets":[{"abbreviation":";x","text":"t"}])"));
    EXPECT_FALSE(badSnippet.snippets);

    const auto negativeModifiers = ConfigPack::read(pack(R"("shortcuts":[{"action":"a","shortcut":{"keyCode":1,"modifiers":-1,"key":"s"}}])"));
    EXPECT_FALSE(negativeModifiers.shortcuts);

    for (const char* chord : {R"({"keyCode":9223372036854775808,"modifiers":1,"key":"s"})",
             R"({"keyCode":18446744073709551615,"modifiers":1,"key":"s"})",
             R"({"keyCode":1,"modifiers":18446744073709551616,"key":"s"})"}) {
        const auto wide = ConfigPack::read(pack(std::string(R"("shortcuts":[{"action":"a","shortcut":)") + chord + "}]"));
        EXPECT_FALSE(wide.shortcuts) << chord;
    }
}

// The logos a JSON reader finds in the whole file, decoded as a pack
// decodes them: all, or none when one is no base64 text.
std::map<std::string, Bytes> logosReadWhole(std::string_view data)
{
    const auto root = nlohmann::json::parse(data);
    std::map<std::string, Bytes> logos;
    const auto found = root.find("logos");
    if (found == root.end() || !found->is_object())
        return logos;
    for (const auto& [name, value] : found->items()) {
        auto bytes = value.is_string() ? base64::decode(value.get<std::string>()) : std::nullopt;
        if (!bytes)
            return {};
        logos.emplace(name, std::move(*bytes));
    }
    return logos;
}

TEST(ConfigPackRead, LogosSetAsideAreTheLogosOfTheWholeFile)
{
    struct Case {
        const char* what;
        std::string members;
        bool setAside;
    };
    const std::vector<Case> cases{
        {"two logos", R"("logos":{"logo1":"iVBORw0KGgo=","logo2":"QUJD"})", true},
        {"no logos", R"("info":{"name":"N"})", true},
        {"empty logos", R"("logos":{ })", true},
        {"blanks everywhere", " \n\t\"logos\" :\r\n { \"a\" : \"QUJD\" , \"b\":\"QQ==\" } ", true},
        {"a later logos replaces an earlier", R"("logos":{"a":"QUJD"},"info":{},"logos":{"b":"QQ=="})", true},
        {"a later logo of one name replaces an earlier", R"("logos":{"a":"QUJD","a":"QQ=="})", true},
        {"logos deeper down are no logos", R"("info":{"name":"a}\"{","logos":{"x":"QUJD"}},"snippets":[{"logos":"]"}])",
         true},
        {"a logo of the wrong length", R"("logos":{"a":"QUJD","b":"QUJ"})", true},
        {"a logo that is no base64 text", R"("logos":{"a":"!!!"})", false},
        {"a logo with an escape", R"("logos":{"a":"\u0051UJD"})", false},
        {"a logo that is a number", R"("logos":{"a":5})", false},
        {"a key with an escape", R"("lo\u0067os":{"a":"QUJD"})", false},
        {"logos that are no object", R"("logos":"QUJD")", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string data = pack(c.members);
        const auto lifted = liftLogos(data);
        EXPECT_EQ(lifted.has_value(), c.setAside);
        if (lifted) {
            // The rest reads as the whole file with the logo texts emptied.
            auto whole = nlohmann::json::parse(data);
            if (whole.contains("logos"))
                for (auto& [name, value] : whole["logos"].items())
                    value = "";
            EXPECT_EQ(nlohmann::json::parse(lifted->rest), whole);
        }
        EXPECT_EQ(ConfigPack::readAsStored(data).logos, logosReadWhole(data));
    }
    EXPECT_FALSE(liftLogos(pack(R"("logos":{"a":"QUJD"})") + "x"));
    EXPECT_FALSE(liftLogos("[1]"));
}

ConfigPack fullPack()
{
    ConfigPack pack;
    pack.info = {"Studio setup", "Line one\nLine two", "Ana", dates::parseIso8601("2025-03-01T09:30:00Z"), "1.0 (12)"};
    pack.settings = {
        {"capture.delay", ConfigValue::number(5)},
        {"history.peekSeconds", ConfigValue::number(2.5)},
        {"editor.tool", ConfigValue::text("arrow")},
        {"watermark.always", ConfigValue::boolean(true)},
        {"clip.appRules", ConfigValue::map({{"com.example.app", "skip"}})},
        {"menubar.revealApps", ConfigValue::list({"org.example.one", "org.example.two"})},
    };
    auto first = Watermark::signature("Signature");
    first.logo = "studio-logo";
    first.backdrop = Backdrop::standard;
    auto second = Watermark::confidential("Internal only", "For internal use only");
    pack.watermarks = ConfigPack::Watermarks{{first, second}, first.id, second.id};
    pack.logos = {{"studio-logo", kPng}};
    pack.backdrop = Backdrop{Backdrop::Fill::solid(0x336699), 32, 8, 0.25, Backdrop::Aspect::landscape169};
    pack.shortcuts = std::vector<ShortcutEntry>{{"captureArea", PackShortcut{21, PackShortcut::command | PackShortcut::shift, "4"}},
                                                {"showHistory", std::nullopt}};
    pack.snippets = std::vector<Snippet>{{Uuid::random(), ";sig", "Best,\n/Ana"}};
    pack.saveFolder = "~/Pictures/Shots";
    return pack;
}

TEST(ConfigPackWrite, FullPackRoundTripsAndWritesIdentically)
{
    const auto pack = fullPack();
    const auto written = pack.data();
    EXPECT_EQ(ConfigPack::read(written), pack);
    EXPECT_EQ(pack.data(), written);
    EXPECT_EQ(ConfigPack::read(written).data(), written);
}

TEST(ConfigPackWrite, PlatformLayout)
{
    ConfigPack pack;
    pack.info.name = "a/b";
    pack.info.created = dates::parseIso8601("2025-03-01T09:30:00.75Z");
    pack.settings = {{"capture.delay", ConfigValue::number(30)}, {"x", ConfigValue()}};
    pack.shortcuts = std::vector<ShortcutEntry>{{"showHistory", std::nullopt}};
    pack.logos = {{"l", {0xFB, 0xFF}}};
    const auto written = pack.data();
    EXPECT_EQ(written, R"({
  "format" : "app.quillmere.config",
  "info" : {
    "appVersion" : "",
    "author" : "",
    "created" : "2025-03-01T09:30:00Z",
    "name" : "a/b",
    "summary" : ""
  },
  "logos" : {
    "l" : "+/8="
  },
  "requires" : 1,
  "schema" : 1,
  "settings" : {
    "capture.delay" : 30,
    "x" : null
  },
  "shortcuts" : [
    {
      "action" : "showHistory"
    }
  ]
})");
    const auto full = fullPack();
    const auto selected = full.watermarks->selected->string();
    EXPECT_EQ(selected.find_first_of("abcdef"), std::string::npos);
    EXPECT_NE(full.data().find("\"selected\" : \"" + selected + "\""), std::string::npos);
}

TEST(ConfigPackWrite, NonFiniteNumbersFail)
{
    ConfigPack pack;
    pack.settings = {{"history.peekSeconds", ConfigValue::number(std::nan(""))}};
    EXPECT_THROW(pack.data(), ConfigPackEncodingError);
}

TEST(ConfigPack, AcceptsSettingsFileExtensions)
{
    EXPECT_TRUE(ConfigPack::accepts("/tmp/My Setup.quillmereconfig"));
    EXPECT_TRUE(ConfigPack::accepts("/tmp/old.MarlindConfig"));
    EXPECT_FALSE(ConfigPack::accepts("/tmp/quillmereconfig"));
    EXPECT_FALSE(ConfigPack::accepts("/tmp/a.json"));
}

} // namespace
} // namespace quillmere
