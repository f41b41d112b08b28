#include "core/history/SnippetMatcher.h"
#include "core/support/JsonWriter.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

Snippet snippet(std::string abbreviation, std::string text = "x")
{
    return Snippet{Uuid::random(), std::move(abbreviation), std::move(text)};
}

// Feeds one character at a time; returns the abbreviation of the first hit
// and the position (0-based) of the character that produced it.
struct Hit {
    std::string abbreviation;
    std::size_t at;
};

std::optional<Hit> feed(SnippetMatcher& matcher, const std::vector<std::string>& keys)
{
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (auto hit = matcher.type(keys[i]))
            return Hit{hit->abbreviation, i};
    }
    return std::nullopt;
}

std::vector<std::string> keys(std::string_view ascii)
{
    std::vector<std::string> out;
    for (const char c : ascii)
        out.emplace_back(1, c);
    return out;
}

TEST(Snippet, UsabilityCountsCharactersAndWhitespace)
{
    struct Case {
        std::string abbreviation;
        std::string text;
        bool usable;
    };
    const Case cases[] = {
        {";d", "x", true},
        {";", "x", false},
        {"e\xCC\x81", "x", false},           // one character in two scalars
        {"\xC3\xA9\xC3\xA9", "x", true},
        {"a b", "x", false},
        {"a\xC2\xA0" "b", "x", false},       // no-break space
        {"ab", "", false},
        {"ab", " ", true},                   // not trimmed
    };
    for (const auto& c : cases)
        EXPECT_EQ(snippet(c.abbreviation, c.text).isUsable(), c.usable) << c.abbreviation;
}

TEST(Snippet, ExamplesAreStableAndUsable)
{
    const auto& first = Snippet::examples();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first, Snippet::examples());
    EXPECT_EQ(first[0].abbreviation, ";date");
    EXPECT_EQ(first[1].text, "{date} {time}");
    EXPECT_EQ(first[2].text, "\u00AF\\_(\u30C4)_/\u00AF");
    for (const auto& s : first)
        EXPECT_TRUE(s.isUsable());
}

TEST(Snippet, JsonRequiresAllThreeKeys)
{
    const auto original = snippet(";sig", "Best,\nMe");
    EXPECT_EQ(Snippet::decodeList(Snippet::encodeList({original})), std::vector<Snippet>{original});
    EXPECT_EQ(Snippet::fromJson(nlohmann::json::parse(R"({"id":"6ba7b810-9dad-11d1-80b4-00c04fd430c8","abbreviation":"ab","text":"t","extra":1})")).abbreviation, "ab");
    for (const char* bad : {R"({"abbreviation":"ab","text":"t"})",
                            R"({"id":"6ba7b810-9dad-11d1-80b4-00c04fd430c8","abbreviation":5,"text":"t"})",
                            R"({"id":"nope","abbreviation":"ab","text":"t"})",
                            R"({"id":"6ba7b810-9dad-11d1-80b4-00c04fd430c8","abbreviation":"ab","text":null})"}) {
        EXPECT_ANY_THROW(Snippet::fromJson(nlohmann::json::parse(bad))) << bad;
    }
}

// The stored list is what the JSON writer makes of the array of `toJson`
// objects, byte for byte: escapes, slashes, control and invalid bytes too.
TEST(Snippet, StoredListIsTheWritersTextOfTheObjects)
{
    const std::vector<Snippet> lists[] = {
        {},
        {snippet(";sig", "Best,\nMe")},
        {snippet(";q", "say \"hi\" \\ back/slash\t\r\b\f\x01\x1f\x7f"), snippet(";\u00e9", "\u00AF\\_(\u30C4)_/\u00AF"),
         snippet("\xff\xfe;bad", std::string("a\0b", 3) + "\xc3"), snippet("", "")},
    };
    for (const auto& list : lists) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const auto& each : list)
            array.push_back(each.toJson());
        EXPECT_EQ(Snippet::encodeList(list), json::write(array));
    }
}

TEST(SnippetMatcher, UnusableSnippetsNeverMatchOrBuffer)
{
    SnippetMatcher matcher({snippet(";"), snippet("a b"), snippet("ab", "")});
    EXPECT_FALSE(feed(matcher, keys(" ;a bab")));
    EXPECT_EQ(matcher.typed(), "");
}

