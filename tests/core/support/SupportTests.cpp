#include "core/support/Base64.h"
#include "core/support/Dates.h"
#include "core/support/ImageCodec.h"
#include "core/support/JsonWriter.h"
#include "core/support/Sha256.h"
#include "core/support/TextFold.h"
#include "core/support/Utf8.h"
#include "core/support/Uuid.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace quillmere {
namespace {

TEST(Utf8, CountsGraphemesAndUtf16Units)
{
    struct Case {
        std::string text;
        std::size_t graphemes;
        std::size_t utf16;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"abc", 3, 3},
        {"e\xCC\x81", 1, 2},                         // e + combining acute
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 1, 4}, // thumbs up + skin tone
        {"\xE4\xB8\xAD\xE6\x96\x87", 2, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8::graphemeCount(c.text), c.graphemes) << c.text;
        EXPECT_EQ(utf8::utf16Length(c.text), c.utf16) << c.text;
    }
    EXPECT_EQ(utf8::graphemePrefix("e\xCC\x81xyz", 2), "e\xCC\x81x");
}

TEST(Utf8, ReplacesInvalidSequences)
{
    EXPECT_TRUE(utf8::isValid("caf\xC3\xA9"));
    EXPECT_FALSE(utf8::isValid("bad\xFF"));
    EXPECT_EQ(utf8::sanitized("bad\xFFok"), "bad\xEF\xBF\xBDok");
    EXPECT_EQ(utf8::fromUtf16(utf8::toUtf16("h\xC3\xA9llo")), "h\xC3\xA9llo");
}

TEST(Base64, DecodesOnlyTheStrictForm)
{
    const auto text = [](std::string_view encoded) -> std::optional<std::string> {
        const auto bytes = base64::decode(encoded);
        if (!bytes)
            return std::nullopt;
        return std::string(bytes->begin(), bytes->end());
    };
    struct Case {
        std::string_view encoded;
        std::optional<std::string> decoded;
    };
    const std::vector<Case> cases{
        {"", std::string()},
        {"TWFu", std::string("Man")},
        {"TWE=", std::string("Ma")},
        {"TQ==", std::string("M")},
        {"TWFuTWE=", std::string("ManMa")},
        {"+/+/", std::string("\xFB\xFF\xBF")},
        {"TWF", std::nullopt},     // not a multiple of four
        {"T===", std::nullopt},    // three of padding
        {"TW=u", std::nullopt},    // padding inside
        {"TW-u", std::nullopt},    // outside the alphabet
        {"TWF\n", std::nullopt},  // no line breaks
        {"TWF\xC3", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.encoded));
        EXPECT_EQ(text(c.encoded), c.decoded);
    }
    std::vector<uint8_t> every(1000);
    for (std::size_t i = 0; i < every.size(); ++i)
        every[i] = static_cast<uint8_t>(i * 7);
    for (std::size_t length : {0, 1, 2, 3, 998, 999, 1000})
        EXPECT_EQ(base64::decode(base64::encode(std::span(every).first(length))),
                  std::vector<uint8_t>(every.begin(), every.begin() + std::ptrdiff_t(length)));
}

TEST(TextFold, IgnoresCaseWidthAndDiacriticsButKeepsKanaVoicing)
{
    EXPECT_EQ(text::foldForSearch("CAF\xC3\x89"), "cafe");
    EXPECT_EQ(text::foldForSearch("\xEF\xBC\xA1\xEF\xBC\xA2\xEF\xBC\xA3"), "abc"); // full-width ABC
    EXPECT_EQ(text::foldForSearch("Stra\xC3\x9F" "e"), "strasse");
    // が (ga) stays apart from か (ka).
    EXPECT_EQ(text::foldForSearch("\xE3\x81\x8C"), "\xE3\x81\x8C");
    EXPECT_NE(text::foldForSearch("\xE3\x81\x8C"), text::foldForSearch("\xE3\x81\x8B"));
}

TEST(TextFold, AsciiShortcutAgreesWithTheFullFolding)
{
    std::string ascii;
    for (int c = 0; c < 0x80; ++c)
        ascii.push_back(static_cast<char>(c));
    // The trailing é sends the whole text through the full Unicode folding.
    EXPECT_EQ(text::foldForSearch(ascii + "\xC3\xA9"), text::foldForSearch(ascii) + "e");
}

