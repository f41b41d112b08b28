#include "core/history/TextTransform.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillmere {
namespace {

using T = TextTransform;

TEST(TextTransform, OffersThirteenTransformsWithTheirTitles)
{
    const std::vector<std::pair<std::string, std::string>> expected{{"uppercase", "UPPERCASE"},
        {"lowercase", "lowercase"}, {"titleCase", "Title Case"}, {"sentenceCase", "Sentence case"},
        {"trimWhitespace", "Tidy Whitespace"}, {"jsonPretty", "Pretty JSON"}, {"jsonMinified", "Minified JSON"},
        {"cleanLink", "Link Without Tracking"}, {"base64Encode", "Base64"}, {"base64Decode", "Decoded Base64"},
        {"urlEncode", "URL-Encoded"}, {"urlDecode", "URL-Decoded"}, {"slug", "slug-for-urls"}};
    ASSERT_EQ(T::allCases().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto transform = T::allCases()[i];
        EXPECT_EQ(transform.rawValue(), expected[i].first);
        EXPECT_EQ(transform.title(), expected[i].second);
        EXPECT_EQ(T::fromRawValue(expected[i].first), transform);
    }
    EXPECT_EQ(T::fromRawValue("Uppercase"), std::nullopt);
    EXPECT_EQ(T::fromRawValue(""), std::nullopt);
}

struct ApplyCase {
    T transform;
    std::string input;
    std::optional<std::string> expected;
};

class TextTransformTable : public ::testing::TestWithParam<ApplyCase> { };

TEST_P(TextTransformTable, GivesTheExpectedResult)
{
    const auto& row = GetParam();
    EXPECT_EQ(row.transform.apply(row.input), row.expected) << row.transform.rawValue() << " of «" << row.input << "»";
}

const std::string kLink = "https://example.com/p";

INSTANTIATE_TEST_SUITE_P(Examples, TextTransformTable,
    ::testing::Values(
        ApplyCase{T::uppercase, "straße", "STRASSE"},
        ApplyCase{T::lowercase, "ÄBC", "äbc"},
        ApplyCase{T::lowercase, "abc", std::nullopt},
        ApplyCase{T::uppercase, "", std::nullopt},
        // Title case
        ApplyCase{T::titleCase, "the lord of the rings", "The Lord of the Rings"},
        ApplyCase{T::titleCase, "a tale OF two cities", "A Tale OF Two Cities"},
        ApplyCase{T::titleCase, "hello  world", "Hello  World"},
        ApplyCase{T::titleCase, "hello iPhone NASA", "Hello iPhone NASA"},
        ApplyCase{T::titleCase, "in the end", "In the End"},
        ApplyCase{T::titleCase, "hello\nworld again", "Hello\nworld Again"},
        ApplyCase{T::titleCase, "  the end", "  The End"},
        ApplyCase{T::titleCase, "ß of", "SS of"},
        // Sentence case
        ApplyCase{T::sentenceCase, "HELLO. HOW ARE YOU? fine", "Hello. How are you? Fine"},
        ApplyCase{T::sentenceCase, "1. item", "1. Item"},
        ApplyCase{T::sentenceCase, "好。hello", "好。Hello"},
        ApplyCase{T::sentenceCase, "one\ntwo\r\nthree", "One\nTwo\r\nThree"},
        // Tidy
        ApplyCase{T::trimWhitespace, "\n\n\n  a   b  ", "a b"},
        ApplyCase{T::trimWhitespace, "a\n\n\nb", "a\n\nb"},
        ApplyCase{T::trimWhitespace, "a\nb\n\n\n", "a\nb"},
        ApplyCase{T::trimWhitespace, "a \t b\u2028c", "a b\nc"},
        // A CR LF pair is one line break, not two.
        ApplyCase{T::trimWhitespace, "a\r\nb\r\n\r\nc\r\n", "a\nb\n\nc"},
        ApplyCase{T::trimWhitespace, "a b", std::nullopt},
        // JSON
        ApplyCase{T::jsonMinified, "{\n  \"b\" : [1, 2],\n  \"a\" : \"x y\"\n}", "{\"b\":[1,2],\"a\":\"x y\"}"},
        ApplyCase{T::jsonPretty, "{\"b\":1,\"a\":{\"d\":\"http://x/y\",\"c\":[true,null]}}",
            "{\n  \"a\": {\n    \"c\": [\n      true,\n      null\n    ],\n    \"d\": \"http://x/y\"\n  },\n  \"b\": 1\n}"},
        ApplyCase{T::jsonPretty, "[{\"k\":\"a\\\" : b\"}]", "[\n  {\n    \"k\": \"a\\\" : b\"\n  }\n]"},
        ApplyCase{T::jsonMinified, "[1.0, 2.5]", "[1,2.5]"},
        ApplyCase{T::jsonPretty, "hello {}", std::nullopt},
        ApplyCase{T::jsonPretty, "{\"a\":1} extra", std::nullopt},
        ApplyCase{T::jsonPretty, "42", std::nullopt},
        ApplyCase{T::jsonMinified, "[1e999]", std::nullopt},
        ApplyCase{T::jsonMinified, "{\"a\":1}", std::nullopt},
        // Clean link
        ApplyCase{T::cleanLink, kLink + "?a=1&utm_source=x&fbclid=y", kLink + "?a=1"},
        ApplyCase{T::cleanLink, kLink + "?UTM_Campaign=z", kLink},
        ApplyCase{T::cleanLink, "  " + kLink + "?si=1&b=%20c#top\n", kLink + "?b=%20c#top"},
        ApplyCase{T::cleanLink, "http://a.b/?gclid=1&x", "http://a.b/?x"},
        ApplyCase{T::cleanLink, kLink + "?a=1&b=2", std::nullopt},
        ApplyCase{T::cleanLink, kLink + "?utm_source=x more", std::nullopt},
        ApplyCase{T::cleanLink, "ftp://example.com/f?utm_source=x", std::nullopt},
        ApplyCase{T::cleanLink, "HTTPS://example.com/f?utm_source=x", std::nullopt},
        ApplyCase{T::cleanLink, kLink, std::nullopt},
        // Base64
        ApplyCase{T::base64Encode, "hello", "aGVsbG8="},
        ApplyCase{T::base64Encode, "é", "w6k="},
        ApplyCase{T::base64Decode, "aGVsbG8=", "hello"},
        ApplyCase{T::base64Decode, " aGVsbG8 \n", "hello"},
        ApplyCase{T::base64Decode, "Pz8_", "???"},
        ApplyCase{T::base64Decode, "Pj4-", ">>>"},
        ApplyCase{T::base64Decode, "YQBi", std::nullopt},
        ApplyCase{T::base64Decode, "YQ1i", std::nullopt},
        ApplyCase{T::base64Decode, "YQli", "a\tb"},
        ApplyCase{T::base64Decode, "abc", std::nullopt},
        ApplyCase{T::base64Decode, "//79", std::nullopt},
        ApplyCase{T::base64Decode, "ab=c", std::nullopt},
        // URL encoding
        ApplyCase{T::urlEncode, "a b&c=d/e", "a%20b%26c%3Dd%2Fe"},
        ApplyCase{T::urlEncode, "1+1?#:é", "1%2B1%3F%23%3A%C3%A9"},
        ApplyCase{T::urlEncode, "a-b_c.d~e!$'()*,;@", std::nullopt},
        ApplyCase{T::urlDecode, "a%20b%2Fc+d", "a b/c+d"},
        ApplyCase{T::urlDecode, "100%", std::nullopt},
        ApplyCase{T::urlDecode, "%zz", std::nullopt},
        ApplyCase{T::urlDecode, "%FF", std::nullopt},
        // Slug
        ApplyCase{T::slug, "Crème Brûlée — Recipe!", "creme-brulee-recipe"},
        ApplyCase{T::slug, std::string(200, 'A'), std::string(200, 'a')},
        ApplyCase{T::slug, std::string(201, 'A'), std::nullopt},
        ApplyCase{T::slug, "!!!", std::nullopt},
        ApplyCase{T::slug, "hello", std::nullopt}));

TEST(TextTransform, ApplicableFollowsAllCasesOrder)
{
    using List = std::vector<TextTransform>;
    EXPECT_EQ(T::applicable(""), List{});
    EXPECT_EQ(T::applicable("hello"), (List{T::uppercase, T::titleCase, T::sentenceCase, T::base64Encode}));
    EXPECT_EQ(T::applicable("42"), (List{T::base64Encode}));
    EXPECT_EQ(T::applicable("https://example.com/a?utm_source=x"),
        (List{T::uppercase, T::titleCase, T::sentenceCase, T::cleanLink, T::base64Encode, T::urlEncode, T::slug}));
    EXPECT_EQ(T::applicable("{\"b\":1,\"a\":[1,2]}"),
        (List{T::uppercase, T::sentenceCase, T::jsonPretty, T::base64Encode, T::urlEncode, T::slug}));
}

TEST(TextTransform, VeryLongTextsAreOfferedOnlyCaseAndWhitespace)
{
    const std::string text = "Word  " + std::string(200'001 - 6, 'x');
    const auto offered = T::applicable(text);
    EXPECT_EQ(offered, (std::vector<TextTransform>{T::uppercase, T::lowercase, T::trimWhitespace}));
}

TEST(TextTransform, HashesAndComparesLikeItsCase)
{
    std::unordered_set<TextTransform> set{T::slug, T::slug, T::urlDecode};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_TRUE(TextTransform(T::slug) == T::slug);
    EXPECT_TRUE(T::trackingParameters().contains("fbclid"));
    EXPECT_EQ(T::trackingParameters().size(), 20u);
}

} // namespace
} // namespace quillmere