TEST(SnippetMatcher, MatchesAtWordBoundaries)
{
    struct Case {
        std::vector<std::string> typed;
        bool hits;
    };
    const Case cases[] = {
        {keys(";date"), true},
        {keys(" ;date"), true},
        {keys("(;date"), true},
        {keys(".;date"), true},
        {keys("x;date"), false},
        {keys("7;date"), false},
        {{"\xC3\xA9", ";", "d", "a", "t", "e"}, false}, // a letter outside ASCII
        {{"\xE4\xB8\x80", ";", "d", "a", "t", "e"}, false},
    };
    for (const auto& c : cases) {
        SnippetMatcher matcher({snippet(";date")});
        const auto hit = feed(matcher, c.typed);
        EXPECT_EQ(hit.has_value(), c.hits) << c.typed.front();
        if (hit) {
            EXPECT_EQ(hit->at, c.typed.size() - 1);
        }
    }
}

TEST(SnippetMatcher, FirstCompletedAbbreviationWinsAndResets)
{
    SnippetMatcher matcher({snippet(";date"), snippet(";d")});
    const auto hit = feed(matcher, keys(" ;date"));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->abbreviation, ";d");
    EXPECT_EQ(hit->at, 2u);
    EXPECT_EQ(matcher.typed(), "");
}

TEST(SnippetMatcher, ShorterSuffixMatchesWhereLongerFailsBoundary)
{
    const std::vector<Snippet> list = {snippet("xx"), snippet("axx")};
    struct Case {
        std::string typed;
        std::optional<std::string> expected;
    };
    const Case cases[] = {{" axx", "axx"}, {";xx", "xx"}, {"baxx", std::nullopt}};
    for (const auto& c : cases) {
        SnippetMatcher matcher(list);
        const auto hit = feed(matcher, keys(c.typed));
        EXPECT_EQ(hit ? std::optional<std::string>(hit->abbreviation) : std::nullopt, c.expected) << c.typed;
    }
}

TEST(SnippetMatcher, BackspaceAndLineBreaks)
{
    SnippetMatcher matcher({snippet(";date")});
    EXPECT_FALSE(matcher.type("\b"));
    EXPECT_EQ(matcher.typed(), "");
    EXPECT_FALSE(feed(matcher, {";", "d", "a", "x", "\x7F", "t"}));
    EXPECT_EQ(matcher.typed(), ";dat");
    EXPECT_TRUE(matcher.type("e"));

    for (const std::string breaker : {"\r", "\t", "\n", "\u2028", "\r\n"}) {
        SnippetMatcher m({snippet(";date")});
        EXPECT_FALSE(feed(m, {";", "d", breaker, "a", "t", "e"})) << "break " << breaker.size();
        EXPECT_EQ(m.typed(), "ate");
    }
}

TEST(SnippetMatcher, BufferIsBoundedAndClippedBufferNeedsBoundary)
{
    const std::size_t bound = 5 + 65; // longest abbreviation + 65
    SnippetMatcher matcher({snippet(";date")});
    EXPECT_FALSE(matcher.type(std::string(200, 'q')));
    EXPECT_EQ(matcher.typed(), std::string(bound, 'q'));

    // A boundary inside the clipped buffer still lets the abbreviation match.
    EXPECT_TRUE(matcher.type(" ;date"));

    // Clipped, then erased down to nothing: the abbreviation alone is not enough
    // until the next reset.
    EXPECT_FALSE(matcher.type(std::string(bound + 1, 'q')));
    EXPECT_FALSE(matcher.type(std::string(bound, '\b')));
    EXPECT_EQ(matcher.typed(), "");
    EXPECT_FALSE(matcher.type(";date"));
    matcher.reset();
    EXPECT_TRUE(matcher.type(";date"));
}

TEST(SnippetMatcher, BoundCountsCharactersNotBytes)
{
    SnippetMatcher matcher({snippet(";date")});
    std::string emoji;
    for (int i = 0; i < 100; ++i)
        emoji += "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"; // one character each
    EXPECT_FALSE(matcher.type(emoji));
    EXPECT_EQ(matcher.typed().size(), 70u * 8u);
}

TEST(SnippetMatcher, SeveralCharactersStopAtFirstMatch)
{
    SnippetMatcher matcher({snippet(";dd")});
    const auto hit = matcher.type(";ddxyz");
    ASSERT_TRUE(hit);
    EXPECT_EQ(matcher.typed(), "");
}

TEST(SnippetMatcher, MatchesUnderCanonicalEquivalence)
{
    SnippetMatcher matcher({snippet(";caf\xC3\xA9")}); // precomposed é
    EXPECT_TRUE(matcher.type(";cafe\xCC\x81"));       // e + combining acute
}

TEST(SnippetMatcher, EqualLengthKeepsGivenOrder)
{
    SnippetMatcher matcher({snippet("ab", "first"), snippet("ab", "second")});
    const auto hit = matcher.type("ab");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->text, "first");
}

} // namespace
} // namespace quillmere
