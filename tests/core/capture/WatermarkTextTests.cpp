#include "core/capture/WatermarkText.h"

#include <gtest/gtest.h>

#include <clocale>

namespace quillmere {
namespace {

constexpr double kMoment = 1797408287; // 2026-12-16 08:04:47 UTC

WatermarkContext context(std::optional<std::string> user = std::nullopt, std::optional<std::string> app = std::nullopt,
                         std::optional<Size> size = std::nullopt, std::string zone = "UTC")
{
    return WatermarkContext{kMoment, std::move(zone), std::move(user), std::move(app), size};
}

TEST(WatermarkVariable, NamesAndTokens)
{
    const char* raws[] = {"date", "time", "user", "app", "size"};
    for (std::size_t i = 0; i < allWatermarkVariables.size(); ++i) {
        EXPECT_EQ(rawValue(allWatermarkVariables[i]), raws[i]);
        EXPECT_EQ(token(allWatermarkVariables[i]), "{" + std::string(raws[i]) + "}");
        EXPECT_EQ(watermarkVariable(raws[i]), allWatermarkVariables[i]);
    }
    EXPECT_FALSE(watermarkVariable("Date"));
    EXPECT_FALSE(watermarkVariable("{date}"));
}

TEST(WatermarkVariable, Values)
{
    const auto full = context("  Ann Lee\n", "\tMail ", Size{1919.5, 1080});
    EXPECT_EQ(value(WatermarkVariable::date, full), "2026-12-16");
    EXPECT_EQ(value(WatermarkVariable::time, full), "08:04");
    EXPECT_EQ(value(WatermarkVariable::user, full), "Ann Lee");
    EXPECT_EQ(value(WatermarkVariable::app, full), "Mail");
    EXPECT_EQ(value(WatermarkVariable::size, full), "1920 × 1080");

    EXPECT_FALSE(value(WatermarkVariable::user, context(" \u3000\u2028 ")));
    EXPECT_FALSE(value(WatermarkVariable::app, context()));
    EXPECT_FALSE(value(WatermarkVariable::size, context({}, {}, Size{0.5, 1080})));
    EXPECT_FALSE(value(WatermarkVariable::size, context({}, {}, Size{std::nan(""), 1080})));
    EXPECT_FALSE(value(WatermarkVariable::size, context()));
    EXPECT_EQ(value(WatermarkVariable::size, context({}, {}, Size{1, 2.5})), "1 × 3");

    // The context's time zone, not the machine's.
    EXPECT_EQ(value(WatermarkVariable::date, context({}, {}, {}, "Pacific/Kiritimati")), "2026-12-16");
    EXPECT_EQ(value(WatermarkVariable::time, context({}, {}, {}, "Pacific/Kiritimati")), "22:04");
    EXPECT_EQ(value(WatermarkVariable::date, context({}, {}, {}, "America/Los_Angeles")), "2026-12-16");
    EXPECT_EQ(value(WatermarkVariable::time, context({}, {}, {}, "America/Los_Angeles")), "00:04");
    EXPECT_EQ(value(WatermarkVariable::date, context({}, {}, {}, "Pacific/Pago_Pago")), "2026-12-15");
}

TEST(WatermarkText, ResolvesPlaceholdersAndDropsEmptyParts)
{
    struct Row { const char* text; std::optional<std::string> user, app; const char* expected; };
    const Row rows[] = {
        {"{user} · {date} {time}\nConfidential", {}, {}, "2026-12-16 08:04\nConfidential"},
        {"{user} · {date} {time}", "Ann", {}, "Ann · 2026-12-16 08:04"},
        {"@{user}", {}, {}, ""},
        {"@{user}", "   ", {}, ""},
        {"@{user}", "ann", {}, "@ann"},
        {"{date}-{time}", {}, {}, "2026-12-16-08:04"},
        {"{user} - {app}", "Ann", {}, "Ann"},
        {"{user} – {app}", "Ann", "Mail", "Ann – Mail"},
        {"{app}/{user}", "Ann", {}, "Ann"},
        {"{app} | {user}", "Ann", {}, "Ann"},
        {"{user} • {app} ｜ {date}", "Ann", {}, "Ann ｜ 2026-12-16"},
        {"Hello  {app}", {}, "Mail", "Hello  Mail"},
        {"Hello  {app}", {}, {}, "Hello"},
        {"Hello  {app}  world", {}, {}, "Hello  world"},
        {"a\n\nb", {}, {}, "a\nb"},
        {"a\r\nb", {}, {}, "a\nb"},
        {"a\rb", {}, {}, "a\rb"},
        {"\n{user}\n  \n", {}, {}, ""},
        {"", {}, {}, ""},
        {"{foo} and {Date}", {}, {}, "{foo} and {Date}"},
        {"  padded\t", {}, {}, "padded"},
        {"x-y / z", {}, {}, "x-y / z"},
        {"{user}{user}", "Ann", {}, "AnnAnn"},
        {"{user} {app}", "Ann", {}, ""}, // one part: it goes as a whole
    };
    for (const auto& row : rows)
        EXPECT_EQ(WatermarkText::resolve(row.text, context(row.user, row.app)), row.expected) << row.text;
}

TEST(WatermarkText, ResolvesAWatermarksOwnText)
{
    Watermark confidential;
    confidential.text = "{user} · {date} {time}\nInternal";
    EXPECT_EQ(WatermarkText::resolvedText(confidential, context()), "2026-12-16 08:04\nInternal");
}

TEST(WatermarkText, ResolvesSize)
{
    EXPECT_EQ(WatermarkText::resolve("{size} · {app}", context({}, {}, Size{1919.5, 1080})), "1920 × 1080");
    EXPECT_EQ(WatermarkText::resolve("{app} · {size}", context({}, "Mail", Size{0.5, 1080})), "Mail");
}

TEST(WatermarkText, ResolvesWhateverTheLocale)
{
    const char* saved = std::setlocale(LC_ALL, nullptr);
    const std::string restore = saved ? saved : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const auto text = WatermarkText::resolve("{date} {time} {size}", context({}, {}, Size{1234.4, 5678}));
    std::setlocale(LC_ALL, restore.c_str());
    EXPECT_EQ(text, "2026-12-16 08:04 1234 × 5678");
}

TEST(WatermarkText, AppendingAPlaceholder)
{
    struct Row { WatermarkVariable variable; const char* text; const char* expected; };
    const Row rows[] = {
        {WatermarkVariable::user, "@", "@{user}"},
        {WatermarkVariable::date, "©", "©{date}"},
        {WatermarkVariable::time, "", "{time}"},
        {WatermarkVariable::app, "word  ", "word · {app}"},
        {WatermarkVariable::app, "word", "word · {app}"},
        {WatermarkVariable::size, "line\n", "line\n{size}"},
        {WatermarkVariable::size, "line\n  ", "line\n  {size}"},
        {WatermarkVariable::user, "first\nby @", "first\nby @{user}"},
        {WatermarkVariable::user, "© ", "© {user}"},
        {WatermarkVariable::app, "tab\t", "tab\t · {app}"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(WatermarkText::appending(row.variable, row.text), row.expected) << row.text;
}

TEST(WatermarkContext, StoredForm)
{
    const WatermarkContext full{kMoment, "Europe/Berlin", "Ann", "Mail", Size{1920, 1080}};
    const auto json = full.toJson();
    std::vector<std::string> keys;
    for (const auto& item : json.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"date", "timeZone", "userName", "appName", "pixelSize"}));
    EXPECT_EQ(json, nlohmann::ordered_json::parse(R"({"date":819101087,"timeZone":{"identifier":"Europe/Berlin"},)"
                                                  R"("userName":"Ann","appName":"Mail","pixelSize":[1920,1080]})"));
    EXPECT_EQ(WatermarkContext::fromJson(json), full);
    EXPECT_EQ(WatermarkContext::fromJson(nlohmann::json::parse(json.dump())), full);

    const WatermarkContext bare{kMoment + 0.25, "UTC", {}, {}, {}};
    EXPECT_EQ(bare.toJson(), nlohmann::ordered_json::parse(R"({"date":819101087.25,"timeZone":{"identifier":"UTC"}})"));
    EXPECT_EQ(WatermarkContext::fromJson(bare.toJson()), bare);
}

TEST(WatermarkContext, ReadingChecksEveryValue)
{
    const auto read = [](const char* text) { return WatermarkContext::fromJson(nlohmann::json::parse(text)); };
    const auto nulls = read(R"({"date":0,"timeZone":{"identifier":"UTC"},"userName":null,"appName":null,"pixelSize":null,"extra":1})");
    ASSERT_TRUE(nulls);
    EXPECT_DOUBLE_EQ(nulls->date, 978307200);
    EXPECT_FALSE(nulls->userName || nulls->appName || nulls->pixelSize);

    const char* broken[] = {
        R"({"timeZone":{"identifier":"UTC"}})",
        R"({"date":0})",
        R"({"date":"0","timeZone":{"identifier":"UTC"}})",
        R"({"date":0,"timeZone":"UTC"})",
        R"({"date":0,"timeZone":{}})",
        R"({"date":0,"timeZone":{"identifier":"Mars/Olympus"}})",
        R"({"date":0,"timeZone":{"identifier":"UTC"},"userName":5})",
        R"({"date":0,"timeZone":{"identifier":"UTC"},"appName":[]})",
        R"({"date":0,"timeZone":{"identifier":"UTC"},"pixelSize":[1]})",
        R"({"date":0,"timeZone":{"identifier":"UTC"},"pixelSize":{"width":1,"height":2}})",
        R"({"date":0,"timeZone":{"identifier":"UTC"},"pixelSize":[1,"2"]})",
        R"([])",
    };
    for (const char* text : broken)
        EXPECT_FALSE(read(text)) << text;
}

} // namespace
} // namespace quillmere