TEST(Sha256, MatchesKnownDigest)
{
    // printf 'text:abc' | sha256sum
    EXPECT_EQ(crypto::toHex(crypto::sha256({"text", ":", "abc"})), crypto::sha256Hex("text:abc"));
    EXPECT_EQ(crypto::sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(Uuid, RoundTripsAndRejectsMalformedText)
{
    const auto id = Uuid::random();
    EXPECT_EQ(Uuid::parse(id.string()), id);
    EXPECT_EQ(id.string()[14], '4');
    const auto parsed = Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->string(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    for (const char* bad : {"", "e621e1f8c36c495a93fc0c247a3e6e5f", "e621e1f8-c36c-495a-93fc-0c247a3e6e5g",
             "e621e1f8-c36c-495a-93fc-0c247a3e6e5f0", "e621e1f-8c36c-495a-93fc-0c247a3e6e5f"})
        EXPECT_FALSE(Uuid::parse(bad)) << bad;
}

TEST(Dates, WritesAndReadsIso8601)
{
    EXPECT_EQ(dates::iso8601(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(dates::iso8601(1798108285.7), "2026-12-24T10:31:25Z");
    EXPECT_EQ(dates::parseIso8601("2026-12-24T10:31:25Z"), 1798108285.0);
    EXPECT_EQ(dates::parseIso8601("2026-12-24T12:31:25+02:00"), 1798108285.0);
    EXPECT_DOUBLE_EQ(*dates::parseIso8601("1970-01-01T00:00:01.5Z"), 1.5);
    for (const char* bad : {"", "2026-12-24", "2026-13-01T00:00:00Z", "2026-12-24T10:31:25", "2026-12-24T10:31:25Zx"})
        EXPECT_FALSE(dates::parseIso8601(bad)) << bad;
}

TEST(Dates, WritesMomentsOutsideTheFourDigitYearsAsTheNearestEnd)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const std::pair<double, const char*> cases[] = {
        {1e300, "9999-12-31T23:59:59Z"},
        {infinity, "9999-12-31T23:59:59Z"},
        {253402300800.0, "9999-12-31T23:59:59Z"},
        {-1e300, "0001-01-01T00:00:00Z"},
        {-infinity, "0001-01-01T00:00:00Z"},
        {std::numeric_limits<double>::quiet_NaN(), "1970-01-01T00:00:00Z"},
        {-62135596800.0, "0001-01-01T00:00:00Z"},
        {-0.5, "1969-12-31T23:59:59Z"},
    };
    for (const auto& [moment, expected] : cases)
        EXPECT_EQ(dates::iso8601(moment), expected) << moment;
}

TEST(JsonWriter, WritesLikeThePlatform)
{
    nlohmann::ordered_json value = {{"b", 64.0}, {"a", "x/y"}, {"c", {1.5, true, nullptr}}};
    EXPECT_EQ(json::write(value), R"({"b":64,"a":"x/y","c":[1.5,true,null]})");
    EXPECT_EQ(json::write(value, {.sortedKeys = true, .escapeSlashes = true}),
        R"({"a":"x\/y","b":64,"c":[1.5,true,null]})");
    EXPECT_EQ(json::write(nlohmann::json{{"k", nlohmann::json::array()}}, {.pretty = true}), "{\n  \"k\" : []\n}");
    EXPECT_EQ(json::write(nlohmann::json("\x01\xFF")), "\"\\u0001\xEF\xBF\xBD\"");
    EXPECT_EQ(json::write(nlohmann::json(0.1)), "0.1");
    // Every escape, between and around plain runs.
    EXPECT_EQ(json::write(nlohmann::json("\"a\\b\nc\rd\te\bf\fg\x1f/\x7f\u00e9\"")),
              R"("\"a\\b\nc\rd\te\bf\fg\u001f/)" "\x7f\u00e9" R"(\"")");
}

TEST(ImageCodec, RoundTripsPngAndJpeg)
{
    Bitmap bitmap(7, 5, {255, 0, 0, 255});
    bitmap.set(3, 2, {0, 0, 255, 128});
    const auto png = image::encodePng(bitmap);
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(image::decodePng(png, image::PixelBudget::picture()), bitmap);
    EXPECT_EQ(image::pngSize(png), (std::pair{7, 5}));

    const auto jpeg = image::encodeJpeg(Bitmap(16, 16, {0, 200, 0, 255}), 90);
    const auto decoded = image::decodeJpeg(jpeg, image::PixelBudget::picture());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 16);
    EXPECT_NEAR(decoded->at(8, 8).g, 200, 3);

    const std::vector<std::uint8_t> garbage = {1, 2, 3};
    EXPECT_FALSE(image::decodePng(garbage, image::PixelBudget::picture()));
    EXPECT_FALSE(image::decodeJpeg(garbage, image::PixelBudget::picture()));
}

} // namespace
} // namespace quillmere
